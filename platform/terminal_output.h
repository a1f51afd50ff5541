// The two ways the console screen reaches standard output: mirrored on a
// terminal with control sequences, or printed bytes passed through as they are.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_io.h"

namespace basil {

// Receives output bytes; throws RunError when they cannot be written.
using OutputWriter = std::function<void(std::string_view)>;

// Mirrors the 80 x 25 screen model in the top-left corner of an ANSI
// terminal: changed cells are drawn at their places with SGR colours and
// code page 437 glyphs in UTF-8, scrolling uses the terminal's own scroll
// region, and the cursor follows the model. A terminal with fewer than 25
// rows shows the part of the screen around the cursor.
class TerminalOutput : public ConsoleOutput {
 public:
  TerminalOutput(OutputWriter write, int rows, int columns);

  bool IsTerminal() const override { return true; }
  void Scrolled(int lines) override;
  void Bell() override;
  void Present(std::span<const ConsoleCell> cells, int cursor_row, int cursor_column) override;
  void CursorShape(bool visible, int percent) override;
  void Title(std::string_view bytes) override;
  void Flush() override;

  // The terminal now has this size: the next Present clears it and draws
  // everything again.
  void Resize(int rows, int columns);
  // Bytes that give the terminal back its ordinary state (colours, scroll
  // region, cursor shape, title) and leave the cursor where the screen has
  // it; empty when nothing was changed.
  std::string RestoreSequence() const;
  // Whether bytes wait for Flush.
  bool Pending() const { return !out_.empty(); }

 private:
  struct Shown {  // what the terminal shows in one cell
    ConsoleCell cell;
    bool known = false;
  };

  void TakeOver();
  void Forget();  // the terminal's cells are unknown: draw all again
  void ApplyScroll();
  void MoveTo(int row, int column);
  void Draw(int row, int column, const ConsoleCell& cell);

  OutputWriter write_;
  std::string out_;  // bytes not yet written
  int term_rows_, term_cols_;
  int view_rows_ = 0, view_cols_ = 0, view_top_ = 0;
  std::vector<Shown> shown_;  // view_rows_ x view_cols_
  bool started_ = false;
  int pending_scroll_ = 0;
  bool sgr_known_ = false;
  uint16_t sgr_attr_ = 0;
  bool at_known_ = false;  // terminal cursor position, view coordinates
  int at_row_ = 0, at_col_ = 0;
  int cursor_row_ = 0, cursor_col_ = 0;  // model cursor at the last Present
  bool shape_changed_ = false, title_set_ = false;
};

// Printed bytes unchanged, buffered until Flush; no control sequence ever.
class PassThroughOutput : public ConsoleOutput {
 public:
  explicit PassThroughOutput(OutputWriter write) : write_(std::move(write)) {}
  void Text(std::string_view bytes) override;
  void Flush() override;

 private:
  OutputWriter write_;
  std::string pending_;
};

// The SGR sequence for a console attribute: bits 0-3 foreground (1 blue,
// 2 green, 4 red, 8 bright), bits 4-7 background, 0x4000 reverse video,
// 0x8000 underscore.
std::string SgrForAttribute(uint16_t attr);

}  // namespace basil
