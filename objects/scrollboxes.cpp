// Scroll boxes (class 70): containers whose children scroll. While the box
// scrolls by itself (AutoScroll, until a program sets a range), each bar's
// range is the extent of the shown children plus the bar's margin.
#include <algorithm>

#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"

namespace basil {
namespace {

using enum Opd;

// One bar's state as the program sets it. Show copies range, position, increment and visibility to
// the layer; margin only feeds AutoRange, and tracking is only stored and read back.
struct ScrollBar {
  int16_t increment = 8;
  uint16_t margin = 0;
  int32_t position = 0, range = 0;
  bool tracking = false, visible = true;
};

struct ScrollBox : Control {
  explicit ScrollBox(int32_t index) : Control(kScrollBox, index) {}
  ScrollBar bars[2];  // horizontal, vertical
  // Cleared for good by the first range the program sets; while it is set, changes to the children
  // or to a margin recompute both ranges.
  bool autoScroll = true;
  uint8_t borderStyle = 1;

  bool IsContainer() const override { return true; }
  int32_t FrameInset() const override { return borderStyle ? 2 : 0; }
  void ChildrenChanged() override {
    if (autoScroll) AutoRange();
  }
  // OnResize fires only when run is set.
  void Resized() override {
    Control::Resized();
    if (run) FireNotify(*run, *this, kOnResize);
  }
  void AutoRange();
  void Show(int bar);
};

constexpr int32_t kRangeProp[2] = {BASIL_PROP_H_RANGE, BASIL_PROP_V_RANGE};
constexpr int32_t kPositionProp[2] = {BASIL_PROP_H_POSITION, BASIL_PROP_V_POSITION};
constexpr int32_t kIncrementProp[2] = {BASIL_PROP_H_INCREMENT, BASIL_PROP_V_INCREMENT};
constexpr int32_t kVisibleProp[2] = {BASIL_PROP_H_VISIBLE, BASIL_PROP_V_VISIBLE};

// Does nothing without an open layer or a handle; the fields keep their values and reach the layer
// at the next Show.
void ScrollBox::Show(int bar) {
  const BasilGui* gui = OpenLayer();
  if (!gui || !handle) return;
  const ScrollBar& b = bars[bar];
  gui->controls.set_number(handle, kRangeProp[bar], b.range);
  gui->controls.set_number(handle, kPositionProp[bar], b.position);
  gui->controls.set_number(handle, kIncrementProp[bar], b.increment);
  gui->controls.set_number(handle, kVisibleProp[bar], b.visible);
}

// The children's extent, measured from the unscrolled origin.
void ScrollBox::AutoRange() {
  // Starting at zero keeps each range at least the margin, and hidden children do not count: a
  // child at left 10 with width 100 and a margin of 5 gives a horizontal range of 115.
  int32_t right = 0, bottom = 0;
  for (Control* c : children) {
    if (!c->visible) continue;
    right = std::max(right, c->left + c->width);
    bottom = std::max(bottom, c->top + c->height);
  }
  bars[0].range = right + bars[0].margin;
  bars[1].range = bottom + bars[1].margin;
  Show(0);
  Show(1);
}

Object* CreateScrollBox(Runtime& rt, int32_t index) {
  auto* box = static_cast<ScrollBox*>(MakeControl<ScrollBox>(rt, index, BASIL_KIND_SCROLL_BOX, {185, 41, kClBtnFace}));
  // Border style 1 matches the borderStyle field's starting value.
  Layer(rt).controls.set_number(box->handle, BASIL_PROP_BORDER_STYLE, 1);
  box->Show(0);
  box->Show(1);
  return box;
}

ScrollBox& S(MemberCall& c) { return static_cast<ScrollBox&>(c.self); }

// The bar members: row arg = bar * 8 + field.
enum BarField : int32_t { kIncrement, kMargin, kPosition, kRange, kTracking, kVisible };

// The row arg selects the bar by arg / 8 and the field by arg % 8: vert.position has arg 1 * 8 + 2
// = 10, so bar 1 and field kPosition.
ScrollBar& Bar(MemberCall& c) { return S(c).bars[c.row.arg / 8]; }

void SetBar(MemberCall& c) {
  ScrollBox& box = S(c);
  ScrollBar& b = Bar(c);
  const int bar = c.row.arg / 8;
  const int32_t v = c.Int(0);
  switch (c.row.arg % 8) {
    case kIncrement: b.increment = static_cast<int16_t>(v); break;
    case kMargin:
      b.margin = static_cast<uint16_t>(v);
      if (box.autoScroll) box.AutoRange();
      break;
    case kPosition: {
      // Within the part of the range the box does not show.
      const int32_t view = bar == 0 ? box.ClientWidth() : box.ClientHeight();
      // The upper bound is applied before zero, so a range shorter than the view pins the position
      // at 0; with a range of 500 and a 200-pixel view, 400 becomes 300.
      b.position = std::max(0, std::min(v, b.range - view));
      break;
    }
    case kRange:
      // A range the program sets ends the box's own scrolling.
      box.autoScroll = false;
      // Negative ranges become 0; the stored position is not clamped again against the new range.
      b.range = std::max(0, v);
      break;
    case kTracking: b.tracking = v != 0; break;
    case kVisible: b.visible = v != 0; break;
  }
  // Every field change resends all four values of the changed bar.
  box.Show(bar);
}

void GetBar(MemberCall& c) {
  const ScrollBar& b = Bar(c);
  switch (c.row.arg % 8) {
    case kIncrement: return c.Push(b.increment);
    case kMargin: return c.Push(b.margin);
    case kPosition: {
      // Where the user may have scrolled to.
      const int bar = c.row.arg / 8;
      // The layer's value is read rather than the stored one, because the stored position changes
      // only when the program sets it.
      return c.Push(Layer(c.rt).controls.get_number(c.self.handle, kPositionProp[bar]));
    }
    case kRange: return c.Push(b.range);
    case kTracking: return c.Push(b.tracking ? 1 : 0);
    // The default case covers kVisible, the last field.
    default: return c.Push(b.visible ? 1 : 0);
  }
}

void SetBorderStyle(MemberCall& c) {
  // Any nonzero style makes FrameInset 2.
  S(c).borderStyle = static_cast<uint8_t>(c.Int(0));
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_BORDER_STYLE, S(c).borderStyle);
}
void GetBorderStyle(MemberCall& c) { c.Push(S(c).borderStyle); }

// Member 11: the statement sets the box's (unseen) text; the query tells
// whether the box scrolls by itself.
void GetAutoScroll(MemberCall& c) { c.Push(S(c).autoScroll ? 1 : 0); }

constexpr Member BarRow(uint8_t code, const char* name, int bar, BarField field, Opd kind) {
  // Packs the same bar * 8 + field that Bar and SetBar unpack.
  return Prop(code, name, kind, SetBar, GetBar, bar * 8 + field);
}

// Each row's code is its member number; codes 25 to 36 reach the bars through SetBar and GetBar.
constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kCursor),
    Vocab(7, V::kEnabled),
    Vocab(8, V::kVisible),
    Vocab(9, V::kShowHint),
    Vocab(10, V::kHint),
    Both(11, "text", SetLayerText, Ops({kText}), GetAutoScroll, {}, BASIL_PROP_CAPTION),
    Vocab(12, V::kColor),
    Vocab(13, V::kTabOrder),
    Vocab(14, V::kFont),
    Vocab(15, V::kPopupMenu),
    Vocab(16, V::kHandle),
    On(17, kOnClick),
    On(18, kOnDblClick),
    On(19, kOnMouseDown),
    On(20, kOnMouseMove),
    On(21, kOnMouseUp),
    On(22, kOnResize),
    Stmt(23, "refresh", RepaintMember, Ops({kByte})),
    Prop(24, "borderstyle", kEnum, SetBorderStyle, GetBorderStyle),
    BarRow(25, "horz.increment", 0, kIncrement, kNum),
    BarRow(26, "horz.margin", 0, kMargin, kNum),
    BarRow(27, "horz.position", 0, kPosition, kNum),
    BarRow(28, "horz.range", 0, kRange, kNum),
    BarRow(29, "horz.tracking", 0, kTracking, kBool),
    BarRow(30, "horz.visible", 0, kVisible, kBool),
    BarRow(31, "vert.increment", 1, kIncrement, kNum),
    BarRow(32, "vert.margin", 1, kMargin, kNum),
    BarRow(33, "vert.position", 1, kPosition, kNum),
    BarRow(34, "vert.range", 1, kRange, kNum),
    BarRow(35, "vert.tracking", 1, kTracking, kBool),
    BarRow(36, "vert.visible", 1, kVisible, kBool),
    Vocab(37, V::kTag),
};
const MemberTable kScrollBoxMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kScrollBoxBinding{kScrollBox, CreateScrollBox, &kScrollBoxMembers};

}  // namespace basil
