// Console screen: the text output. Behaves like the console's processed
// output: control bytes move the cursor, everything else lands in the cells.
#include <algorithm>

#include "console/crt.h"

namespace basil {

void Crt::ScrollUp() {
  std::copy(screen_.begin() + kColumns, screen_.end(), screen_.begin());
  std::fill(screen_.end() - kColumns, screen_.end(), ConsoleCell{' ', 0, attribute_});
  ++scrolls_;
  output_->Scrolled(1);
}

void Crt::NextRow() {
  cursor_col_ = 0;
  if (cursor_row_ + 1 < kRows) {
    ++cursor_row_;
  } else {
    ScrollUp();
  }
}

void Crt::PutChar(uint8_t ch) {
  Cell(cursor_row_, cursor_col_) = ConsoleCell{ch, 0, attribute_};
  if (++cursor_col_ == kColumns) NextRow();
}

void Crt::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  for (unsigned char ch : bytes) {
    switch (ch) {
      case '\n':  // a line end on this host: column 0 of the next row
        NextRow();
        break;
      case '\r':
        cursor_col_ = 0;
        break;
      case '\b':
        if (cursor_col_ > 0) --cursor_col_;
        break;
      case '\a':
        output_->Bell();
        break;
      case '\t':  // spaces up to the next tab stop; the last one wraps
        do PutChar(' ');
        while (cursor_col_ % 8 != 0);
        break;
      default:
        PutChar(ch);
    }
  }
  output_->Text(bytes);
  Present();
}

}  // namespace basil
