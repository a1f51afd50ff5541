// The desktop as programs see it: screen size, mouse pointer and the
// application's cursor table. Until the window layer runs, the engine works
// with no screen at all and these report a fixed headless desktop
// (docs/system.md): a 1024 x 768 screen, the pointer at 0, 0, cursor number
// 0 (the default arrow) and no cursor handles except those a program
// registers.
#pragma once
#include <cstdint>

namespace basil {

inline constexpr int kHeadlessScreenWidth = 1024;
inline constexpr int kHeadlessScreenHeight = 768;

int ScreenWidth();
int ScreenHeight();
// The mouse pointer in screen coordinates.
int MousePointerX();
int MousePointerY();

// The cursor set for the whole application (a signed 16-bit cursor number).
int16_t ApplicationCursor();
void SetApplicationCursor(int16_t number);
// The platform cursor handle registered under a number; 0 when none.
int32_t CursorHandle(int32_t number);
void SetCursorHandle(int32_t number, int32_t handle);

}  // namespace basil
