// The keyboard and mouse buttons as the window layer last reported them,
// by virtual-key code: what GetKeyState and GetAsyncKeyState answer.
// Every key and mouse event the layer delivers feeds it; nothing else
// changes it, so a program that never had a window sees every key up.
#pragma once
#include <cstdint>

namespace basil {

// A key went down (true) or up. Shift, Ctrl and Alt are noted under their
// left-or-right codes too (0xA0-0xA5 map to 0x10-0x12 and back).
void NoteKey(int32_t key, bool down);
// The modifier keys and buttons held, as an event's shift state gives them
// (the layer's BASIL_SHIFT, BASIL_ALT, BASIL_CTRL, BASIL_LEFT ... bits).
void NoteShiftState(int32_t shift);

// GetKeyState: bit 15 (the value negative) while the key is down, bit 0
// toggled by every press (the lock keys' state).
int32_t KeyState(int32_t key);
// GetAsyncKeyState: bit 15 while down, bit 0 when the key was pressed since
// the last such question about it.
int32_t AsyncKeyState(int32_t key);

}  // namespace basil
