// Menu shortcuts as the class library writes them: a key name with
// modifier prefixes ("Ctrl+S", "Shift+Ctrl+F5", "Alt+BkSp") and the number
// they stand for: the virtual-key code plus 0x2000 for Shift, 0x4000 for
// Ctrl and 0x8000 for Alt.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace basil {

// 0 for a text that names no key.
int32_t TextToShortCut(std::string_view text);
// "" for 0.
std::string ShortCutToText(int32_t shortcut);
// The same shortcut in the window layer's key names ("Ctrl+Backspace",
// "Shift+PgDown", "Return").
std::string ShortCutToLayerText(int32_t shortcut);

}  // namespace basil
