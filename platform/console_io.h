// The plain interface between the console screen model (console/crt.h) and
// the host that shows it and delivers its keys (platform/terminal.h).
// Only standard headers here: the console core includes this and nothing
// else from platform/.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace basil {

// The console screen's size in character cells.
constexpr int kConsoleColumns = 80;
constexpr int kConsoleRows = 25;

// One character cell in the layout of the page buffers: the character byte,
// one spare byte, the 16-bit attribute (4 bytes).
struct ConsoleCell {
  uint8_t ch = 0;
  uint8_t spare = 0;
  uint16_t attr = 0;
  bool operator==(const ConsoleCell&) const = default;
};
static_assert(sizeof(ConsoleCell) == 4);

// Control-key state bits of a key event, as the Windows console reports them.
enum KeyStateBits : uint16_t {
  kRightAlt = 1,
  kLeftAlt = 2,
  kRightCtrl = 4,
  kLeftCtrl = 8,
  kShiftDown = 16,
  kNumLock = 32,
  kScrollLock = 64,
  kCapsLock = 128,
  kEnhancedKey = 256,
};

// A Windows-style keyboard event.
struct KeyEvent {
  bool down = true;
  uint8_t ch = 0;      // code page 437 character, 0 for none
  uint16_t scan = 0;   // hardware scan code (PC set 1)
  uint16_t state = 0;  // KeyStateBits
  bool operator==(const KeyEvent&) const = default;
};

// One console input event: a key, or anything else (mouse, focus, an
// unrecognised terminal report), which only matters because it makes the
// key reader discard all pending input.
struct InputEvent {
  enum Kind : uint8_t { kKey, kOther } kind = kKey;
  KeyEvent key;
  bool operator==(const InputEvent&) const = default;
};

// Where the live screen is shown. The defaults do nothing, so this base
// class is also the output of a console that shows nothing.
class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  // True when the output is a terminal that mirrors the screen model.
  virtual bool IsTerminal() const { return false; }
  // Bytes written by the text output, in order and unchanged.
  virtual void Text(std::string_view bytes) {}
  // The live screen moved up by `lines` rows since the last Present.
  virtual void Scrolled(int lines) {}
  // The text output rang the bell.
  virtual void Bell() {}
  // Show the live screen as it is now: 80 x 25 cells, row by row, and the
  // cursor (0-based).
  virtual void Present(std::span<const ConsoleCell> cells, int cursor_row, int cursor_column) {}
  // Cursor visibility and size (percentage of the cell, 1-100).
  virtual void CursorShape(bool visible, int percent) {}
  // Window title, code page 437 bytes.
  virtual void Title(std::string_view bytes) {}
  // Write out whatever is buffered. Throws RunError when the output fails.
  virtual void Flush() {}
};

// Where console input comes from. The defaults are an input that has
// already ended.
class ConsoleInput {
 public:
  virtual ~ConsoleInput() = default;
  // True when keys come from a terminal (the console edits input lines itself).
  virtual bool IsTerminal() const { return false; }
  // The next pending event without removing it; nothing when none is
  // pending. Never waits.
  virtual std::optional<InputEvent> Peek() { return std::nullopt; }
  // Removes the event Peek returned.
  virtual void Pop() {}
  // Drops everything pending.
  virtual void DiscardAll() {}
  // Waits until an event is pending; false when none can come any more.
  virtual bool Wait() { return false; }
  // One line without its line end (LF or CR LF), read from the input as a
  // byte stream; false at end of input.
  virtual bool ReadLine(std::string& line) { return false; }
  // Up to `count` bytes from one read request; empty on failure or end of input.
  virtual std::string ReadRaw(size_t count) { return {}; }
  // Writes the bytes on the terminal the keys come from, for a question
  // asked there while standard output goes elsewhere; false when the keys
  // do not come from a terminal or it cannot be written.
  virtual bool Prompt(std::string_view bytes) { return false; }
};

}  // namespace basil
