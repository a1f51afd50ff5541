// Console screen: set-up, cursor, colours, title and tone.
#include "console/crt.h"

namespace basil {

Crt::Crt(std::unique_ptr<ConsoleOutput> output, std::unique_ptr<ConsoleInput> input)
    : output_(output ? std::move(output) : std::make_unique<ConsoleOutput>()),
      input_(input ? std::move(input) : std::make_unique<ConsoleInput>()) {
  screen_.fill(ConsoleCell{' ', 0, kInitialAttribute});
}

Crt::~Crt() {
  try {
    output_->Flush();
  } catch (...) {
    // Nothing left to report a failed final write to.
  }
}

void Crt::Present() { output_->Present(screen_, cursor_row_, cursor_col_); }

void Crt::Show() {
  Present();
  output_->Flush();
}

void Crt::Flush() { output_->Flush(); }

void Crt::MoveCursor(int column, int row) {
  page_col_ = static_cast<uint8_t>(column) - 1;
  page_row_ = static_cast<uint8_t>(row) - 1;
  // The console refuses positions off its buffer; the live cursor then stays.
  if (page_col_ < 0 || page_col_ >= kColumns || page_row_ < 0 || page_row_ >= kRows) return;
  cursor_col_ = page_col_;
  cursor_row_ = page_row_;
  Show();
}

void Crt::SetCursorSize(int32_t size) {
  if (size < 1) {
    cursor_visible_ = false;
    cursor_size_ = 100;
  } else if (size <= 100) {
    cursor_visible_ = true;
    cursor_size_ = size;
  } else {
    return;  // the console rejects sizes above 100%
  }
  output_->CursorShape(cursor_visible_, cursor_size_);
  output_->Flush();
}

void Crt::ClearScreen() {
  screen_.fill(ConsoleCell{' ', 0, attribute_});
  MoveCursor(1, 1);  // shows the cleared screen
}

void Crt::SetForeground(int colour) {
  attribute_ = static_cast<uint16_t>((colour & 15) | (attribute_ & 240));
}

void Crt::SetBackground(int colour) {
  attribute_ = static_cast<uint16_t>((static_cast<unsigned>(colour) << 4) | (attribute_ & 15));
}

void Crt::SetTitle(std::string_view title) {
  title_ = title;
  output_->Title(title);
  output_->Flush();
}

void Crt::StartTone(int hz) {
  if (hz > 18 && start_tone_) start_tone_(hz);
}

void Crt::StopTone() {
  if (stop_tone_) stop_tone_();
}

void Crt::SetToneHooks(std::function<void(int hz)> start, std::function<void()> stop) {
  start_tone_ = std::move(start);
  stop_tone_ = std::move(stop);
}

}  // namespace basil
