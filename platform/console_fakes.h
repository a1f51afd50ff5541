// Stand-ins for the host console in tests: an output that records what the
// screen hands it, and an input fed with scripted events, lines and bytes.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/console_io.h"

namespace basil {

// Records each output call in public fields that a test reads afterwards; nothing reaches a
// screen.
class RecordingOutput : public ConsoleOutput {
 public:
  explicit RecordingOutput(bool terminal = false) : terminal(terminal) {}

  bool IsTerminal() const override { return terminal; }
  void Text(std::string_view bytes) override { text += bytes; }
  void Scrolled(int lines) override { scrolled += lines; }
  void Bell() override { ++bells; }
  // The cells hold only the latest frame, while presents counts how many frames came.
  void Present(std::span<const ConsoleCell> shown, int row, int column) override {
    cells.assign(shown.begin(), shown.end());
    cursor_row = row;
    cursor_column = column;
    ++presents;
  }
  void CursorShape(bool visible, int percent) override {
    cursor_visible = visible;
    cursor_percent = percent;
  }
  void Title(std::string_view bytes) override { title = bytes; }
  void Flush() override { ++flushes; }

  bool terminal;
  std::string text;  // everything passed to Text
  int scrolled = 0, bells = 0, presents = 0, flushes = 0;
  std::vector<ConsoleCell> cells;  // as last presented
  int cursor_row = 0, cursor_column = 0;
  bool cursor_visible = true;
  int cursor_percent = 0;
  std::string title;
};

// Feeds scripted events, lines and raw bytes from public queues. An empty queue means no input
// rather than a wait.
class ScriptedInput : public ConsoleInput {
 public:
  explicit ScriptedInput(bool terminal = false) : terminal(terminal) {}

  // Returns *this so that calls chain, as in input.Type("ab").Key(13).
  ScriptedInput& Key(uint8_t ch, uint16_t scan = 0, uint16_t state = 0, bool down = true) {
    events.push_back(InputEvent{InputEvent::kKey, KeyEvent{down, ch, scan, state}});
    return *this;
  }
  ScriptedInput& Type(std::string_view text) {
    // One key-down event per byte, with no scan code or state.
    for (unsigned char ch : text) Key(ch);
    return *this;
  }
  ScriptedInput& Other() {
    events.push_back(InputEvent{InputEvent::kOther, {}});
    return *this;
  }

  bool IsTerminal() const override { return terminal; }
  // Returns a copy of the front event and leaves it queued until Pop.
  std::optional<InputEvent> Peek() override {
    if (events.empty()) return std::nullopt;
    return events.front();
  }
  void Pop() override {
    if (!events.empty()) events.pop_front();
  }
  void DiscardAll() override { events.clear(); }
  bool Wait() override { return !events.empty(); }  // nothing more ever comes
  bool ReadLine(std::string& line) override {
    if (lines.empty()) return false;
    line = lines.front();
    lines.pop_front();
    return true;
  }
  // Hands out at most count bytes, fewer when raw holds fewer, and removes them from raw.
  std::string ReadRaw(size_t count) override {
    std::string bytes = raw.substr(0, count);
    raw.erase(0, bytes.size());
    return bytes;
  }
  bool Prompt(std::string_view bytes) override {
    // Fails unless both terminal and promptable are set, so a test chooses whether a prompt can
    // appear.
    if (!terminal || !promptable) return false;
    prompted += bytes;
    return true;
  }

  bool terminal;
  bool promptable = false;  // whether Prompt can write on the keys' terminal
  std::string prompted;     // everything Prompt wrote
  std::deque<InputEvent> events;
  std::deque<std::string> lines;
  std::string raw;
};

}  // namespace basil
