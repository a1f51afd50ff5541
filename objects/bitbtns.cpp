// Bitmap buttons (class 32): push buttons with a glyph, a kind that gives
// them a standard caption and modal result, and automatic dragging once a
// start-drag handler is set.
#include <cstdlib>

#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/forms.h"
#include "objects/glyphs.h"
#include "objects/layer.h"

namespace basil {
namespace {

using enum Opd;

// The button kinds: custom, OK, cancel, help, yes, no, close, abort,
// retry, ignore, all.
enum Kind : uint8_t { kBkCustom, kBkOK, kBkCancel, kBkHelp, kBkYes, kBkNo, kBkClose, kBkAbort, kBkRetry, kBkIgnore, kBkAll };
constexpr const char* kKindCaptions[] = {"", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All"};
constexpr int32_t kKindResults[] = {0, 1, 2, 0, 6, 7, 0, 3, 4, 5, 8};

// The mouse must move this far with the button held before a drag starts.
constexpr int32_t kDragThreshold = 5;

struct BitBtn : Control {
  explicit BitBtn(int32_t index) : Control(kBitBtn, index) {}
  int32_t modalResult = 0;
  uint8_t kind = kBkCustom;
  uint8_t numGlyphs = 1;
  bool cancel = false, isDefault = false;
  std::string glyph;
  // Automatic dragging: where the left button went down, and whether the
  // drag began.
  bool pressed = false, dragging = false, dragged = false;
  int32_t pressX = 0, pressY = 0;

  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
  void Clicked(Runtime& rt);
  bool IsPushButton() const override { return true; }
  bool IsDefaultButton() const override { return isDefault; }
  bool IsCancelButton() const override { return cancel; }
  void PressByKey(Runtime& rt) override { Clicked(rt); }
};

// A click: a close button closes its form instead; any other button gives
// its form its modal result first, then runs the click handler.
void BitBtn::Clicked(Runtime& rt) {
  Form* form = ParentForm(*this);
  if (kind == kBkClose && form) {
    CloseForm(rt, *form);
    return;
  }
  if (form && modalResult != 0) form->modalResult = modalResult;
  FireNotify(rt, *this, kOnClick);
}

void BitBtn::OnLayerEvent(Runtime& rt, int k, BasilEvent& e) {
  const bool drags = handlers[kOnStartDrag] != 0;
  switch (k) {
    case BASIL_EV_CLICK:
      // The release that ends a drag is no click.
      if (dragged) {
        dragged = false;
        return;
      }
      Clicked(rt);
      return;
    case BASIL_EV_MOUSE_DOWN:
      if (drags && e.button == 0) pressed = true, dragged = false, pressX = e.x, pressY = e.y;
      break;
    case BASIL_EV_MOUSE_MOVE:
      if (drags && pressed && !dragging &&
          (std::abs(e.x - pressX) >= kDragThreshold || std::abs(e.y - pressY) >= kDragThreshold)) {
        dragging = true;
        DispatchStandard(rt, *this, k, e);
        FireNotify(rt, *this, kOnStartDrag);
        return;
      }
      break;
    case BASIL_EV_MOUSE_UP:
      if (e.button != 0) break;
      pressed = false;
      if (dragging) {
        // Dropped: the last mouse position is the drop point in the
        // parent's client area.
        dragging = false;
        dragged = true;
        DispatchStandard(rt, *this, k, e);
        rt.lastMouseX = left + e.x, rt.lastMouseY = top + e.y;
        FireNotify(rt, *this, kOnEndDrag);
        return;
      }
      break;
    default: break;
  }
  DispatchStandard(rt, *this, k, e);
}

Object* CreateBitBtn(Runtime& rt, int32_t index) {
  return MakeControl<BitBtn>(rt, index, BASIL_KIND_BUTTON, {75, 25, kClBtnFace});
}

BitBtn& B(MemberCall& c) { return static_cast<BitBtn&>(c.self); }

void SetModalResult(MemberCall& c) { B(c).modalResult = c.Int(0); }
void GetModalResult(MemberCall& c) { c.Push(B(c).modalResult); }
void SetCancel(MemberCall& c) { B(c).cancel = c.Bool(0); }
void GetCancel(MemberCall& c) { c.Push(B(c).cancel ? 1 : 0); }

void SetDefault(MemberCall& c) {
  B(c).isDefault = c.Bool(0);
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_DEFAULT, c.Bool(0));
}
void GetDefault(MemberCall& c) { c.Push(B(c).isDefault ? 1 : 0); }

// A kind other than custom brings its caption, modal result, and whether
// the button is the default or the cancel button.
void SetKind(MemberCall& c) {
  BitBtn& b = B(c);
  b.kind = static_cast<uint8_t>(c.Int(0));
  if (b.kind == kBkCustom || b.kind > kBkAll) return;
  b.modalResult = kKindResults[b.kind];
  b.cancel = b.kind == kBkCancel || b.kind == kBkNo;
  b.isDefault = b.kind == kBkOK || b.kind == kBkYes;
  const BasilGui& gui = Layer(c.rt);
  gui.controls.set_number(b.handle, BASIL_PROP_DEFAULT, b.isDefault);
  gui.controls.set_text(b.handle, BASIL_PROP_CAPTION, Bytes(kKindCaptions[b.kind]));
}
void GetKind(MemberCall& c) { c.Push(B(c).kind); }

void SetNumGlyphs(MemberCall& c) {
  B(c).numGlyphs = static_cast<uint8_t>(c.Int(0));
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_NUM_GLYPHS, B(c).numGlyphs);
}
void GetNumGlyphs(MemberCall& c) { c.Push(B(c).numGlyphs & 0x7F); }

void SetGlyph(MemberCall& c) {
  B(c).glyph = GlyphFromOperand(c);
  ShowGlyph(c, B(c).glyph);
}
void GetGlyph(MemberCall& c) { GlyphToRegister(c, B(c).glyph); }
void SetGlyphResource(MemberCall& c) {
  B(c).glyph = GlyphFromResource(c);
  ShowGlyph(c, B(c).glyph);
}

// The start-drag handler makes the button drag itself (automatic drag mode).
void SetStartDrag(MemberCall& c) { c.self.handlers[kOnStartDrag] = c.Int(0); }

// Copies the caption of the button the operand names (a button of this
// class, as a scalar, a parameter or an array element).
void Assign(MemberCall& c) {
  Object& source = ObjectAt(c.rt, kBitBtn, c.args[0].ref.index);
  const Str caption = ToStr(Layer(c.rt).controls.get_text(source.handle, BASIL_PROP_CAPTION));
  Layer(c.rt).controls.set_text(c.self.handle, BASIL_PROP_CAPTION, Bytes(caption));
}

constexpr Member kRows[] = {
    Vocab(0, V::kCaption),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    On(3, kOnClick),
    Vocab(4, V::kParent),
    Vocab(5, V::kTop),
    Vocab(6, V::kWidth),
    Vocab(7, V::kFont),
    Stmt(8, "onstartdrag", SetStartDrag, Ops({kHandler})),
    On(9, kOnEndDrag),
    On(10, kOnMouseDown),
    Vocab(11, V::kDragMoveByte),
    Vocab(12, V::kEnabled),
    Vocab(13, V::kVisible),
    Prop(14, "modalresult", kNum, SetModalResult, GetModalResult),
    Vocab(15, V::kShowHint),
    Vocab(16, V::kHint),
    Vocab(17, V::kTabOrder),
    Prop(18, "kind", kEnum, SetKind, GetKind),
    LayerNumber(19, "spacing", kNum, BASIL_PROP_SPACING),
    LayerNumber(20, "layout", kEnum, BASIL_PROP_LAYOUT),
    Prop(21, "numglyphs", kNum, SetNumGlyphs, GetNumGlyphs),
    Both(22, "glyph", SetGlyph, Ops({kValue}), GetGlyph),
    Stmt(23, "glyphresource", SetGlyphResource, Ops({kResource})),
    On(24, kOnMouseMove),
    On(25, kOnMouseUp),
    Vocab(26, V::kCursor),
    Vocab(27, V::kPopupMenu),
    Prop(28, "cancel", kBool, SetCancel, GetCancel),
    Prop(29, "default", kBool, SetDefault, GetDefault),
    Vocab(30, V::kHandle),
    Vocab(31, V::kReserved),
    Vocab(32, V::kAlign),
    Vocab(33, V::kColor),
    On(34, kOnKeyDown),
    On(35, kOnKeyPress),
    On(36, kOnKeyUp),
    Vocab(37, V::kTag),
    Stmt(255, "assign", Assign, Ops({kSameClass})),
};
const MemberTable kBitBtnMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kBitBtnBinding{kBitBtn, CreateBitBtn, &kBitBtnMembers};

}  // namespace basil
