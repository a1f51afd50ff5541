/*
 * Keeps a down, toggled and pressed-since-asked flag for each virtual-key code in one
 * function-local table. NoteKey and NoteShiftState change it; KeyState and AsyncKeyState read it.
 */
#include "platform/key_state.h"

#include <array>

#include "platform/gui_abi.h"

namespace basil {
namespace {

constexpr int32_t kShift = 0x10, kControl = 0x11, kMenu = 0x12, kLButton = 0x01, kRButton = 0x02, kMButton = 0x04;
constexpr int32_t kLeftShift = 0xA0;  // LSHIFT, RSHIFT, LCONTROL, RCONTROL, LMENU, RMENU

struct Key {
  bool down = false;
  bool toggled = false;
  bool pressedSinceAsked = false;
};

std::array<Key, 256>& Keys() {
  static std::array<Key, 256> keys;
  return keys;
}

void Set(int32_t key, bool down) {
  Key& k = Keys()[static_cast<size_t>(key)];
  // Only an up-to-down change toggles, so repeated down reports of a held key leave bit 0 alone.
  if (down && !k.down) {
    k.toggled = !k.toggled;
    k.pressedSinceAsked = true;
  }
  k.down = down;
}

int32_t Answer(const Key& k, bool lowBit) {
  // 0xFFFF8000 sets bit 15 and every bit above, so a held key reads as negative.
  return (k.down ? static_cast<int32_t>(0xFFFF8000u) : 0) | (lowBit ? 1 : 0);
}

}  // namespace

void NoteKey(int32_t key, bool down) {
  if (key <= 0 || key > 255) return;
  Set(key, down);
  // The generic modifier code and its left/right forms move together.
  if (key == kShift || key == kControl || key == kMenu) {
    // 0x10, 0x11 and 0x12 map to their left forms 0xA0, 0xA2 and 0xA4.
    Set(kLeftShift + (key - kShift) * 2, down);
  } else if (key >= kLeftShift && key <= kLeftShift + 5) {
    // For 0xA3 the generic code is 0x10 + 3/2 = 0x11 and its partner is 0xA2; the generic key
    // stays down while either side is.
    const int32_t generic = kShift + (key - kLeftShift) / 2;
    const int32_t other = key ^ 1;
    Set(generic, down || Keys()[static_cast<size_t>(other)].down);
  }
}

void NoteShiftState(int32_t shift) {
  const auto follow = [](int32_t key, bool down) {
    // Keys already in the reported state are skipped, so the same shift state arriving with every
    // event adds no presses or toggles.
    if (Keys()[static_cast<size_t>(key)].down != down) NoteKey(key, down);
  };
  follow(kShift, shift & BASIL_SHIFT);
  follow(kControl, shift & BASIL_CTRL);
  follow(kMenu, shift & BASIL_ALT);
  follow(kLButton, shift & BASIL_LEFT);
  follow(kRButton, shift & BASIL_RIGHT);
  follow(kMButton, shift & BASIL_MIDDLE);
}

int32_t KeyState(int32_t key) {
  if (key <= 0 || key > 255) return 0;
  const Key& k = Keys()[static_cast<size_t>(key)];
  return Answer(k, k.toggled);
}

int32_t AsyncKeyState(int32_t key) {
  if (key <= 0 || key > 255) return 0;
  Key& k = Keys()[static_cast<size_t>(key)];
  const int32_t answer = Answer(k, k.pressedSinceAsked);
  // Reading clears the flag, so bit 0 reports each press once.
  k.pressedSinceAsked = false;
  return answer;
}

}  // namespace basil
