// Track bars (class 59): a slider over Min..Max with tick marks (every
// Frequency positions, or the ones the program adds) and a selection
// band. The engine keeps the values; the layer draws the ticks and the
// band itself and reports the positions the user moves the slider to.
#include <vector>

#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"

namespace basil {
namespace {

using enum Opd;

// The platform's window-background system colour, which the bar's Color
// query always answers.
constexpr double kClWindowValue = -2147483643.0;

struct TrackBar : Control {
  explicit TrackBar(int32_t index) : Control(kTrackBar, index) {}
  int32_t min = 0, max = 10, position = 0;
  int32_t frequency = 1, lineSize = 1, pageSize = 2;
  int32_t selStart = 0, selEnd = 0;
  uint8_t orientation = 0, tickMarks = 0, tickStyle = 1;
  std::vector<int32_t> ticks;  // manual ticks, in the order added

  int32_t Clamp(int32_t v) const { return v < min ? min : v > max ? max : v; }
  void Set(int prop, double value) {
    if (const BasilGui* gui = OpenLayer(); gui && handle) gui->controls.set_number(handle, prop, value);
  }
  void ShowRange() {
    Set(BASIL_PROP_MIN, min);
    Set(BASIL_PROP_MAX, max);
    Set(BASIL_PROP_POSITION, position);
  }
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

// The user moved the slider: the engine takes the position and runs the
// change handler.
void TrackBar::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (kind != BASIL_EV_POSITION) return DispatchStandard(rt, *this, kind, e);
  const int32_t p = Clamp(e.key);
  if (p != e.key) Set(BASIL_PROP_POSITION, p);
  if (p == position) return;
  position = p;
  FireNotify(rt, *this, kOnChange);
}

Object* CreateTrackBar(Runtime& rt, int32_t index) {
  auto* t = static_cast<TrackBar*>(MakeControl<TrackBar>(rt, index, BASIL_KIND_TRACK_BAR, {150, 45, kClBtnFace}));
  t->ShowRange();
  t->Set(BASIL_PROP_FREQUENCY, 1);
  t->Set(BASIL_PROP_TICK_STYLE, 1);
  t->Set(BASIL_PROP_LINE_SIZE, 1);
  t->Set(BASIL_PROP_PAGE_SIZE, 2);
  return t;
}

TrackBar& T(MemberCall& c) { return static_cast<TrackBar&>(c.self); }

void GetColor(MemberCall& c) { c.Push(kClWindowValue); }
void SetFrequency(MemberCall& c) { T(c).frequency = c.Int(0); T(c).Set(BASIL_PROP_FREQUENCY, c.Int(0)); }
void GetFrequency(MemberCall& c) { c.Push(T(c).frequency); }
void SetLineSize(MemberCall& c) { T(c).lineSize = c.Int(0); T(c).Set(BASIL_PROP_LINE_SIZE, c.Int(0)); }
void GetLineSize(MemberCall& c) { c.Push(T(c).lineSize); }
void SetPageSize(MemberCall& c) { T(c).pageSize = c.Int(0); T(c).Set(BASIL_PROP_PAGE_SIZE, c.Int(0)); }
void GetPageSize(MemberCall& c) { c.Push(T(c).pageSize); }
// A new limit past the other one moves that one along; the position
// stays within them.
void SetMax(MemberCall& c) {
  TrackBar& t = T(c);
  t.max = c.Int(0);
  if (t.min > t.max) t.min = t.max;
  t.position = t.Clamp(t.position);
  t.ShowRange();
}
void GetMax(MemberCall& c) { c.Push(T(c).max); }
void SetMin(MemberCall& c) {
  TrackBar& t = T(c);
  t.min = c.Int(0);
  if (t.max < t.min) t.max = t.min;
  t.position = t.Clamp(t.position);
  t.ShowRange();
}
void GetMin(MemberCall& c) { c.Push(T(c).min); }
void SetPosition(MemberCall& c) {
  T(c).position = T(c).Clamp(c.Int(0));
  T(c).Set(BASIL_PROP_POSITION, T(c).position);
}
void GetPosition(MemberCall& c) { c.Push(T(c).position); }
void SetSelEnd(MemberCall& c) { T(c).selEnd = c.Int(0); T(c).Set(BASIL_PROP_SEL_END, c.Int(0)); }
void GetSelEnd(MemberCall& c) { c.Push(T(c).selEnd); }
void SetSelStart(MemberCall& c) { T(c).selStart = c.Int(0); T(c).Set(BASIL_PROP_SEL_START, c.Int(0)); }
void GetSelStart(MemberCall& c) { c.Push(T(c).selStart); }
// Turning the bar turns its bounds too.
void SetOrientation(MemberCall& c) {
  TrackBar& t = T(c);
  const uint8_t o = static_cast<uint8_t>(c.Int(0)) == 1 ? 1 : 0;
  if (o == t.orientation) return;
  t.orientation = o;
  t.Set(BASIL_PROP_ORIENTATION, o);
  t.SetBounds(t.left, t.top, t.height, t.width);
}
void GetOrientation(MemberCall& c) { c.Push(T(c).orientation); }
void SetTickMarks(MemberCall& c) { T(c).tickMarks = static_cast<uint8_t>(c.Int(0)) > 2 ? 0 : static_cast<uint8_t>(c.Int(0)); T(c).Set(BASIL_PROP_TICK_MARKS, T(c).tickMarks); }
void GetTickMarks(MemberCall& c) { c.Push(T(c).tickMarks); }
void SetTickStyle(MemberCall& c) { T(c).tickStyle = static_cast<uint8_t>(c.Int(0)) > 2 ? 1 : static_cast<uint8_t>(c.Int(0)); T(c).Set(BASIL_PROP_TICK_STYLE, T(c).tickStyle); }
void GetTickStyle(MemberCall& c) { c.Push(T(c).tickStyle); }
// A manual tick; one outside the range shows nowhere but is kept.
void AddTick(MemberCall& c) {
  TrackBar& t = T(c);
  t.ticks.push_back(c.Int(0));
  const auto at = static_cast<int32_t>(t.ticks.size() - 1);
  Layer(c.rt).controls.item_insert(t.handle, at, -1, {});
  Layer(c.rt).controls.item_set_number(t.handle, at, BASIL_PROP_POSITION, c.Int(0));
}

constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kCursor),
    Prop(7, "color", kDiscard, Nothing, GetColor),
    Vocab(8, V::kEnabled),
    Vocab(9, V::kVisible),
    Vocab(10, V::kShowHint),
    Vocab(11, V::kHint),
    Prop(12, "frequency", kNum, SetFrequency, GetFrequency),
    Prop(13, "linesize", kNum, SetLineSize, GetLineSize),
    Prop(14, "pagesize", kNum, SetPageSize, GetPageSize),
    Prop(15, "max", kNum, SetMax, GetMax),
    Prop(16, "min", kNum, SetMin, GetMin),
    Prop(17, "position", kNum, SetPosition, GetPosition),
    Prop(18, "selend", kNum, SetSelEnd, GetSelEnd),
    Prop(19, "selstart", kNum, SetSelStart, GetSelStart),
    Prop(20, "orientation", kEnum, SetOrientation, GetOrientation),
    Prop(21, "tickmarks", kEnum, SetTickMarks, GetTickMarks),
    Prop(22, "tickstyle", kEnum, SetTickStyle, GetTickStyle),
    Vocab(23, V::kTabOrder),
    On(24, kOnChange),
    Stmt(25, "tick", AddTick, Ops({kNum})),
    Vocab(26, V::kPopupMenu),
    Vocab(27, V::kHandle),
};
const MemberTable kTrackBarMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kTrackBarBinding{kTrackBar, CreateTrackBar, &kTrackBarMembers};

}  // namespace basil
