/*
 * Translates key codes between Qt's key numbers and virtual-key codes in both directions, and
 * works out the text a key types when the caller supplies none. Letters, digits, numeric-pad
 * digits and F1 to F24 are handled by arithmetic on ranges. Every other key is found by a linear
 * search of two tables: kPad, used only for keypad keys, and then kKeys. Each search is front to
 * back, so for any key the first matching pair decides the answer in both directions.
 */
#include "platform/qt/keys.h"

#include <iterator>

#include "platform/gui_abi.h"

namespace basil::qtl {
namespace {

// Virtual keys the programs name.
enum : int32_t {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
  VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SELECT = 0x29,
  VK_PRINT = 0x2A, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F,
  VK_LWIN = 0x5B, VK_APPS = 0x5D, VK_SLEEP = 0x5F, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70,
  VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_BROWSER_BACK = 0xA6, VK_BROWSER_FORWARD = 0xA7,
  VK_BROWSER_REFRESH = 0xA8, VK_BROWSER_STOP = 0xA9, VK_BROWSER_SEARCH = 0xAA,
  VK_BROWSER_FAVORITES = 0xAB, VK_BROWSER_HOME = 0xAC, VK_VOLUME_MUTE = 0xAD,
  VK_VOLUME_DOWN = 0xAE, VK_VOLUME_UP = 0xAF, VK_MEDIA_NEXT_TRACK = 0xB0,
  VK_MEDIA_PREV_TRACK = 0xB1, VK_MEDIA_STOP = 0xB2, VK_MEDIA_PLAY_PAUSE = 0xB3,
  VK_LAUNCH_MAIL = 0xB4, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0,
  VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
};

// One Qt key and its virtual key. A Qt key can appear in both tables, for example Key_Plus, and a
// virtual key can appear in several pairs.
struct KeyPair {
  int qt;
  int32_t vk;
};

// Keys of the numeric pad (with Qt's keypad modifier). Qt reports the pad's
// digits as digits and its other keys as the main keyboard's; a pad key with
// Num Lock off arrives as the navigation key it stands for.
constexpr KeyPair kPad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
};

// Everything else, except letters, digits and function keys (ranges). The
// first pair of a virtual key is the one simulated input uses. The shifted
// symbols of a US keyboard give the virtual key of their key cap.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_SysReq, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_LWIN + 1},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Sleep, VK_SLEEP},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Back, VK_BROWSER_BACK},
    {Qt::Key_Forward, VK_BROWSER_FORWARD},
    {Qt::Key_Refresh, VK_BROWSER_REFRESH},
    {Qt::Key_Stop, VK_BROWSER_STOP},
    {Qt::Key_Search, VK_BROWSER_SEARCH},
    {Qt::Key_Favorites, VK_BROWSER_FAVORITES},
    {Qt::Key_HomePage, VK_BROWSER_HOME},
    {Qt::Key_VolumeMute, VK_VOLUME_MUTE},
    {Qt::Key_VolumeDown, VK_VOLUME_DOWN},
    {Qt::Key_VolumeUp, VK_VOLUME_UP},
    {Qt::Key_MediaNext, VK_MEDIA_NEXT_TRACK},
    {Qt::Key_MediaPrevious, VK_MEDIA_PREV_TRACK},
    {Qt::Key_MediaStop, VK_MEDIA_STOP},
    {Qt::Key_MediaTogglePlayPause, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_MediaPlay, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_LaunchMail, VK_LAUNCH_MAIL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    // Keys of European layouts that sit where the US keyboard has its OEM keys.
    {Qt::Key_Adiaeresis, VK_OEM_7},
    {Qt::Key_Odiaeresis, VK_OEM_3},
    {Qt::Key_Udiaeresis, VK_OEM_1},
    {Qt::Key_ssharp, VK_OEM_4},
    {Qt::Key_section, VK_OEM_5},
    {Qt::Key_degree, VK_OEM_5},
    {Qt::Key_Dead_Circumflex, VK_OEM_5},
    {Qt::Key_Dead_Acute, VK_OEM_6},
    {Qt::Key_Dead_Grave, VK_OEM_6},
};

// Both directions rely on F1 onward being consecutive in Qt and in the virtual keys. For example,
// Qt::Key_F5 gives VK_F1 + 4 = 0x74, and any key past F24 falls through to the tables.
constexpr int kFunctionKeys = 24;  // F1 .. F24

}  // namespace

// The checks run in order. Qt's Key_A to Key_Z already equal 'A' to 'Z', so a letter comes back
// unchanged.
int32_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // 'A' .. 'Z'
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    // A pad digit gives its own code, for example Key_7 with the keypad modifier gives VK_NUMPAD0
    // + 7 = 0x67. The same digit on the main keyboard gives '7'.
    return modifiers & Qt::KeypadModifier ? VK_NUMPAD0 + (qtKey - Qt::Key_0) : qtKey;
  }
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) return VK_F1 + (qtKey - Qt::Key_F1);
  // The pad table is searched first, so that Key_Plus from the pad gives VK_ADD and not
  // VK_OEM_PLUS. Pad keys missing from kPad, such as Key_Home with Num Lock off, still reach kKeys
  // below.
  if (modifiers & Qt::KeypadModifier) {
    for (const KeyPair& k : kPad) {
      if (k.qt == qtKey) return k.vk;
    }
  }
  // The first match wins. For example, Key_Asterisk without the keypad modifier gives '8', the key
  // cap it is typed on.
  for (const KeyPair& k : kKeys) {
    if (k.qt == qtKey) return k.vk;
  }
  // 0 means the key has no virtual key. Callers have to test for it.
  return 0;
}

// *extra is cleared first, so every path that returns true leaves a defined modifier. On false,
// *qtKey is left untouched.
bool QtKeyOf(int32_t vk, int* qtKey, Qt::KeyboardModifiers* extra) {
  *extra = Qt::NoModifier;
  // The digit range comes before the tables, so the shifted-symbol pairs for '0' to '9' in kKeys
  // work only from Qt to virtual key.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    *qtKey = vk;
    return true;
  }
  // For example, 0x63 gives Key_3 with the keypad modifier.
  if (vk >= VK_NUMPAD0 && vk < VK_NUMPAD0 + 10) {
    *qtKey = Qt::Key_0 + (vk - VK_NUMPAD0);
    *extra = Qt::KeypadModifier;
    return true;
  }
  if (vk >= VK_F1 && vk < VK_F1 + kFunctionKeys) {
    *qtKey = Qt::Key_F1 + (vk - VK_F1);
    return true;
  }
  // VK_RETURN is skipped here, so Enter comes back as kKeys' first pair, Key_Return, with no
  // keypad modifier.
  for (const KeyPair& k : kPad) {
    if (k.vk == vk && vk != VK_RETURN) {
      *qtKey = k.qt;
      *extra = Qt::KeypadModifier;
      return true;
    }
  }
  // The first pair for each virtual key decides the answer. For example, VK_TAB gives Key_Tab and
  // never Key_Backtab, and VK_OEM_1 gives Key_Semicolon.
  for (const KeyPair& k : kKeys) {
    if (k.vk == vk) {
      *qtKey = k.qt;
      return true;
    }
  }
  return false;
}

// The Alt test comes first, so any key held with Alt yields no text.
QString DefaultKeyText(int32_t vk, int32_t shift) {
  const bool ctrl = shift & BASIL_CTRL;
  if (shift & BASIL_ALT) return {};
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+letter gives the control character at the letter's place in the alphabet. For example,
    // Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (ctrl) return QString(QChar(vk - 'A' + 1));
    return QString(QChar(shift & BASIL_SHIFT ? vk : vk - 'A' + 'a'));
  }
  // Past the letters, Ctrl with any key gives no text.
  if (ctrl) return {};
  // A shifted digit yields nothing, but a pad digit yields its digit whatever the shift.
  if (vk >= '0' && vk <= '9' && !(shift & BASIL_SHIFT)) return QString(QChar(vk));
  if (vk >= VK_NUMPAD0 && vk < VK_NUMPAD0 + 10) return QString(QChar('0' + vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return QStringLiteral(" ");
    case VK_RETURN: return QStringLiteral("\r");
    case VK_ESCAPE: return QStringLiteral("\x1b");
    case VK_BACK: return QStringLiteral("\b");
    case VK_TAB: return QStringLiteral("\t");
    default: return {};
  }
}

}  // namespace basil::qtl
