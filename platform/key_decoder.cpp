#include "platform/key_decoder.h"

#include <algorithm>
#include <optional>

#include "engine/error.h"
#include "platform/cp437.h"
#include "platform/termkey_lib.h"

namespace basil {
namespace {

// Keys of the US layout by the ASCII character they type: the scan code of
// the key and whether it needs Shift.
struct KeyPosition {
  uint16_t scan = 0;
  bool shift = false;
};

struct KeyRow {
  uint16_t first_scan;
  const char* plain;
  const char* shifted;
};

constexpr KeyRow kKeyRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {57, " ", ""},
};

KeyPosition PositionOf(char32_t ch) {
  for (const KeyRow& row : kKeyRows) {
    for (const char* p = row.plain; *p; ++p) {
      if (static_cast<char32_t>(*p) == ch) return {static_cast<uint16_t>(row.first_scan + (p - row.plain)), false};
    }
    for (const char* p = row.shifted; *p; ++p) {
      if (static_cast<char32_t>(*p) == ch) return {static_cast<uint16_t>(row.first_scan + (p - row.shifted)), true};
    }
  }
  return {};
}

// Named keys: the character they type, their scan code, and whether they are
// the enhanced keys of the PC keyboard (the separate arrow and editing block).
struct NamedKey {
  TermKeySym sym;
  uint8_t ch;
  uint16_t scan;
  bool enhanced;
};

constexpr NamedKey kNamedKeys[] = {
    {TERMKEY_SYM_BACKSPACE, 8, 14, false}, {TERMKEY_SYM_DEL, 8, 14, false},
    {TERMKEY_SYM_TAB, 9, 15, false},       {TERMKEY_SYM_ENTER, 13, 28, false},
    {TERMKEY_SYM_ESCAPE, 27, 1, false},    {TERMKEY_SYM_SPACE, ' ', 57, false},
    {TERMKEY_SYM_UP, 0, 72, true},         {TERMKEY_SYM_DOWN, 0, 80, true},
    {TERMKEY_SYM_LEFT, 0, 75, true},       {TERMKEY_SYM_RIGHT, 0, 77, true},
    {TERMKEY_SYM_HOME, 0, 71, true},       {TERMKEY_SYM_FIND, 0, 71, true},
    {TERMKEY_SYM_END, 0, 79, true},        {TERMKEY_SYM_SELECT, 0, 79, true},
    {TERMKEY_SYM_PAGEUP, 0, 73, true},     {TERMKEY_SYM_PAGEDOWN, 0, 81, true},
    {TERMKEY_SYM_INSERT, 0, 82, true},     {TERMKEY_SYM_DELETE, 0, 83, true},
    {TERMKEY_SYM_BEGIN, 0, 76, false},     {TERMKEY_SYM_KPENTER, 13, 28, true},
};

// Function keys F1-F12; F13-F24 are what many terminals send for Shift+F1-F12.
constexpr uint16_t kFunctionScans[12] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88};

uint16_t ModifierState(int mods) {
  uint16_t state = 0;
  if (mods & TERMKEY_KEYMOD_SHIFT) state |= kShiftDown;
  if (mods & TERMKEY_KEYMOD_ALT) state |= kLeftAlt;
  if (mods & TERMKEY_KEYMOD_CTRL) state |= kLeftCtrl;
  return state;
}

std::optional<KeyEvent> CharacterKey(char32_t cp, int mods) {
  KeyEvent key;
  key.state = ModifierState(mods);
  if (cp >= 0x80) {
    key.ch = UnicodeToCp437(cp);
    return key;
  }
  const KeyPosition pos = PositionOf(cp);
  key.scan = pos.scan;
  if (pos.shift) key.state |= kShiftDown;
  // Ctrl with a letter or one of @ [ \ ] ^ _ (and Space) types a control character.
  if ((mods & TERMKEY_KEYMOD_CTRL) && ((cp >= 'a' && cp <= 'z') || (cp >= '@' && cp <= '_') || cp == ' ')) {
    key.ch = static_cast<uint8_t>(cp & 0x1F);
  } else {
    key.ch = static_cast<uint8_t>(cp);
  }
  return key;
}

std::optional<KeyEvent> NamedKeyEvent(TermKeySym sym, int mods) {
  auto it = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                         [&](const NamedKey& k) { return k.sym == sym; });
  if (it == std::end(kNamedKeys)) return std::nullopt;  // a key the PC keyboard lacks
  KeyEvent key{true, it->ch, it->scan, ModifierState(mods)};
  if (it->enhanced) key.state |= kEnhancedKey;
  return key;
}

std::optional<KeyEvent> FunctionKey(int number, int mods) {
  uint16_t state = ModifierState(mods);
  if (number > 12 && number <= 24) {
    number -= 12;
    state |= kShiftDown;
  }
  if (number < 1 || number > 12) return std::nullopt;
  return KeyEvent{true, 0, kFunctionScans[number - 1], state};
}

// One decoded termkey key as an input event; nothing for keys to drop.
std::optional<InputEvent> ToInputEvent(const TermKeyKey& k) {
  std::optional<KeyEvent> key;
  switch (k.type) {
    case TERMKEY_TYPE_UNICODE:
      key = CharacterKey(static_cast<char32_t>(k.code.codepoint), k.modifiers);
      break;
    case TERMKEY_TYPE_KEYSYM:
      key = NamedKeyEvent(k.code.sym, k.modifiers);
      break;
    case TERMKEY_TYPE_FUNCTION:
      key = FunctionKey(k.code.number, k.modifiers);
      break;
    default:  // mouse, reports, unknown sequences: not keys
      return InputEvent{InputEvent::kOther, {}};
  }
  if (!key) return std::nullopt;
  return InputEvent{InputEvent::kKey, *key};
}

}  // namespace

KeyDecoder::KeyDecoder(const char* term) : tk_(nullptr), lib_(TermKeyLib()) {
  if (!lib_) Fail("cannot set up the terminal key decoder: libtermkey.so.1 cannot be opened");
  tk_ = lib_->termkey_new_abstract(term && *term ? term : "xterm", TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CONVERTKP);
  if (!tk_) Fail("cannot set up the terminal key decoder");
  // The Backspace key of most terminals sends DEL.
  lib_->termkey_set_canonflags(tk_, lib_->termkey_get_canonflags(tk_) | TERMKEY_CANON_DELBS);
}

KeyDecoder::~KeyDecoder() { lib_->termkey_destroy(tk_); }

void KeyDecoder::Drain(std::deque<InputEvent>& out) {
  TermKeyKey k;
  while (lib_->termkey_getkey(tk_, &k) == TERMKEY_RES_KEY) {
    if (auto event = ToInputEvent(k)) out.push_back(*event);
  }
}

void KeyDecoder::Force(std::deque<InputEvent>& out) {
  TermKeyKey k;
  while (lib_->termkey_getkey_force(tk_, &k) == TERMKEY_RES_KEY) {
    if (auto event = ToInputEvent(k)) out.push_back(*event);
  }
}

void KeyDecoder::Feed(std::string_view bytes, std::deque<InputEvent>& out) {
  // termkey_push_bytes answers (size_t)-1 when its buffer is full.
  auto push = [&] {
    const size_t n = lib_->termkey_push_bytes(tk_, bytes.data(), bytes.size());
    return n == static_cast<size_t>(-1) ? 0 : n;
  };
  while (!bytes.empty()) {
    size_t taken = push();
    if (taken == 0) {
      // The buffer is full of one unfinished sequence: give it up as it is.
      Force(out);
      taken = push();
      if (taken == 0) return;
    }
    bytes.remove_prefix(taken);
    Drain(out);
  }
}

bool KeyDecoder::Incomplete() const { return lib_->termkey_get_buffer_remaining(tk_) < lib_->termkey_get_buffer_size(tk_); }

int KeyDecoder::WaitMs() const { return lib_->termkey_get_waittime(tk_); }

}  // namespace basil
