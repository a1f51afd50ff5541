// Qt keys <-> the Windows virtual-key codes that programs test in their key
// events. Our own table: offscreen and synthetic key events carry no native
// codes, and X11's native codes are key syms, not virtual keys.
#pragma once
#include <QString>
#include <Qt>
#include <cstdint>

namespace basil::qtl {

// The virtual key of a Qt key (the keypad modifier picks the numeric pad's
// codes); 0 for keys without one.
int32_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The Qt key a virtual key comes from, with the keypad modifier for the
// numeric pad's codes; false for codes without a Qt key.
bool QtKeyOf(int32_t vk, int* qtKey, Qt::KeyboardModifiers* extra);

// The text a key produces when the caller gives none: letters (upper case
// with shift), digits, space, and the control characters of Enter, Escape,
// Backspace, Tab and Ctrl+letter, as a keyboard would.
QString DefaultKeyText(int32_t vk, int32_t shift);

}  // namespace basil::qtl
