// Panels (class 33): containers with two bevels and a caption. The bevels
// are the engine's too, because they take their width from the area the
// aligned children fill.
#include "objects/align.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"

namespace basil {
namespace {

using enum Opd;

// The values are passed to the layer unchanged as its bevel property numbers.
enum Bevel : uint8_t { kBvNone, kBvLowered, kBvRaised };

struct Panel : Control {
  explicit Panel(int32_t index) : Control(kPanel, index) {}
  uint8_t bevelInner = kBvNone, bevelOuter = kBvRaised, borderStyle = 0;
  int32_t bevelWidth = 1;

  bool IsContainer() const override { return true; }
  // A border takes one pixel off each side of the frame.
  int32_t FrameInset() const override { return borderStyle ? 1 : 0; }
  // Each bevel that is not kBvNone moves the area in by bevelWidth. With width 2, both bevels and
  // a 100 by 50 client, the result is 4, 4, 96, 46.
  Area AlignArea() const override {
    int32_t inset = 0;
    if (bevelOuter != kBvNone) inset += bevelWidth;
    if (bevelInner != kBvNone) inset += bevelWidth;
    return {inset, inset, ClientWidth() - inset, ClientHeight() - inset};
  }
};

// The layer is given values matching the field defaults: an outer bevel raised, width 1. Alignment
// 2 is kept only on the layer side, where the alignment row reads and writes it.
Object* CreatePanel(Runtime& rt, int32_t index) {
  auto* p = static_cast<Panel*>(MakeControl<Panel>(rt, index, BASIL_KIND_PANEL, {185, 41, kClBtnFace}));
  const BasilGui& gui = Layer(rt);
  gui.controls.set_number(p->handle, BASIL_PROP_BEVEL_OUTER, kBvRaised);
  gui.controls.set_number(p->handle, BASIL_PROP_BEVEL_WIDTH, 1);
  gui.controls.set_number(p->handle, BASIL_PROP_ALIGNMENT, 2);
  return p;
}

Panel& P(MemberCall& c) { return static_cast<Panel&>(c.self); }

// Each row's arg picks which frame value SetFrame and GetFrame handle.
enum Frame : int32_t { kInner, kOuter, kWidth, kBorder };

// Every change of the frame changes the area the aligned children fill.
void SetFrame(MemberCall& c) {
  Panel& p = P(c);
  const int32_t v = c.Int(0);
  // The inner bevel's property is the default, and the other cases replace it through the comma
  // expression.
  int32_t prop = BASIL_PROP_BEVEL_INNER;
  switch (c.row.arg) {
    case kInner: p.bevelInner = static_cast<uint8_t>(v); break;
    case kOuter: p.bevelOuter = static_cast<uint8_t>(v), prop = BASIL_PROP_BEVEL_OUTER; break;
    case kWidth: p.bevelWidth = v, prop = BASIL_PROP_BEVEL_WIDTH; break;
    case kBorder: p.borderStyle = static_cast<uint8_t>(v), prop = BASIL_PROP_BORDER_STYLE; break;
  }
  Layer(c.rt).controls.set_number(p.handle, prop, v);
  // The aligned children are laid out again because AlignArea depends on every value set here.
  AlignChildren(p);
}

void GetFrame(MemberCall& c) {
  const Panel& p = P(c);
  // The entries are ordered like the Frame enum, so row arg indexes them directly.
  const int32_t values[] = {p.bevelInner, p.bevelOuter, p.bevelWidth, p.borderStyle};
  c.Push(values[c.row.arg]);
}

constexpr Member kRows[] = {
    Vocab(0, V::kCaption),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kParent),
    Vocab(4, V::kTop),
    Vocab(5, V::kWidth),
    Vocab(6, V::kClientHeight),
    Vocab(7, V::kClientWidth),
    On(8, kOnClick),
    Prop(9, "bevelinner", kEnum, SetFrame, GetFrame, kInner),
    Prop(10, "bevelouter", kEnum, SetFrame, GetFrame, kOuter),
    Prop(11, "bevelwidth", kNum, SetFrame, GetFrame, kWidth),
    Prop(12, "borderstyle", kEnum, SetFrame, GetFrame, kBorder),
    Vocab(13, V::kFont),
    Vocab(14, V::kEnabled),
    Vocab(15, V::kVisible),
    On(16, kOnMouseDown),
    On(17, kOnMouseMove),
    On(18, kOnMouseUp),
    Vocab(19, V::kCursor),
    Vocab(20, V::kColor),
    LayerNumber(21, "alignment", kEnum, BASIL_PROP_ALIGNMENT),
    On(22, kOnDblClick),
    Vocab(23, V::kShowHint),
    Vocab(24, V::kHint),
    Vocab(25, V::kPopupMenu),
    Vocab(26, V::kHandle),
    Vocab(27, V::kReserved),
    Vocab(28, V::kAlign),
    Vocab(29, V::kRepaintByte),
    Vocab(30, V::kTabOrder),
    Vocab(31, V::kTag),
};
const MemberTable kPanelMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kPanelBinding{kPanel, CreatePanel, &kPanelMembers};

}  // namespace basil
