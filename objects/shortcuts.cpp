/*
 * Converts between shortcut text such as "Ctrl+Shift+F5" and shortcut codes, which hold a key code
 * in the low byte and the Shift, Ctrl and Alt bits above it, and renames key names for the layer.
 * TextToShortCut strips modifier prefixes and then resolves the rest through KeyOf. ShortCutToText
 * builds text from the same kCaps table, and ShortCutToLayerText rewrites that text.
 */
#include "objects/shortcuts.h"

#include <cctype>

namespace basil {
namespace {

constexpr int32_t kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

struct KeyCap {
  int32_t vk;
  const char* name;
};

// The names the class library gives keys that are not a letter, a digit
// or a function key.
constexpr KeyCap kCaps[] = {
    {0x08, "BkSp"}, {0x09, "Tab"},  {0x0D, "Enter"}, {0x1B, "Esc"},   {0x20, "Space"},
    {0x21, "PgUp"}, {0x22, "PgDn"}, {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},
    {0x26, "Up"},   {0x27, "Right"}, {0x28, "Down"}, {0x2D, "Ins"},   {0x2E, "Del"},
};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Single letters and digits map to their uppercase character code, F1 to F24 to 0x70 to 0x87, and
// other names through kCaps regardless of case; anything else gives 0.
int32_t KeyOf(std::string_view name) {
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (std::isalnum(c)) return c;
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
      n = n * 10 + (name[i] - '0');
    }
    return n >= 1 && n <= 24 ? 0x6F + n : 0;
  }
  for (const KeyCap& k : kCaps)
    if (SameText(name, k.name)) return k.vk;
  return 0;
}

}  // namespace

int32_t TextToShortCut(std::string_view text) {
  int32_t modifiers = 0;
  for (;;) {
    // Prefixes may repeat and come in any order, but each must be followed by at least one
    // character, so "Ctrl+" alone stays as the key name and gives 0. "ctrl+shift+a" gives 0x41 |
    // 0x4000 | 0x2000 = 0x6041.
    if (text.size() > 6 && SameText(text.substr(0, 6), "Shift+")) modifiers |= kShift, text.remove_prefix(6);
    else if (text.size() > 5 && SameText(text.substr(0, 5), "Ctrl+")) modifiers |= kCtrl, text.remove_prefix(5);
    else if (text.size() > 4 && SameText(text.substr(0, 4), "Alt+")) modifiers |= kAlt, text.remove_prefix(4);
    else break;
  }
  const int32_t key = KeyOf(text);
  return key ? key | modifiers : 0;
}

std::string ShortCutToLayerText(int32_t shortcut) {
  std::string text = ShortCutToText(shortcut);
  const size_t plus = text.rfind('+');
  // Only the key name after the last '+' is renamed: "Ctrl+Del" becomes "Ctrl+Delete".
  const size_t at = plus == std::string::npos ? 0 : plus + 1;
  static const std::pair<const char*, const char*> kLayerNames[] = {
      {"BkSp", "Backspace"}, {"PgDn", "PgDown"}, {"Enter", "Return"}, {"Ins", "Insert"}, {"Del", "Delete"}};
  for (auto [ours, theirs] : kLayerNames)
    if (text.compare(at, std::string::npos, ours) == 0) return text.substr(0, at) + theirs;
  return text;
}

std::string ShortCutToText(int32_t shortcut) {
  const int32_t vk = shortcut & 0xFF;
  std::string name;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) name = std::string(1, static_cast<char>(vk));
  else if (vk >= 0x70 && vk <= 0x87) name = "F" + std::to_string(vk - 0x6F);
  else
    for (const KeyCap& k : kCaps)
      if (k.vk == vk) name = k.name;
  // A code with no known key gives empty text whatever its modifier bits.
  if (name.empty()) return std::string();
  std::string text;
  if (shortcut & kShift) text += "Shift+";
  if (shortcut & kCtrl) text += "Ctrl+";
  if (shortcut & kAlt) text += "Alt+";
  return text + name;
}

}  // namespace basil
