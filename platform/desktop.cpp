/*
 * Reports a fixed headless desktop: constant screen size and a pointer at 0, 0. The application
 * cursor number and the registered cursor handles live together in one process-wide object that is
 * created on first use.
 */
#include "platform/desktop.h"

#include <map>

namespace basil {
namespace {

struct Desktop {
  int16_t cursor = 0;
  std::map<int32_t, int32_t> cursorHandles;
};

Desktop& TheDesktop() {
  // The object is never destroyed, so it is still there for calls made at any later point.
  static auto* desktop = new Desktop;
  return *desktop;
}

}  // namespace

int ScreenWidth() { return kHeadlessScreenWidth; }
int ScreenHeight() { return kHeadlessScreenHeight; }
int MousePointerX() { return 0; }
int MousePointerY() { return 0; }

int16_t ApplicationCursor() { return TheDesktop().cursor; }
void SetApplicationCursor(int16_t number) { TheDesktop().cursor = number; }

int32_t CursorHandle(int32_t number) {
  auto& handles = TheDesktop().cursorHandles;
  auto it = handles.find(number);
  // An unregistered number reads as 0.
  return it == handles.end() ? 0 : it->second;
}

// Registering a number again replaces its handle.
void SetCursorHandle(int32_t number, int32_t handle) { TheDesktop().cursorHandles[number] = handle; }

}  // namespace basil
