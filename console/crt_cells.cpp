// Console screen: cell access by byte offset and the eight page buffers.
#include <algorithm>

#include "console/crt.h"

namespace basil {
namespace {

// Page numbers 0 through 7.
bool ValidPage(int page) { return page >= 0 && page < Crt::kPages; }

// Byte offset -> cell index; an even offset names the character, an odd one
// the attribute.
int CellOf(int offset) { return offset >> 1; }
// For example, offset 161 is the attribute of cell 80, which is 0-based row 1, column 0.
bool IsAttribute(int offset) { return offset & 1; }

int Read(const ConsoleCell& cell, int offset) { return IsAttribute(offset) ? cell.attr : cell.ch; }

void Replace(ConsoleCell& cell, int offset, int value) {
  if (IsAttribute(offset)) {
    // The attribute keeps 16 bits while the character keeps only its low byte, so poking 321 at an
    // even offset stores 65.
    cell.attr = static_cast<uint16_t>(value);
  } else {
    cell.ch = static_cast<uint8_t>(value);
  }
}

// Offset 4000, the spare cell, is on a page but not on the screen.
bool OnScreen(int offset) { return offset >= 0 && offset < Crt::kLastOffset; }
bool InPage(int offset) { return offset >= 0 && offset <= Crt::kLastOffset; }

}  // namespace

void Crt::PokeScreen(int offset, int value) {
  if (!OnScreen(offset)) return;
  Replace(screen_[CellOf(offset)], offset, value);
  // Every successful poke is shown at once.
  Show();
}

int Crt::PeekScreen(int offset) const {
  return OnScreen(offset) ? Read(screen_[CellOf(offset)], offset) : 0;
}

int Crt::PeekScreenAt(int row, int column, int which) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return 0;
  // The row and column are 1-based here, unlike Cell().
  const ConsoleCell& cell = screen_[(row - 1) * kColumns + (column - 1)];
  return which != 0 ? cell.attr : cell.ch;
}

void Crt::PokePage(int page, int offset, int value) {
  if (!ValidPage(page) || !InPage(offset)) return;
  Replace(Pages()[page][CellOf(offset)], offset, value);
}

int Crt::PeekPage(int page, int offset) const {
  // A const method cannot call Pages() to allocate, so pages that were never touched read as the
  // zeros they would start with.
  if (!ValidPage(page) || !InPage(offset) || !pages_) return 0;  // unused pages hold zeros
  return Read((*pages_)[page][CellOf(offset)], offset);
}

void Crt::SavePage(int page) {
  if (!ValidPage(page)) return;
  for (int i = 0; i < kScreenCells; ++i) {
    // Only the 2000 screen cells are copied, so the page's spare cell 2000 keeps its value.
    Pages()[page][i] = ConsoleCell{screen_[i].ch, 0, screen_[i].attr};
  }
}

void Crt::CopyPage(int source, int target) {
  if (!ValidPage(source) || !ValidPage(target)) return;
  if (target != 0) {
    // All 2001 cells are copied, the spare included.
    Pages()[target] = Pages()[source];
    return;
  }
  // Target 0 means the live screen, which takes the first 2000 cells and is then shown.
  for (int i = 0; i < kScreenCells; ++i) {
    screen_[i] = ConsoleCell{Pages()[source][i].ch, 0, Pages()[source][i].attr};
  }
  Show();
}

void Crt::WriteToPage(int page, std::string_view text) {
  if (!ValidPage(page)) return;
  Page& cells = Pages()[page];
  // 64-bit so that a remembered cursor far off the page cannot overflow.
  int64_t at = int64_t{page_row_} * kColumns + page_col_;
  for (unsigned char ch : text) {
    // Cells outside the buffer are skipped, but the position still advances. For example, at row
    // 24, column 79, "abc" fills cells 1999 and 2000 and drops 'c'.
    if (at >= 0 && at < kPageCells) {
      cells[at].ch = ch;
      cells[at].attr = attribute_;
    }
    ++at;
  }
  // The column keeps counting past the row end; bound it so it stays an int.
  page_col_ = static_cast<int>(std::min<int64_t>(int64_t{page_col_} + text.size(), 1 << 24));
}

void Crt::PageLineEnd() {
  // The row is capped at 2^24 so that repeated line ends cannot overflow.
  page_row_ = std::min(page_row_ + 1, 1 << 24);
  page_col_ = 0;
}

Crt::ScreenState Crt::SaveScreen() const {
  return ScreenState{screen_,     cursor_row_, cursor_col_,     page_row_,
                     page_col_,   attribute_,  cursor_visible_, cursor_size_};
}

void Crt::RestoreScreen(const ScreenState& state) {
  screen_ = state.cells;
  cursor_row_ = state.cursor_row;
  cursor_col_ = state.cursor_col;
  page_row_ = state.page_row;
  page_col_ = state.page_col;
  attribute_ = state.attribute;
  // The cursor shape is sent only when it differs, which spares a console call on every restore.
  if (state.cursor_visible != cursor_visible_ || state.cursor_size != cursor_size_) {
    cursor_visible_ = state.cursor_visible;
    cursor_size_ = state.cursor_size;
    output_->CursorShape(cursor_visible_, cursor_size_);
  }
  Show();
}

void Crt::DrawCells(int row, int column, std::string_view text, uint16_t attr) {
  if (row < 0 || row >= kRows) return;
  for (unsigned char ch : text) {
    // Negative columns consume text without drawing, so column -2 with "abcd" draws 'c' and 'd' at
    // columns 0 and 1.
    if (column >= kColumns) break;
    if (column >= 0) Cell(row, column) = ConsoleCell{ch, 0, attr};
    ++column;
  }
  // The screen is shown even when the row was valid but nothing landed on it.
  Show();
}

}  // namespace basil
