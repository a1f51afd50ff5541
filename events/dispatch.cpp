#include "events/dispatch.h"

#include <unistd.h>

#include <cstdio>
#include <new>

#include "engine/error.h"
#include "engine/startup.h"
#include "interp/calls.h"
#include "objects/dialog_keys.h"
#include "objects/object.h"
#include "objects/registry.h"
#include "platform/key_state.h"

namespace basil {
namespace {

std::exception_ptr gParked;
Runtime* gEventRuntime = nullptr;

// The end statement inside a handler: the layer's frames are on the stack,
// so the process ends here instead of unwinding through them.
[[noreturn]] void ExitNow(int status) {
  RunExitHooks();
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace

EventArgs::EventArgs(Runtime& rt) : rt_(rt), frame_(rt.depth) { GrowFrames(rt); }

EventArgs& EventArgs::Num(double v) {
  rt_.NumSlot(frame_, next_++) = v;
  return *this;
}

EventArgs& EventArgs::Text(Str v) {
  rt_.StrSlot(frame_, next_++) = std::move(v);
  return *this;
}

EventArgs& EventArgs::Ref(uint8_t cls, int32_t index) {
  rt_.SetTypeSlot(frame_, next_++, cls, static_cast<int16_t>(index));
  return *this;
}

void SetEventRuntime(Runtime* rt) { gEventRuntime = rt; }

void RunHandler(Runtime& rt, int32_t handler) { RunRoutine(rt, handler); }

bool FireAt(Runtime& rt, int32_t handler, EventArgs& args) {
  if (handler == 0) return false;
  const int32_t pos = rt.pos, depth = rt.depth, branchTop = rt.branchTop;
  const size_t returns = rt.returnStack.size();
  const int64_t loopPos = rt.loopPos;
  const uint8_t selector = rt.selectorLevel;
  try {
    RunHandler(rt, handler);
  } catch (const RunError&) {
    if (rt.stepBudget < 0) throw;  // the run itself is over, not just the event
  } catch (const std::bad_alloc&) {
  }
  // After an error the nested loops were left half-way: put the stores
  // back where the event found them so the interrupted statement goes on.
  rt.pos = pos;
  rt.depth = depth;
  rt.returnStack.resize(returns);
  rt.branchTop = branchTop;
  rt.loopPos = loopPos;
  rt.selectorLevel = selector;
  return true;
}

bool Fire(Runtime& rt, Object& object, EventSlot slot, EventArgs& args) {
  const int32_t handler = object.handlers[slot];
  if (handler == 0) return false;
  args.Ref(object.cls, object.index);
  return FireAt(rt, handler, args);
}

void FireNotify(Runtime& rt, Object& o, EventSlot slot) {
  if (!o.handlers[slot]) return;
  EventArgs a(rt);
  Fire(rt, o, slot, a);
}

int32_t ShiftCode(int32_t bits) {
  return (bits & BASIL_SHIFT ? 256 : 0) + (bits & BASIL_ALT ? 16 : 0) + (bits & BASIL_CTRL ? 1 : 0);
}

namespace {

void Plain(Runtime& rt, Object& o, EventSlot slot) { FireNotify(rt, o, slot); }

void Mouse(Runtime& rt, Object& o, EventSlot slot, const BasilEvent& e) {
  EventArgs a(rt);
  a.Num(e.button).Num(e.x).Num(e.y).Num(ShiftCode(e.shift));
  Fire(rt, o, slot, a);
}

void Key(Runtime& rt, Object& o, EventSlot slot, const BasilEvent& e) {
  if (!o.handlers[slot]) return;
  EventArgs a(rt);
  if (slot == kOnKeyPress) a.Num(e.key & 0xFF);
  else a.Num(e.key & 0xFFFF).Num(ShiftCode(e.shift));
  Fire(rt, o, slot, a);
}

}  // namespace

void DispatchStandard(Runtime& rt, Object& o, int kind, BasilEvent& e) {
  switch (kind) {
    case BASIL_EV_CLICK: Plain(rt, o, kOnClick); return;
    case BASIL_EV_DBLCLICK: Plain(rt, o, kOnDblClick); return;
    case BASIL_EV_SHOW: Plain(rt, o, kOnShow); return;
    case BASIL_EV_PAINT: Plain(rt, o, kOnPaint); return;
    case BASIL_EV_TIMER: Plain(rt, o, kOnTimer); return;
    case BASIL_EV_POPUP: Plain(rt, o, kOnPopup); return;
    case BASIL_EV_APPLY: Plain(rt, o, kOnApply); return;
    case BASIL_EV_CHANGE: Plain(rt, o, kOnChange); return;
    case BASIL_EV_CONTEXT_POPUP: o.ContextPopup(rt, e.x, e.y); return;
    case BASIL_EV_MOVE: o.Moved(e.x, e.y); return;
    case BASIL_EV_MOUSE_DOWN:
      if (o.handlers[kOnMouseDown] && !rt.mouseBusy) Mouse(rt, o, kOnMouseDown, e);
      return;
    case BASIL_EV_MOUSE_UP:
      rt.lastMouseX = e.x, rt.lastMouseY = e.y;
      if (o.handlers[kOnMouseUp]) Mouse(rt, o, kOnMouseUp, e);
      return;
    case BASIL_EV_MOUSE_MOVE: {
      rt.lastMouseX = e.x, rt.lastMouseY = e.y;
      if (!o.handlers[kOnMouseMove] || rt.mouseBusy) return;
      rt.mouseBusy = true;
      EventArgs a(rt);
      a.Num(e.x).Num(e.y).Num(ShiftCode(e.shift));
      Fire(rt, o, kOnMouseMove, a);
      rt.mouseBusy = false;
      return;
    }
    case BASIL_EV_KEY_DOWN:
      // Enter and Esc the control keeps press the form's default or
      // cancel button; the layer then does nothing more with the key.
      Key(rt, o, kOnKeyDown, e);
      if (PressDialogKey(rt, o, e.key & 0xFFFF, e.shift)) e.answer = 1;
      return;
    case BASIL_EV_KEY_UP: Key(rt, o, kOnKeyUp, e); return;
    case BASIL_EV_KEY_PRESS: Key(rt, o, kOnKeyPress, e); return;
    case BASIL_EV_HINT: {
      // The application's hint event: its one handler gets the long part
      // of the hint under the mouse, which the layer reports.
      const int32_t handler = RunState(rt).hintHandler;
      if (handler < 1) return;
      EventArgs a(rt);
      a.Text(Str(e.text.data ? e.text.data : "", e.text.size));
      FireAt(rt, handler, a);
      return;
    }
    default: return;
  }
}

// Keys and buttons as the layer reports them, for the key-state questions
// programs ask the system (platform/key_state.h). Mouse events give the
// modifiers and buttons held after them.
static void NoteInput(int kind, const BasilEvent& e) {
  switch (kind) {
    case BASIL_EV_KEY_DOWN: NoteKey(e.key, true); break;
    case BASIL_EV_KEY_UP: NoteKey(e.key, false); break;
    case BASIL_EV_MOUSE_DOWN: case BASIL_EV_MOUSE_UP: case BASIL_EV_MOUSE_MOVE: NoteShiftState(e.shift); break;
    default: break;
  }
}

int RaiseEvent(BasilHandle handle, int kind, BasilEvent* event) noexcept {
  Runtime& rt = gEventRuntime ? *gEventRuntime : TheRuntime();
  NoteInput(kind, *event);
  try {
    if (Object* o = ObjectOfHandle(rt, handle)) o->OnLayerEvent(rt, kind, *event);
  } catch (const ProgramExit& e) {
    ExitNow(e.status);
  } catch (...) {
    // An event whose sender cannot be identified ends silently; a run
    // that used up its step budget ends as soon as the layer returns.
    if (rt.stepBudget < 0) ParkError(std::current_exception());
  }
  return gParked ? 1 : 0;
}

void ParkError(std::exception_ptr error) {
  if (!gParked) gParked = error;
}

bool ErrorParked() { return static_cast<bool>(gParked); }

void RethrowParkedError() {
  if (!gParked) return;
  std::exception_ptr e = gParked;
  gParked = nullptr;
  std::rethrow_exception(e);
}

}  // namespace basil
