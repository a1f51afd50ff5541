// Event dispatch into the interpreter: the window layer reports an event on
// one of its objects, the dispatcher finds the program's handler for it,
// writes the event's arguments into the next parameter frame (where a call
// would put them), runs the handler in a nested statement loop and reads
// back what the handler may change.
#pragma once
#include <cstdint>
#include <exception>

#include "engine/runtime.h"
#include "events/event_kinds.h"
#include "platform/gui_abi.h"

namespace basil {

struct Object;

// The layer's receiver of events (BasilHost::raise). Never throws: errors
// of handlers end the event silently; the end statement inside a handler
// ends the process at once. Returns 1 while an error is parked (see below).
int RaiseEvent(BasilHandle handle, int kind, BasilEvent* event) noexcept;

// The run that events belong to (the process's one run, or a test's).
void SetEventRuntime(Runtime* rt);

// The event frame: the parameter frame of the depth the event arrives at.
// Arguments go into slots 0, 1, ... in the order written.
class EventArgs {
 public:
  explicit EventArgs(Runtime& rt);
  EventArgs& Num(double v);
  EventArgs& Text(Str v);
  EventArgs& Ref(uint8_t cls, int32_t index);
  int Next() const { return next_; }
  int64_t Frame() const { return frame_; }

 private:
  Runtime& rt_;
  int64_t frame_;
  int next_ = 0;
};

// Runs `object`'s handler for `slot` with the arguments already written and
// the sender after them. Returns false when the slot holds no handler. An
// error inside the handler ends it: the read position, the call depth and
// the control stores are put back as they were when the event arrived.
bool Fire(Runtime& rt, Object& object, EventSlot slot, EventArgs& args);
// The same for a handler position held outside an object (the hint).
bool FireAt(Runtime& rt, int32_t handler, EventArgs& args);

// Runs `object`'s handler for `slot` with the sender as its only argument
// (the notify events: click, change, moved ...).
void FireNotify(Runtime& rt, Object& object, EventSlot slot);

// The handler's common tail: push the read position, enter the frame, run
// the handler's statements, put the read position back.
void RunHandler(Runtime& rt, int32_t handler);

// The shift code handlers receive: 256 Shift, 16 Alt, 1 Ctrl.
int32_t ShiftCode(int32_t bits);

// The events every class reports the same way (clicks, mouse, keys, show,
// paint, timer, popup ...). Classes with their own rules handle theirs
// first and hand the rest here.
void DispatchStandard(Runtime& rt, Object& object, int kind, BasilEvent& event);

// A parked error: one raised where it must not cross the window layer but
// must not be swallowed either (the window hook). Every call that pumps
// the layer rethrows it once the layer has returned.
void ParkError(std::exception_ptr error);
bool ErrorParked();
void RethrowParkedError();

}  // namespace basil
