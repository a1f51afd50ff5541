// user32 functions that need no window of the program: screen metrics,
// system colours, the pointer, mouse capture and key states.
#include <cstdint>

#include "platform/colours.h"
#include "platform/desktop.h"
#include "platform/key_state.h"
#include "platform/shim_args.h"

namespace basil {
namespace {

using Args = std::span<ShimArg>;

const ShimArg& At(Args a, size_t i) {
  static const ShimArg none{};
  return i < a.size() ? a[i] : none;
}

// GetSystemMetrics(index): the screen, and the frame sizes of the class
// library's forms (caption 19, sizing frame 4, borders 1, scroll bars 16).
ShimResult SystemMetrics(Args a) {
  switch (At(a, 0).value) {
    case 0: case 16: case 78: return Int(ScreenWidth());   // screen, full-screen client, virtual screen
    case 1: case 17: case 79: return Int(ScreenHeight());
    case 2: case 3: case 20: case 21: return Int(16);      // scroll bar arrows and thumbs
    case 4: return Int(19);                                // caption
    case 5: case 6: return Int(1);                         // border
    case 7: case 8: return Int(3);                         // dialog frame
    case 11: case 12: return Int(32);                      // icon
    case 13: case 14: return Int(32);                      // cursor
    case 15: return Int(19);                               // menu bar
    case 32: case 33: return Int(4);                       // sizing frame
    case 43: return Int(3);                                // mouse buttons
    default: return Int(0);
  }
}

// GetSysColor(index): the system colour as 0x00BBGGRR.
ShimResult SysColor(Args a) {
  const int32_t index = At(a, 0).value;
  if (index < 0 || index > 30) return Int(0);
  return Int(ResolveColour(static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index))));
}

// GetCursorPos(point): the pointer in screen coordinates, two int32.
ShimResult CursorPos(Args a) {
  const int32_t point[2] = {MousePointerX(), MousePointerY()};
  ShimWrite(At(a, 0), point, sizeof point);
  return Int(1);
}

// The layer releases the mouse after every button release, so there is no
// capture left to release.
ShimResult ReleaseCapture(Args) { return Int(1); }

// GetKeyState(key) and GetAsyncKeyState(key): the keys and buttons the
// window layer reported last (negative while down).
ShimResult GetKeyState(Args a) { return Int(KeyState(At(a, 0).value)); }
ShimResult GetAsyncKeyState(Args a) { return Int(AsyncKeyState(At(a, 0).value)); }

const ShimEntry kUser[] = {
    {"user32", "GetSystemMetrics", SystemMetrics},
    {"user32", "GetSysColor", SysColor},
    {"user32", "GetCursorPos", CursorPos},
    {"user32", "ReleaseCapture", ReleaseCapture},
    {"user32", "GetKeyState", GetKeyState},
    {"user32", "GetAsyncKeyState", GetAsyncKeyState},
};

}  // namespace

std::span<const ShimEntry> UserShims() { return kUser; }

}  // namespace basil
