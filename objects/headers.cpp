// Headers (class 80): sections side by side (objects/header_sections.h),
// kept by the engine. The user clicks sections and drags their dividers;
// the engine keeps widths within each section's limits and runs the
// section handlers; owner-drawn sections are drawn by the draw-section
// handler on the layer's painter.
#include <vector>

#include "engine/convert.h"
#include "events/dispatch.h"
#include "objects/canvas.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/header_sections.h"
#include "objects/lent_canvas.h"
#include "objects/rectangles.h"

namespace basil {
namespace {

using enum Opd;

// A control whose section data lives in `sections`, kept in step by index with the layer's items.
// Its canvas is reachable only through the lent canvas. Alignment starts at 1 rather than the
// control default.
struct Header : Control {
  explicit Header(int32_t index) : Control(kHeader, index) { align = 1; }
  std::vector<HeaderSection> sections;
  LentCanvas canvas{*this};

  // Gives whatever the lent canvas currently holds. The draw-section case prepares it and holds a
  // lending for the length of the handler's run.
  Canvas* GetCanvas() override { return canvas.Current(); }

  // Guards every use of an event key or operand as an index: negative values and values from the
  // size upward are rejected.
  bool Valid(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(sections.size()); }
  void Show(int32_t i);
  void Resized() override {
    Control::Resized();
    if (run) FireNotify(*run, *this, kOnResize);
  }
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

// Resends the section's text, width, alignment and style to the layer item with the same index.
// allowClick and the width limits stay here, because the engine enforces them itself. Callers must
// pass a valid index.
void Header::Show(int32_t i) {
  const BasilGui* gui = OpenLayer();
  if (!gui || !handle) return;
  const HeaderSection& s = sections[static_cast<size_t>(i)];
  gui->controls.item_set_text(handle, i, Bytes(s.text));
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_WIDTH, s.width);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ALIGNMENT, s.alignment);
  gui->controls.item_set_number(handle, i, BASIL_PROP_STYLE, s.style);
}

void Header::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  switch (kind) {
    case BASIL_EV_SECTION_CLICK: {
      // Clicks on sections that do not allow clicking are dropped before any handler sees them.
      if (!Valid(e.key) || !sections[static_cast<size_t>(e.key)].allowClick) return;
      if (!handlers[kOnSectionClick]) return;
      EventArgs a(rt);
      a.Num(e.key);
      Fire(rt, *this, kOnSectionClick, a);
      return;
    }
    case BASIL_EV_SECTION_TRACK: {
      if (!Valid(e.key)) return;
      HeaderSection& s = sections[static_cast<size_t>(e.key)];
      // e.w is the width the user dragged to. With minWidth 20 and a drag to 5, width becomes 20,
      // Show snaps the layer's divider back to 20, and the handler receives 20.
      s.SetWidth(e.w);
      // A divider dragged past a limit stops at it.
      if (s.width != e.w) Show(e.key);
      // The values are copied before any handler runs, because a handler may call clearsections,
      // which would leave `s` pointing at a destroyed element.
      const int32_t section = e.key, width = s.width, state = e.button;
      if (handlers[kOnSectionTrack]) {
        EventArgs a(rt);
        a.Num(section).Num(width).Num(state);
        Fire(rt, *this, kOnSectionTrack, a);
      }
      // Only state 2 also fires the section-resize handler, and it always runs after the track
      // handler.
      if (state == 2 && handlers[kOnSectionResize]) {
        EventArgs a(rt);
        a.Num(section);
        Fire(rt, *this, kOnSectionResize, a);
      }
      return;
    }
    case BASIL_EV_DRAW_SECTION: {
      if (!handlers[kOnDrawSection]) return;
      // The shared event rectangle receives the section's bounds as left, top, right, bottom. For
      // example, x 10, y 0, w 50, h 17 becomes 10, 0, 60, 17.
      auto& rect = static_cast<Rectangle&>(ObjectAt(rt, kRectangle, kEventRectangle));
      rect.fields[0] = e.x, rect.fields[1] = e.y, rect.fields[2] = e.x + e.w, rect.fields[3] = e.y + e.h;
      EventArgs a(rt);
      // The handler gets the section index, 1 when e.button is nonzero and 0 otherwise, and a
      // reference to the filled rectangle.
      a.Num(e.key).Num(e.button ? 1 : 0).Ref(kRectangle, kEventRectangle);
      canvas.Prepare(false);
      // The canvas stays lent until this scope ends, which covers exactly the handler's run. The
      // answer is set only when a handler exists.
      LentCanvas::Lending lend(canvas);
      Fire(rt, *this, kOnDrawSection, a);
      e.answer = 1;
      return;
    }
    default: DispatchStandard(rt, *this, kind, e);
  }
}

Object* CreateHeader(Runtime& rt, int32_t index) {
  return MakeControl<Header>(rt, index, BASIL_KIND_HEADER, {185, 17, kClBtnFace});
}

Header& H(MemberCall& c) { return static_cast<Header&>(c.self); }

void SectionCount(MemberCall& c) { c.Push(static_cast<double>(H(c).sections.size())); }

// Operands: section, sub-code, value. A section that does not exist and
// a sub-code without a property change nothing.
void SetSection(MemberCall& c) {
  Header& h = H(c);
  const int32_t i = c.Int(0);
  if (!h.Valid(i)) return;
  HeaderSection& s = h.sections[static_cast<size_t>(i)];
  const Operand& v = c.args[2];
  // Text operands count as 0. Numbers are truncated, so 3.9 becomes 3.
  const int32_t n = v.isText ? 0 : TruncInt32(v.num);
  switch (c.Int(1)) {
    // A number given as the text leaves the section with empty text.
    case kSectionText: s.text = v.isText ? v.text : Str(); break;
    case kSectionWidth: s.SetWidth(n); break;
    case kSectionAlignment: s.alignment = static_cast<uint8_t>(n); break;
    // Only the low byte is tested, so 256 turns clicking off and 257 turns it on.
    case kSectionAllowClick: s.allowClick = (n & 0xFF) != 0; break;
    // Both limit setters clamp the current width again, so the width is always inside the new
    // range.
    case kSectionMaxWidth: s.SetMaxWidth(n); break;
    case kSectionMinWidth: s.SetMinWidth(n); break;
    case kSectionStyle: s.style = static_cast<uint8_t>(n); break;
    default: return;
  }
  // Reached only after a property changed. All four layer values are resent, not just the one that
  // changed.
  h.Show(i);
}

// Operands: section (rounded), sub-code, one expression that is not used.
// A section that does not exist gives -1.
void GetSection(MemberCall& c) {
  Header& h = H(c);
  const int32_t i = c.Int(0);
  // An invalid section gives -1, whereas an unknown sub-code on a valid section gives 0.
  if (!h.Valid(i)) return c.Push(-1);
  const HeaderSection& s = h.sections[static_cast<size_t>(i)];
  switch (c.Int(1)) {
    case kSectionText: return c.Push(s.text);
    case kSectionWidth: return c.Push(s.width);
    case kSectionAlignment: return c.Push(s.alignment);
    case kSectionAllowClick: return c.Push(s.allowClick ? 1 : 0);
    case kSectionMaxWidth: return c.Push(s.maxWidth);
    case kSectionMinWidth: return c.Push(s.minWidth);
    case kSectionStyle: return c.Push(s.style);
    default: return c.Push(0);
  }
}

void AddSections(MemberCall& c) {
  Header& h = H(c);
  for (const Operand& item : c.items) {
    HeaderSection s;
    // Non-text items become empty sections. Every new section has the defaults width 50 and limits
    // 0-10000.
    s.text = item.isText ? item.text : Str();
    h.sections.push_back(s);
    const auto at = static_cast<int32_t>(h.sections.size() - 1);
    Layer(c.rt).controls.item_insert(h.handle, at, -1, Bytes(s.text));
    // The item is inserted first, so Show's index already exists on the layer.
    h.Show(at);
  }
}

void ClearSections(MemberCall& c) {
  // The model and the layer items are cleared together so their indexes stay aligned.
  H(c).sections.clear();
  Layer(c.rt).controls.item_clear(c.self.handle);
}

constexpr Member kRows[] = {
    Vocab(0, V::kLeft),
    Vocab(1, V::kHeight),
    Vocab(2, V::kTop),
    Vocab(3, V::kWidth),
    Vocab(4, V::kClientHeight),
    Vocab(5, V::kClientWidth),
    Vocab(6, V::kAlign),
    Vocab(7, V::kEnabled),
    Vocab(8, V::kVisible),
    Vocab(9, V::kCursor),
    Vocab(10, V::kHint),
    Vocab(11, V::kShowHint),
    Vocab(12, V::kParent),
    LayerNumber(13, "hottrack", kBool, BASIL_PROP_HOT_TRACK),
    Vocab(14, V::kFont),
    Query(15, "sectioncount", SectionCount),
    Both(16, "section", SetSection, Ops({kNum, kByte, kValue}), GetSection, Ops({kRound, kByte, kDiscard})),
    On(17, kOnDrawSection),
    On(18, kOnResize),
    On(19, kOnSectionClick),
    On(20, kOnSectionResize),
    On(21, kOnSectionTrack),
    On(22, kOnMouseDown),
    On(23, kOnMouseMove),
    On(24, kOnMouseUp),
    Vocab(25, V::kPopupMenu),
    Stmt(26, "addsections", AddSections, Ops({kItems})),
    Stmt(27, "clearsections", ClearSections),
    CanvasMember(CanvasOp::kTextOut, 28),
    CanvasMember(CanvasOp::kLine, 29),
    CanvasMember(CanvasOp::kPaint, 30),
    CanvasMember(CanvasOp::kCircle, 31),
    CanvasMember(CanvasOp::kRectangle, 32),
    CanvasMember(CanvasOp::kFillRect, 33),
    CanvasMember(CanvasOp::kPset, 34),
    CanvasMember(CanvasOp::kPixel, 35),
    CanvasMember(CanvasOp::kDraw, 36),
    CanvasMember(CanvasOp::kCopyMode, 37),
    CanvasMember(CanvasOp::kCopyRect, 38),
    CanvasMember(CanvasOp::kStretchDraw, 39),
    CanvasMember(CanvasOp::kTextRect, 40),
    Vocab(41, V::kRepaint),
    Both(42, "textheight", Nothing, Ops({kDiscard}), CanvasTextHeight, Ops({kText})),
    Both(43, "textwidth", Nothing, Ops({kDiscard}), CanvasTextWidth, Ops({kText})),
    Vocab(44, V::kHandle),
    Vocab(45, V::kTag),
    CanvasMember(CanvasOp::kRoundRect, 46),
};
// Combines this class's rows with the shared font members.
const MemberTable kHeaderMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kHeaderBinding{kHeader, CreateHeader, &kHeaderMembers};

}  // namespace basil
