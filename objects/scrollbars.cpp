// Scroll bars (class 54): a position within Min and Max that the user
// moves by the scroll codes. The engine keeps the range (which includes
// the page, as the class library's does) and decides every position; the
// layer shows it and reports what the user did.
#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/bar_ranges.h"
#include "objects/control_members.h"
#include "objects/controls.h"

namespace basil {
namespace {

using enum Opd;

struct ScrollBar : Control {
  explicit ScrollBar(int32_t index) : Control(kScrollBar, index) {}
  ScrollRange range;
  int32_t position = 0;
  uint8_t kind = 0;  // 0 horizontal, 1 vertical

  void Show();
  // Takes a new range and position; a position that moves runs the change
  // handler, as the class library's does whoever moved it.
  void SetParams(int32_t pos, int32_t min, int32_t max, Runtime* rt);
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
  void Parented() override { Show(); }
};

void ScrollBar::Show() {
  const BasilGui* gui = OpenLayer();
  if (!gui || !handle) return;
  gui->controls.set_number(handle, BASIL_PROP_MIN, range.min);
  gui->controls.set_number(handle, BASIL_PROP_MAX, range.max);
  gui->controls.set_number(handle, BASIL_PROP_PAGE_SIZE, static_cast<double>(range.Page()));
  gui->controls.set_number(handle, BASIL_PROP_POSITION, position);
}

void ScrollBar::SetParams(int32_t pos, int32_t min, int32_t max, Runtime* rt) {
  if (max < min) Fail("Scroll bar property out of range");
  range.min = min, range.max = max;
  const int32_t before = position;
  position = range.Clamp(pos);
  Show();
  if (position != before && rt) FireNotify(*rt, *this, kOnChange);
}

void ScrollBar::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (kind != BASIL_EV_SCROLL) return DispatchStandard(rt, *this, kind, e);
  const int32_t code = e.key;
  int32_t pos = range.Scrolled(position, code, e.x);
  if (handlers[kOnScroll]) {
    EventArgs a(rt);
    a.Num(code).Num(pos);
    // Slot 1 is the position the handler leaves.
    const int64_t frame = a.Frame();
    Fire(rt, *this, kOnScroll, a);
    pos = TruncInt32(rt.NumSlot(frame, 1));
  }
  SetParams(pos, range.min, range.max, &rt);
  e.answer = position;
}

Object* CreateScrollBar(Runtime& rt, int32_t index) {
  auto* s = static_cast<ScrollBar*>(MakeControl<ScrollBar>(rt, index, BASIL_KIND_SCROLL_BAR, {121, 17, kClBtnFace}));
  s->Show();
  return s;
}

ScrollBar& S(MemberCall& c) { return static_cast<ScrollBar&>(c.self); }

// Turning the bar turns its bounds too.
void SetKind(MemberCall& c) {
  ScrollBar& s = S(c);
  const uint8_t kind = static_cast<uint8_t>(c.Int(0)) == 1 ? 1 : 0;
  if (kind == s.kind) return;
  s.kind = kind;
  Layer(c.rt).controls.set_number(s.handle, BASIL_PROP_ORIENTATION, kind);
  s.SetBounds(s.left, s.top, s.height, s.width);
}
void GetKind(MemberCall& c) { c.Push(S(c).kind); }
void SetLargeChange(MemberCall& c) { S(c).range.large = static_cast<int16_t>(c.Int(0)); }
void GetLargeChange(MemberCall& c) { c.Push(S(c).range.large); }
void SetSmallChange(MemberCall& c) { S(c).range.small = static_cast<int16_t>(c.Int(0)); }
void GetSmallChange(MemberCall& c) { c.Push(S(c).range.small); }
void SetMin(MemberCall& c) { S(c).SetParams(S(c).position, c.Int(0), S(c).range.max, &c.rt); }
void GetMin(MemberCall& c) { c.Push(S(c).range.min); }
void SetMax(MemberCall& c) { S(c).SetParams(S(c).position, S(c).range.min, c.Int(0), &c.rt); }
void GetMax(MemberCall& c) { c.Push(S(c).range.max); }
void SetPosition(MemberCall& c) { S(c).SetParams(c.Int(0), S(c).range.min, S(c).range.max, &c.rt); }
void GetPosition(MemberCall& c) { c.Push(S(c).position); }
// The page shows as the thumb's share of the range; the position stays
// where the thumb can reach.
void SetPageSize(MemberCall& c) {
  S(c).range.page = c.Int(0);
  S(c).SetParams(S(c).position, S(c).range.min, S(c).range.max, &c.rt);
}
void GetPageSize(MemberCall& c) { c.Push(S(c).range.page); }

constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kCursor),
    Prop(7, "kind", kEnum, SetKind, GetKind),
    Prop(8, "largechange", kNum, SetLargeChange, GetLargeChange),
    Prop(9, "smallchange", kNum, SetSmallChange, GetSmallChange),
    Prop(10, "min", kNum, SetMin, GetMin),
    Prop(11, "max", kNum, SetMax, GetMax),
    Prop(12, "position", kNum, SetPosition, GetPosition),
    Vocab(13, V::kEnabled),
    Vocab(14, V::kVisible),
    Vocab(15, V::kShowHint),
    Vocab(16, V::kHint),
    Vocab(17, V::kTabOrder),
    On(18, kOnChange),
    On(19, kOnScroll),
    Vocab(20, V::kPopupMenu),
    On(21, kOnKeyDown),
    On(22, kOnKeyPress),
    On(23, kOnKeyUp),
    Vocab(24, V::kHandle),
    Prop(25, "pagesize", kNum, SetPageSize, GetPageSize),
    Vocab(26, V::kTag),
};
const MemberTable kScrollBarMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kScrollBarBinding{kScrollBar, CreateScrollBar, &kScrollBarMembers};

}  // namespace basil
