#include "objects/window_hook.h"

#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "events/dispatch.h"
#include "external/callbacks.h"
#include "platform/native_call.h"
#include "objects/forms.h"
#include "objects/window_messages.h"

namespace basil {
namespace {

// Platform message numbers and the mouse-key bits of wParam.
constexpr int32_t kWmSize = 0x05, kWmMove = 0x03, kWmPaint = 0x0F, kWmKeyDown = 0x100, kWmKeyUp = 0x101,
                  kWmChar = 0x102, kWmMouseMove = 0x200, kWmLButtonDown = 0x201, kWmLButtonDblClk = 0x203,
                  kWmRButtonDown = 0x204, kWmMButtonDown = 0x207;
constexpr int32_t kMkLButton = 1, kMkRButton = 2, kMkShift = 4, kMkControl = 8, kMkMButton = 0x10;

int32_t PackPoint(int32_t x, int32_t y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

int32_t MouseKeys(const BasilEvent& e) {
  return (e.shift & BASIL_LEFT ? kMkLButton : 0) | (e.shift & BASIL_RIGHT ? kMkRButton : 0) |
         (e.shift & BASIL_MIDDLE ? kMkMButton : 0) | (e.shift & BASIL_SHIFT ? kMkShift : 0) |
         (e.shift & BASIL_CTRL ? kMkControl : 0);
}

// The button messages come in threes: down, up, double click.
int32_t ButtonMessage(int32_t button, int offset) {
  const int32_t first = button == 1 ? kWmRButtonDown : button == 2 ? kWmMButtonDown : kWmLButtonDown;
  return first + offset;
}

// The hooked forms. Objects live until the process ends, so their
// addresses name them for the whole run.
std::unordered_set<const Form*>& Hooked() {
  static std::unordered_set<const Form*> forms;
  return forms;
}

// The procedures programs set, by window.
std::unordered_map<const Object*, int32_t>& Procedures() {
  static std::unordered_map<const Object*, int32_t> procedures;
  return procedures;
}

// Set while a message made from a layer event runs through a program's
// procedure: the form handles the event itself afterwards, so passing the
// message on to the default procedure must not handle it twice.
bool gLayerMessage = false;

// Every procedure is the arity-4 entry point, whose call runs the handlers
// registered with that arity.
int32_t RunEntry(Runtime& rt, int32_t window, int32_t message, int32_t wparam, int32_t lparam) {
  const int32_t args[4] = {window, message, wparam, lparam};
  return RunCallbacks(rt, 4, args);
}

}  // namespace

int32_t SetWindowProcedure(Object& window, int32_t procedure) {
  if (procedure != kDefaultProcedure && CallbackArityAt(static_cast<uint32_t>(procedure)) != 4) return 0;
  const int32_t previous = WindowProcedure(window);
  if (procedure == kDefaultProcedure) Procedures().erase(&window);
  else Procedures()[&window] = procedure;
  return previous;
}

int32_t WindowProcedure(const Object& window) {
  auto it = Procedures().find(&window);
  return it == Procedures().end() ? kDefaultProcedure : it->second;
}

int32_t CallWindowProcedure(Runtime& rt, int32_t procedure, int32_t window, int32_t message, int32_t wparam,
                            int32_t lparam) {
  if (procedure == kDefaultProcedure) {
    Object* o = ObjectOfWindow(rt, window);
    return o && !gLayerMessage ? DefaultWindowProc(rt, *o, message, wparam, lparam) : 0;
  }
  if (CallbackArityAt(static_cast<uint32_t>(procedure)) != 4) return 0;
  return RunEntry(rt, window, message, wparam, lparam);
}

bool RunProgramProcedure(Runtime& rt, Object& window, int32_t handle, int32_t message, int32_t wparam,
                         int32_t lparam, int32_t* result) {
  if (Procedures().empty()) return false;
  auto it = Procedures().find(&window);
  if (it == Procedures().end()) return false;
  const int32_t answer = RunEntry(rt, handle, message, wparam, lparam);
  if (result) *result = answer;
  return true;
}

bool WantsLayerMessages(const Form& form) { return IsHooked(form) || Procedures().count(&form) > 0; }

void HookForm(Form& form) { Hooked().insert(&form); }
bool IsHooked(const Form& form) { return !Hooked().empty() && Hooked().count(&form) > 0; }

bool RunWindowHook(Runtime& rt, Form& form, int32_t window, int32_t message, int32_t wparam, int32_t lparam) {
  if (rt.closing) return true;
  const int32_t handler = form.handlers[kOnWindowMessage];
  if (handler > 0) {
    const int32_t pos = rt.pos, depth = rt.depth, branchTop = rt.branchTop;
    const size_t returns = rt.returnStack.size();
    const int64_t loopPos = rt.loopPos;
    const uint8_t selector = rt.selectorLevel;
    try {
      EventArgs frame(rt);
      frame.Num(window).Num(message).Num(wparam).Num(lparam);
      RunHandler(rt, handler);
    } catch (...) {
      // Put the stores back as the message found them; the error itself
      // reaches the interpreter when the layer has returned.
      rt.pos = pos;
      rt.depth = depth;
      rt.returnStack.resize(returns);
      rt.branchTop = branchTop;
      rt.loopPos = loopPos;
      rt.selectorLevel = selector;
      ParkError(std::current_exception());
    }
  }
  // The minimize rule applies only when the run-time's console flag is
  // clear; this engine always reports it set (function 53), so a minimize
  // command goes on to the form like every other message.
  return false;
}

void HookLayerEvent(Runtime& rt, Form& form, int kind, const BasilEvent& e) {
  int32_t message = 0, wparam = 0, lparam = 0;
  switch (kind) {
    case BASIL_EV_MOUSE_DOWN:
      message = ButtonMessage(e.button, e.shift & BASIL_DOUBLE ? kWmLButtonDblClk - kWmLButtonDown : 0);
      wparam = MouseKeys(e);
      lparam = PackPoint(e.x, e.y);
      break;
    case BASIL_EV_MOUSE_UP:
      message = ButtonMessage(e.button, 1);
      wparam = MouseKeys(e);
      lparam = PackPoint(e.x, e.y);
      break;
    case BASIL_EV_MOUSE_MOVE:
      message = kWmMouseMove;
      wparam = MouseKeys(e);
      lparam = PackPoint(e.x, e.y);
      break;
    case BASIL_EV_KEY_DOWN: message = kWmKeyDown, wparam = e.key, lparam = 1; break;
    case BASIL_EV_KEY_UP: message = kWmKeyUp, wparam = e.key, lparam = static_cast<int32_t>(0xC0000001u); break;
    case BASIL_EV_KEY_PRESS: message = kWmChar, wparam = e.key & 0xFF, lparam = 1; break;
    case BASIL_EV_PAINT: message = kWmPaint; break;
    case BASIL_EV_RESIZE: message = kWmSize, lparam = PackPoint(e.w, e.h); break;
    case BASIL_EV_MOVE: message = kWmMove, lparam = PackPoint(e.x, e.y); break;
    case BASIL_EV_CLOSE: message = kWmClose; break;
    default: return;
  }
  const int32_t window = WindowHandleOf(rt, form);
  if (IsHooked(form) && RunWindowHook(rt, form, window, message, wparam, lparam)) return;
  gLayerMessage = true;
  struct Reset {
    ~Reset() { gLayerMessage = false; }
  } reset;
  RunProgramProcedure(rt, form, window, message, wparam, lparam);
}

}  // namespace basil
