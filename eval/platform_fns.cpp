// Built-in functions that ask the platform: mouse and screen, the cursor
// table, starting programs, environment variables and I/O ports.
#include <cstdlib>
#include <cstring>

#include "engine/convert.h"
#include "eval/evaluate.h"
#include "objects/layer.h"
#include "platform/desktop.h"
#include "platform/ports.h"
#include "platform/process.h"

namespace basil {
namespace {

// Environment values are read into a buffer of this many bytes, the last
// one for the terminating zero.
constexpr size_t kEnvironmentBuffer = 32000;

void LastMouseX(Runtime& rt, EvalStack& s) { s.PushNum(rt.lastMouseX); }
void LastMouseY(Runtime& rt, EvalStack& s) { s.PushNum(rt.lastMouseY); }

// The screen and the pointer: from the window layer once it runs (or when
// there is a display to ask), else the fixed headless desktop.
const BasilGui* Desktop(Runtime& rt) {
  if (const BasilGui* gui = OpenLayer()) return gui;
  return DisplayAvailable() && !rt.sandboxed ? &Layer(rt) : nullptr;
}

void Screen(Runtime& rt, EvalStack& s, bool height) {
  int32_t w = ScreenWidth(), h = ScreenHeight();
  if (const BasilGui* gui = Desktop(rt)) gui->desktop.screen_size(&w, &h);
  s.PushNum(height ? h : w);
}

void Pointer(Runtime& rt, EvalStack& s, bool y) {
  int32_t px = MousePointerX(), py = MousePointerY();
  if (const BasilGui* gui = Desktop(rt)) gui->desktop.mouse_pos(&px, &py);
  s.PushNum(y ? py : px);
}

void ScreenWidthFn(Runtime& rt, EvalStack& s) { Screen(rt, s, false); }
void ScreenHeightFn(Runtime& rt, EvalStack& s) { Screen(rt, s, true); }
void ScreenCursor(Runtime&, EvalStack& s) { s.PushNum(ApplicationCursor()); }
void MouseX(Runtime& rt, EvalStack& s) { Pointer(rt, s, false); }
void MouseY(Runtime& rt, EvalStack& s) { Pointer(rt, s, true); }

// 105: the cursor handle registered under number Trunc(n).
void CursorHandleFn(Runtime& rt, EvalStack& s) { s.PushNum(CursorHandle(TruncInt32(EvaluateNumber(rt)))); }

// 70: starts the command line without waiting; the child's process id, or
// 0 when it could not start. The show mode is read; there are no windows to
// apply it to.
void RunProgramFn(Runtime& rt, EvalStack& s) {
  Str command = EvaluateString(rt);
  RoundInt32(EvaluateNumber(rt));
  s.PushNum(rt.sandboxed ? 0 : StartCommand(command));
}

// 75: the variable's value, "" when it is not set.
void EnvironmentVariable(Runtime& rt, EvalStack& s) {
  Str name = EvaluateString(rt);
  const char* value = std::strlen(name.c_str()) == name.size() ? std::getenv(name.c_str()) : nullptr;
  if (!value) {
    s.PushStr(Str());
    return;
  }
  s.PushStr(Str(value, strnlen(value, kEnvironmentBuffer - 1)));
}

uint16_t PortNumber(Runtime& rt) { return static_cast<uint16_t>(RoundInt32(EvaluateNumber(rt))); }

[[noreturn]] void NoPort(uint16_t port) { Fail("Port I/O is not available (port 0x%04X)", port); }

// 97, 99: reads of the emulated speaker ports; any other port fails.
void PortInputWord(Runtime& rt, EvalStack& s) {
  uint16_t port = PortNumber(rt), value;
  if (!PortInWord(port, value)) NoPort(port);
  s.PushNum(value);
}

void PortInputByte(Runtime& rt, EvalStack& s) {
  uint16_t port = PortNumber(rt);
  uint8_t value;
  if (!PortInByte(port, value)) NoPort(port);
  s.PushNum(value);
}

}  // namespace

void RegisterPlatformBuiltins() {
  gBuiltins[20] = LastMouseX;
  gBuiltins[21] = LastMouseY;
  gBuiltins[38] = ScreenWidthFn;
  gBuiltins[39] = ScreenHeightFn;
  gBuiltins[40] = ScreenCursor;
  gBuiltins[70] = RunProgramFn;
  gBuiltins[75] = EnvironmentVariable;
  gBuiltins[97] = PortInputWord;
  gBuiltins[99] = PortInputByte;
  gBuiltins[105] = CursorHandleFn;
  gBuiltins[113] = MouseX;
  gBuiltins[114] = MouseY;
}

}  // namespace basil
