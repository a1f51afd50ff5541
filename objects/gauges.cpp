// Gauges (class 63): how far a progress has come from MinValue to
// MaxValue, shown as text, a bar, a pie or a needle. The engine keeps the
// values and works out the percentage; the layer draws every kind.
#include "engine/error.h"
#include "objects/bar_ranges.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"

namespace basil {
namespace {

using enum Opd;

constexpr int32_t kClWhite = 0xFFFFFF, kClBlack = 0;

struct Gauge : Control {
  explicit Gauge(int32_t index) : Control(kGauge, index) {}
  uint8_t kind = 1;  // horizontal bar
  int32_t min = 0, max = 100, progress = 0;
  int32_t backColor = kClWhite, foreColor = kClBlack;
  bool showText = true;

  void Show();
};

void Gauge::Show() {
  const BasilGui* gui = OpenLayer();
  if (!gui || !handle) return;
  gui->controls.set_number(handle, BASIL_PROP_GAUGE_KIND, kind);
  gui->controls.set_number(handle, BASIL_PROP_PERCENT, GaugePercent(min, max, progress));
  gui->controls.set_number(handle, BASIL_PROP_BACK_COLOR, ResolveColour(backColor));
  gui->controls.set_number(handle, BASIL_PROP_FORE_COLOR, ResolveColour(foreColor));
  gui->controls.set_number(handle, BASIL_PROP_SHOW_TEXT, showText);
}

Object* CreateGauge(Runtime& rt, int32_t index) {
  auto* g = static_cast<Gauge*>(MakeControl<Gauge>(rt, index, BASIL_KIND_GAUGE, {100, 100, kClWindow}));
  Layer(rt).controls.set_number(g->handle, BASIL_PROP_BORDER_STYLE, 1);
  g->Show();
  return g;
}

Gauge& G(MemberCall& c) { return static_cast<Gauge&>(c.self); }

// The class library's range check of MinValue and MaxValue.
[[noreturn]] void OutOfRange(int64_t low, int64_t high) {
  Fail("Value must be between %lld and %lld", static_cast<long long>(low), static_cast<long long>(high));
}

void SetKind(MemberCall& c) { G(c).kind = static_cast<uint8_t>(c.Int(0)); G(c).Show(); }
void GetKind(MemberCall& c) { c.Push(G(c).kind); }
// A minimum at or above the maximum (or a maximum at or below the
// minimum) is refused; the progress stays within the new range.
void SetMin(MemberCall& c) {
  Gauge& g = G(c);
  const int32_t v = c.Int(0);
  if (v >= g.max) OutOfRange(-2147483647LL - 1, static_cast<int64_t>(g.max) - 1);
  g.min = v;
  if (g.progress < v) g.progress = v;
  g.Show();
}
void GetMin(MemberCall& c) { c.Push(G(c).min); }
void SetMax(MemberCall& c) {
  Gauge& g = G(c);
  const int32_t v = c.Int(0);
  if (v <= g.min) OutOfRange(static_cast<int64_t>(g.min) + 1, 2147483647);
  g.max = v;
  if (g.progress > v) g.progress = v;
  g.Show();
}
void GetMax(MemberCall& c) { c.Push(G(c).max); }
void SetProgress(MemberCall& c) {
  Gauge& g = G(c);
  const int32_t v = c.Int(0);
  g.progress = v < g.min ? g.min : v > g.max ? g.max : v;
  g.Show();
}
void GetProgress(MemberCall& c) { c.Push(G(c).progress); }
void SetBackColor(MemberCall& c) { G(c).backColor = c.Int(0); G(c).Show(); }
void GetBackColor(MemberCall& c) { c.Push(G(c).backColor); }
void SetForeColor(MemberCall& c) { G(c).foreColor = c.Int(0); G(c).Show(); }
void GetForeColor(MemberCall& c) { c.Push(G(c).foreColor); }
void SetShowText(MemberCall& c) { G(c).showText = c.Bool(0); G(c).Show(); }
void GetShowText(MemberCall& c) { c.Push(G(c).showText ? 1 : 0); }

constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kCursor),
    Prop(7, "kind", kEnum, SetKind, GetKind),
    Prop(8, "minvalue", kNum, SetMin, GetMin),
    Prop(9, "maxvalue", kNum, SetMax, GetMax),
    Prop(10, "progress", kNum, SetProgress, GetProgress),
    Vocab(11, V::kEnabled),
    Vocab(12, V::kVisible),
    Vocab(13, V::kShowHint),
    Vocab(14, V::kHint),
    Vocab(16, V::kColor),
    Prop(17, "backcolor", kNum, SetBackColor, GetBackColor),
    Prop(18, "forecolor", kNum, SetForeColor, GetForeColor),
    Prop(19, "showtext", kBool, SetShowText, GetShowText),
    Vocab(20, V::kBorderStyle),
    Vocab(21, V::kPopupMenu),
    Vocab(22, V::kFont),
};
const MemberTable kGaugeMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kGaugeBinding{kGauge, CreateGauge, &kGaugeMembers};

}  // namespace basil
