/*
 * Gives each object a window handle and a canvas handle, and routes platform-style messages to it.
 * A handle comes from the object's position in the run state's window list. That list only grows,
 * so a handle stays the object's for the run. Every message, sent or posted, goes through Deliver:
 * a quit only sets the quit request; otherwise a hooked form's hook may take it, then a procedure
 * the program set, and only then the default procedure. Sent messages arrive at once, while posted
 * ones wait in the run state's queue until DeliverPostedMessages drains it.
 */
#include "objects/window_messages.h"

#include <deque>
#include <vector>

#include "engine/rawmem.h"
#include "events/dispatch.h"
#include "events/pump.h"
#include "objects/classes.h"
#include "objects/control_messages.h"
#include "objects/forms.h"
#include "objects/layer.h"
#include "objects/registry.h"
#include "objects/window_hook.h"

namespace basil {
namespace {

constexpr int32_t kFirstWindow = 0x00010000;
constexpr int32_t kFirstCanvas = 0x00050000;

using Message = PostedMessage;

}  // namespace

// What a window does with a message no hook took: close, set its text, and
// the system commands of its window menu.
int32_t DefaultWindowProc(Runtime& rt, Object& o, int32_t message, int32_t wparam, int32_t lparam) {
  // A message the control code handles ends here with its result, so the form cases below only see
  // the rest.
  if (int32_t result = 0; ControlMessage(rt, o, message, wparam, lparam, &result)) return result;
  // A window moved by the mouse follows it until the button is released.
  if (message == kWmSysCommand && (wparam & 0xFFF0) == 0xF010 && o.handle) {
    Layer(rt).controls.invoke(o.handle, BASIL_ACT_DRAG_MOVE, nullptr, 0, {});
    return 0;
  }
  if (o.cls != kForm) return 0;
  Form& form = static_cast<Form&>(o);
  switch (message) {
    case kWmClose: CloseForm(rt, form); return 0;
    case kWmSysCommand:
      switch (wparam & 0xFFF0) {
        case 0xF020: SetWindowState(rt, form, 1); return 0;  // minimize
        case 0xF030: SetWindowState(rt, form, 2); return 0;  // maximize
        case 0xF120: SetWindowState(rt, form, 0); return 0;  // restore
        case 0xF060: CloseForm(rt, form); return 0;          // close
        default: return 0;  // sizing by the mouse: nothing to drag
      }
    default: return 0;
  }
}

namespace {

int32_t Deliver(Runtime& rt, const Message& m) {
  if (m.message == kWmQuit) {
    SetQuitRequested(rt, m.wparam);
    return 0;
  }
  Object* o = ObjectOfWindow(rt, m.window);
  if (!o) return 0;
  // The hook returns true only while the runtime is closing; neither procedure sees the message
  // then.
  if (o->cls == kForm && IsHooked(static_cast<Form&>(*o)) &&
      RunWindowHook(rt, static_cast<Form&>(*o), m.window, m.message, m.wparam, m.lparam))
    return 0;
  if (int32_t result = 0; RunProgramProcedure(rt, *o, m.window, m.message, m.wparam, m.lparam, &result))
    return result;
  return DefaultWindowProc(rt, *o, m.message, m.wparam, m.lparam);
}

}  // namespace

// Example: the third object asked for gets index 2 and handle 0x00010000 + 2 * 4 = 0x00010008;
// asking again finds it and returns the same number.
int32_t WindowHandleOf(Runtime& rt, Object& object) {
  auto& handles = RunState(rt).windows;
  for (size_t i = 0; i < handles.size(); ++i)
    if (handles[i] == &object) return kFirstWindow + static_cast<int32_t>(i) * 4;
  handles.push_back(&object);
  return kFirstWindow + static_cast<int32_t>(handles.size() - 1) * 4;
}

int32_t CanvasHandleOf(Runtime& rt, Object& object) {
  // The canvas handle keeps the window handle's offset, so 0x00010008 becomes 0x00050008.
  return WindowHandleOf(rt, object) - kFirstWindow + kFirstCanvas;
}

Object* ObjectOfWindow(Runtime& rt, int32_t window) {
  const int64_t i = int64_t{window} - kFirstWindow;
  auto& handles = RunState(rt).windows;
  if (i < 0 || i % 4 || i / 4 >= static_cast<int64_t>(handles.size())) return nullptr;
  return handles[static_cast<size_t>(i / 4)];
}

Object* ObjectOfCanvas(Runtime& rt, int32_t canvas) {
  // Canvas handles are accepted only below 0x00050000 + 0x00040000, the span between the two
  // bases.
  if (canvas < kFirstCanvas || canvas >= kFirstCanvas + (kFirstCanvas - kFirstWindow)) return nullptr;
  return ObjectOfWindow(rt, canvas - kFirstCanvas + kFirstWindow);
}

int32_t SendWindowMessage(Runtime& rt, int32_t window, int32_t message, int32_t wparam, int32_t lparam) {
  if (window == 0 && message != kWmQuit) return 0;
  const int32_t result = Deliver(rt, Message{window, message, wparam, lparam});
  RethrowParkedError();  // an error of the window hook's handler
  return result;
}

void PostWindowMessage(Runtime& rt, int32_t window, int32_t message, int32_t wparam, int32_t lparam) {
  // A post to a window no object owns is dropped without an error; window 0 is allowed because the
  // quit message uses it.
  if (window != 0 && !ObjectOfWindow(rt, window)) return;
  RunState(rt).posted.push_back(Message{window, message, wparam, lparam});
  if (const BasilGui* gui = OpenLayer()) gui->loop.wake();
}

void DropWindowMessage(Runtime& rt, int32_t window, int32_t message) {
  auto& q = RunState(rt).posted;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (it->message != message || (window != 0 && it->window != window)) continue;
    const Message dropped = *it;
    q.erase(it);
    // A dropped quit message is posted again with the same code at the end of the queue, so it is
    // deferred, not lost.
    if (message == kWmQuit) PostWindowMessage(rt, 0, kWmQuit, dropped.wparam, 0);
    return;
  }
}

bool DeliverPostedMessages(Runtime& rt) {
  auto& q = RunState(rt).posted;
  // Only the messages queued at this moment are delivered; any that handlers post during the loop
  // wait for the next call.
  size_t n = q.size();
  if (n == 0) return false;
  while (n-- > 0 && !q.empty()) {
    const Message m = q.front();
    q.pop_front();
    Deliver(rt, m);
    RethrowParkedError();
  }
  return true;
}

}  // namespace basil
