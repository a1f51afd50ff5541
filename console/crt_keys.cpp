// Console screen: key reading and line input.
#include <algorithm>
#include <vector>

#include "console/crt.h"

namespace basil {
namespace {

// Scan codes of keys that only modify others: Ctrl, left Shift, right Shift,
// Alt, Caps Lock, Num Lock, Scroll Lock.
constexpr uint16_t kModifierScans[] = {29, 42, 54, 56, 58, 69, 70};

bool IsModifierScan(uint16_t scan) {
  return std::find(std::begin(kModifierScans), std::end(kModifierScans), scan) !=
         std::end(kModifierScans);
}

}  // namespace

bool Crt::KeyAvailable() {
  output_->Flush();  // whatever the program shows before it polls is visible
  std::optional<InputEvent> next = input_->Peek();
  if (!next) return false;
  if (next->kind == InputEvent::kKey) return true;
  input_->DiscardAll();
  return false;
}

int Crt::ReadKeyCode() {
  KeyEvent key;
  do {
    if (!KeyAvailable()) return 0;
    key = input_->Peek()->key;
    input_->Pop();
  } while (!key.down);

  const int c = key.ch, k = key.scan;
  if (key.state == 0) return c != 0 ? c : -k;
  if (key.state == kEnhancedKey) return -k;  // even keypad Enter, which has a character
  if (c != 0) return c;
  if (raw_keys_ != 0) return -k;
  return IsModifierScan(key.scan) ? 0 : -k;
}

std::string Crt::ReadRaw(int count) {
  if (count <= 0) return {};
  output_->Flush();
  return input_->ReadRaw(std::min<size_t>(count, kMaxRawRead));
}

bool Crt::ReadLine(std::string& line) {
  line.clear();
  output_->Flush();
  // Only when the keys and the screen are the same terminal does the console
  // echo; otherwise the input is a byte stream (or the terminal echoes).
  if (input_->IsTerminal() && output_->IsTerminal()) return EditLine(line);
  return input_->ReadLine(line);
}

void Crt::EraseBackTo(int row, int column) {
  const int from = row * kColumns + column, to = cursor_row_ * kColumns + cursor_col_;
  for (int i = from; i < to; ++i) screen_[i] = ConsoleCell{' ', 0, attribute_};
  if (from <= to) {
    cursor_row_ = row;
    cursor_col_ = column;
  }
  Show();
}

// Line editing on the terminal in raw mode: typed characters are echoed
// through the text output, so the screen model keeps matching the terminal.
// Backspace removes the last character, Esc the whole line, Enter ends it;
// Ctrl+D on an empty line is the end of input.
bool Crt::EditLine(std::string& line) {
  struct Mark {  // where a character's echo started
    int row, column;
    long scrolls;
  };
  std::vector<Mark> marks;
  auto erase_from = [&](size_t index) {
    const Mark m = marks[index];
    const long row = m.row - (scrolls_ - m.scrolls);  // the echo may have scrolled up
    if (row >= 0) {
      EraseBackTo(static_cast<int>(row), m.column);
    } else {
      EraseBackTo(0, 0);
    }
    marks.resize(index);
    line.resize(index);
  };

  while (input_->Wait()) {
    const std::optional<InputEvent> event = input_->Peek();
    input_->Pop();
    if (!event || event->kind != InputEvent::kKey || !event->key.down) continue;
    const uint8_t ch = event->key.ch;
    if (ch == '\r' || ch == '\n') {
      Write("\n");
      output_->Flush();
      return true;
    }
    if (ch == '\b') {
      if (!line.empty()) erase_from(line.size() - 1);
    } else if (ch == 27) {
      if (!line.empty()) erase_from(0);
    } else if (ch == 4) {
      if (line.empty()) return false;
    } else if (ch >= 32 || ch == '\t') {
      marks.push_back({cursor_row_, cursor_col_, scrolls_});
      line += static_cast<char>(ch);
      Write(std::string_view(line).substr(line.size() - 1));
      output_->Flush();
    }
  }
  return false;
}

}  // namespace basil
