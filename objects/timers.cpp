// Timers (class 49). A timer runs in the window layer only while it is
// enabled, has an interval above 0 and a handler, as the class library
// makes its system timer; an interval of 0 never fires. Ticks arrive only
// while the program lets messages be processed.
#include "objects/classes.h"
#include "objects/member_table.h"
#include "objects/layer.h"
#include "objects/object.h"
#include "objects/registry.h"

namespace basil {
namespace {

using enum Opd;

struct Timer : Object {
  explicit Timer(int32_t index) : Object(kTimer, index) {}
  int32_t interval = 1000;
  bool enabled = true;
};

Object* CreateTimer(Runtime&, int32_t index) { return new Timer(index); }

Timer& T(MemberCall& c) { return static_cast<Timer&>(c.self); }

// Every change restarts the countdown, as the class library re-creates its
// system timer.
void Update(MemberCall& c) {
  Timer& t = T(c);
  const bool runs = t.enabled && t.interval > 0 && t.handlers[kOnTimer] != 0;
  if (!runs && !t.handle) return;
  const BasilGui& gui = Layer(c.rt);
  if (!t.handle) {
    std::string name = "timer." + std::to_string(t.index);
    BindHandle(c.rt, t, gui.controls.create(BASIL_KIND_TIMER, Bytes(name)));
  }
  gui.controls.set_timer(t.handle, t.interval, runs);
}

void SetInterval(MemberCall& c) { T(c).interval = c.Int(0); Update(c); }
void GetInterval(MemberCall& c) { c.Push(T(c).interval); }
void SetEnabled(MemberCall& c) { T(c).enabled = c.Bool(0); Update(c); }
void GetEnabled(MemberCall& c) { c.Push(T(c).enabled ? 1 : 0); }
void OnTimer(MemberCall& c) { c.self.handlers[kOnTimer] = c.Int(0); Update(c); }
void SetTag(MemberCall& c) { c.self.userTag = c.Int(0); }
void GetTag(MemberCall& c) { c.Push(c.self.userTag); }

constexpr Member kRows[] = {
    Prop(0, "interval", kNum, SetInterval, GetInterval),
    Prop(1, "enabled", kBool, SetEnabled, GetEnabled),
    Stmt(2, "ontimer", OnTimer, Ops({kHandler})),
    Prop(3, "tag", kNum, SetTag, GetTag),
};
const MemberTable kTimerMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kTimerBinding{kTimer, CreateTimer, &kTimerMembers};

}  // namespace basil
