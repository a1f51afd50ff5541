#include "platform/terminal_output.h"

#include <algorithm>

#include "platform/cp437.h"

namespace basil {
namespace {

constexpr int kScreenRows = kConsoleRows, kScreenCols = kConsoleColumns;

// Console colour bits (1 blue, 2 green, 4 red) -> ANSI colour number
// (1 red, 2 green, 4 blue).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendCsi(std::string& out, int a, int b, char final) {
  out += "\x1b[" + std::to_string(a) + ';' + std::to_string(b) + final;
}

}  // namespace

std::string SgrForAttribute(uint16_t attr) {
  const int fg = attr & 15, bg = (attr >> 4) & 15;
  std::string s = "\x1b[0;";
  s += std::to_string((fg & 8 ? 90 : 30) + kAnsiColour[fg & 7]);
  s += ';';
  s += std::to_string((bg & 8 ? 100 : 40) + kAnsiColour[bg & 7]);
  if (attr & 0x8000) s += ";4";
  if (attr & 0x4000) s += ";7";
  s += 'm';
  return s;
}

TerminalOutput::TerminalOutput(OutputWriter write, int rows, int columns)
    : write_(std::move(write)), term_rows_(rows), term_cols_(columns) {}

void TerminalOutput::Resize(int rows, int columns) {
  term_rows_ = rows;
  term_cols_ = columns;
  started_ = false;
}

void TerminalOutput::Forget() {
  for (Shown& s : shown_) s.known = false;
  pending_scroll_ = 0;
}

void TerminalOutput::TakeOver() {
  view_rows_ = std::clamp(term_rows_, 1, kScreenRows);
  view_cols_ = std::clamp(term_cols_, 1, kScreenCols);
  view_top_ = 0;
  shown_.assign(view_rows_ * view_cols_, Shown{});
  pending_scroll_ = 0;
  out_ += "\x1b[0m\x1b[H\x1b[2J";
  AppendCsi(out_, 1, view_rows_, 'r');  // scroll region: the screen's rows only
  sgr_known_ = false;
  at_known_ = false;
  started_ = true;
}

void TerminalOutput::Scrolled(int lines) { pending_scroll_ += lines; }

void TerminalOutput::Bell() { out_ += '\a'; }

// Line feeds at the bottom of the scroll region move the terminal's rows up
// just as the model's moved; the rows that come in are drawn afterwards.
void TerminalOutput::ApplyScroll() {
  const int n = std::min(pending_scroll_, view_rows_);
  pending_scroll_ = 0;
  if (n <= 0) return;
  if (n == view_rows_) return Forget();
  MoveTo(view_rows_ - 1, 0);
  out_.append(n, '\n');
  std::copy(shown_.begin() + n * view_cols_, shown_.end(), shown_.begin());
  std::fill(shown_.end() - n * view_cols_, shown_.end(), Shown{});
}

void TerminalOutput::MoveTo(int row, int column) {
  if (at_known_ && at_row_ == row && at_col_ == column) return;
  AppendCsi(out_, row + 1, column + 1, 'H');
  at_known_ = true;
  at_row_ = row;
  at_col_ = column;
}

void TerminalOutput::Draw(int row, int column, const ConsoleCell& cell) {
  MoveTo(row, column);
  if (!sgr_known_ || sgr_attr_ != cell.attr) {
    out_ += SgrForAttribute(cell.attr);
    sgr_known_ = true;
    sgr_attr_ = cell.attr;
  }
  AppendCp437AsUtf8(out_, cell.ch);
  // After the terminal's last column the cursor waits to wrap: re-place it.
  at_known_ = column + 1 < term_cols_;
  at_col_ = column + 1;
}

void TerminalOutput::Present(std::span<const ConsoleCell> cells, int cursor_row,
                             int cursor_column) {
  if (cells.size() < static_cast<size_t>(kScreenRows * kScreenCols)) return;
  if (!started_) TakeOver();
  // Keep the cursor's row in view when the terminal is shorter than the screen.
  const int top = std::clamp(std::clamp(view_top_, cursor_row - view_rows_ + 1, cursor_row), 0,
                             kScreenRows - view_rows_);
  if (top != view_top_) {
    view_top_ = top;
    Forget();
  }
  ApplyScroll();
  for (int r = 0; r < view_rows_; ++r) {
    for (int c = 0; c < view_cols_; ++c) {
      const ConsoleCell& cell = cells[(view_top_ + r) * kScreenCols + c];
      Shown& shown = shown_[r * view_cols_ + c];
      if (shown.known && shown.cell.ch == cell.ch && shown.cell.attr == cell.attr) continue;
      Draw(r, c, cell);
      shown = Shown{cell, true};
    }
  }
  cursor_row_ = cursor_row;
  cursor_col_ = cursor_column;
  MoveTo(std::clamp(cursor_row - view_top_, 0, view_rows_ - 1),
         std::clamp(cursor_column, 0, view_cols_ - 1));
}

void TerminalOutput::CursorShape(bool visible, int percent) {
  // Blinking block for a big cursor, blinking underline for a small one.
  out_ += visible ? (percent >= 50 ? "\x1b[?25h\x1b[1 q" : "\x1b[?25h\x1b[3 q") : "\x1b[?25l";
  shape_changed_ = true;
}

void TerminalOutput::Title(std::string_view bytes) {
  if (!title_set_) out_ += "\x1b[22;0t";  // save the terminal's own title
  title_set_ = true;
  out_ += "\x1b]2;";
  // Every byte becomes a printable glyph, so the title cannot end the sequence.
  for (unsigned char ch : bytes) AppendCp437AsUtf8(out_, ch);
  out_ += '\a';
}

void TerminalOutput::Flush() {
  if (out_.empty()) return;
  std::string bytes;
  bytes.swap(out_);  // a failed write is not repeated
  write_(bytes);
}

std::string TerminalOutput::RestoreSequence() const {
  std::string s;
  if (started_) {
    s += "\x1b[0m\x1b[r";  // resetting the scroll region homes the cursor
    AppendCsi(s, std::clamp(cursor_row_ - view_top_, 0, view_rows_ - 1) + 1,
              std::clamp(cursor_col_, 0, view_cols_ - 1) + 1, 'H');
  }
  if (shape_changed_) s += "\x1b[0 q\x1b[?25h";
  if (title_set_) s += "\x1b[23;0t";
  return s;
}

void PassThroughOutput::Text(std::string_view bytes) {
  pending_ += bytes;
  if (pending_.size() >= 65536) Flush();
}

void PassThroughOutput::Flush() {
  if (pending_.empty()) return;
  std::string bytes;
  bytes.swap(pending_);
  write_(bytes);
}

}  // namespace basil
