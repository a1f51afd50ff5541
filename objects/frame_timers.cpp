// Frame timers (class 101). The handler position is kept in the timer's
// Tag (0 at creation); the sender a handler receives is still the timer's
// own index. Each tick measures the frame rate: the ticks of the last full
// second, counted on the monotonic clock. With ActiveOnly (the default) a
// timer ticks only while the application is the active one.
#include "objects/frame_timers.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "events/dispatch.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/registry.h"

namespace basil {
namespace {

using enum Opd;
using Clock = std::chrono::steady_clock;

// Whether the user works in this application. A program that never opened
// its window layer shows no window the user could have left.
bool AppActive() {
  const BasilGui* gui = OpenLayer();
  return !gui || gui->desktop.app_active() != 0;
}

struct FrameTimer;
// The frame timers of every run, for the loop's turns.
std::vector<FrameTimer*> gTimers;

struct FrameTimer : Object {
  FrameTimer(Runtime& rt, int32_t index) : Object(kFrameTimer, index), run(&rt) {
    tag = 0;
    gTimers.push_back(this);
  }
  ~FrameTimer() override { std::erase(gTimers, this); }

  Runtime* run;
  bool enabled = false;
  int32_t interval = 1000;
  bool activeOnly = true;
  int32_t frameRate = 0;
  bool ticking = false;  // its handler runs: no tick nests inside it
  int32_t counted = 0;
  Clock::time_point since{};

  bool EveryTurn() { return enabled && interval == 0 && tag != 0 && !Paused(); }

  // An active-only timer rests while the user works in another
  // application: no ticks, and none made up afterwards. The frame rate is
  // measured again from the first tick after the rest, so the rest does
  // not count as slow frames.
  bool Paused() {
    if (!activeOnly || AppActive()) return false;
    counted = 0;
    since = {};
    return true;
  }

  void Tick(Runtime& rt) {
    if (ticking || !enabled || tag == 0 || Paused()) return;
    const Clock::time_point now = Clock::now();
    if (counted == 0 && since == Clock::time_point{}) since = now;
    ++counted;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count();
    if (elapsed >= 1000) {
      frameRate = static_cast<int32_t>(int64_t{counted} * 1000 / elapsed);
      counted = 0;
      since = now;
    }
    ticking = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{ticking};
    EventArgs args(rt);
    args.Ref(kFrameTimer, index);
    FireAt(rt, tag, args);
  }

  void OnLayerEvent(Runtime& rt, int kind, BasilEvent&) override {
    if (kind == BASIL_EV_TIMER) Tick(rt);
  }

  // A timer of interval 0 ticks at the loop's turns; a longer one runs
  // in the window layer while enabled with a handler.
  void Update(Runtime& rt) {
    if (enabled && interval == 0 && tag != 0) {
      counted = 0;
      since = {};
    }
    const bool layered = enabled && interval > 0 && tag != 0;
    if (!layered && !handle) return;
    const BasilGui& gui = Layer(rt);
    if (!handle) {
      const std::string name = "frametimer." + std::to_string(index);
      BindHandle(rt, *this, gui.controls.create(BASIL_KIND_TIMER, Bytes(name)));
    }
    gui.controls.set_timer(handle, interval, layered);
  }
};

Object* CreateFrameTimer(Runtime& rt, int32_t index) { return new FrameTimer(rt, index); }

FrameTimer& T(MemberCall& c) { return static_cast<FrameTimer&>(c.self); }

void SetEnabled(MemberCall& c) { T(c).enabled = c.Bool(0); T(c).Update(c.rt); }
void GetEnabled(MemberCall& c) { c.Push(T(c).enabled ? 1 : 0); }
// A negative interval counts as 0, as often as the loop turns.
void SetInterval(MemberCall& c) { T(c).interval = std::max(c.Int(0), 0); T(c).Update(c.rt); }
void GetInterval(MemberCall& c) { c.Push(T(c).interval); }
// The frame rate is measured, not set: the statement only evaluates.
void SetFrameRate(MemberCall&) {}
void GetFrameRate(MemberCall& c) { c.Push(T(c).frameRate); }
void OnTimer(MemberCall& c) { c.self.tag = c.Int(0); T(c).Update(c.rt); }
void SetActiveOnly(MemberCall& c) { T(c).activeOnly = c.Bool(0); }
void GetActiveOnly(MemberCall& c) { c.Push(T(c).activeOnly ? 1 : 0); }

constexpr Member kRows[] = {
    Prop(0, "enabled", kBool, SetEnabled, GetEnabled),
    Prop(1, "interval", kNum, SetInterval, GetInterval),
    Both(2, "framerate", SetFrameRate, Ops({kDiscard}), GetFrameRate),
    Stmt(3, "ontimer", OnTimer, Ops({kHandler})),
    Prop(4, "activeonly", kBool, SetActiveOnly, GetActiveOnly),
};
const MemberTable kFrameTimerMembers{StoredRowsOf<kRows>};

}  // namespace

bool TickFrameTimers(Runtime& rt) {
  // A handler may declare more timers: walk a copy.
  std::vector<FrameTimer*> due;
  for (FrameTimer* t : gTimers)
    if (t->run == &rt && t->EveryTurn()) due.push_back(t);
  for (FrameTimer* t : due)
    if (std::find(gTimers.begin(), gTimers.end(), t) != gTimers.end()) t->Tick(rt);
  return !due.empty();
}

extern const ClassBinding kFrameTimerBinding{kFrameTimer, CreateFrameTimer, &kFrameTimerMembers};

}  // namespace basil
