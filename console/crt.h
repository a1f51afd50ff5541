// The console screen: an 80 x 25 text screen of character/attribute cells,
// eight off-screen page buffers addressed like a 4000-byte text-mode video
// memory, the cursor, colours, the text output that print statements use,
// non-blocking key reading and the speaker tone.
//
// The live cells here are the console: every change is handed to the
// ConsoleOutput, which mirrors it on a terminal or passes printed bytes
// through unchanged; cell reads and the cursor functions answer from here.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console_io.h"

namespace basil {

class Crt {
 public:
  static constexpr int kColumns = kConsoleColumns;  // 80
  static constexpr int kRows = kConsoleRows;        // 25
  static constexpr int kScreenCells = kColumns * kRows;  // 2000
  static constexpr int kPageCells = kScreenCells + 1;    // plus one spare cell
  static constexpr int kPages = 8;
  static constexpr int kLastOffset = 2 * kScreenCells;  // 4000: the spare cell
  static constexpr uint16_t kInitialAttribute = 7;
  static constexpr size_t kMaxRawRead = 32768;

  // Without an output or input the screen is shown nowhere and no key comes.
  explicit Crt(std::unique_ptr<ConsoleOutput> output = nullptr,
               std::unique_ptr<ConsoleInput> input = nullptr);
  ~Crt();  // flushes the text output, ignoring errors
  Crt(const Crt&) = delete;
  Crt& operator=(const Crt&) = delete;

  // --- Text output (print statements) ---
  // Puts the bytes at the live cursor in the current attribute. LF goes to
  // column 0 of the next row, CR to column 0, BS one column left (not past
  // column 0), BEL rings, TAB writes spaces up to the next multiple of 8;
  // any other byte is a character. Writing column 80 wraps to the next row
  // at once; leaving the last row scrolls the screen up one row. The bytes
  // reach the host at the next Flush (or earlier when much is pending; a
  // failed write then throws RunError here).
  void Write(std::string_view bytes);
  // Sends everything written so far to the host. Throws RunError when the
  // output fails.
  void Flush();

  // --- Cursor, colours, screen ---
  // 1-based; each argument is taken as a byte. Stores column-1 / row-1 as the
  // remembered page cursor, and moves the live cursor there when that is on
  // the screen.
  void MoveCursor(int column, int row);
  int CursorColumn() const { return cursor_col_ + 1; }  // live cursor, 1-based
  int CursorRow() const { return cursor_row_ + 1; }
  // size < 1 hides the cursor; 1-100 shows it filling that percentage of the
  // cell; larger sizes are refused by the console and change nothing.
  void SetCursorSize(int32_t size);
  bool CursorVisible() const { return cursor_visible_; }
  int CursorSize() const { return cursor_size_; }
  // Spaces in the current attribute everywhere, then MoveCursor(1, 1).
  void ClearScreen();
  // attribute = (colour & 15) | (attribute & 240)
  void SetForeground(int colour);
  // attribute = (colour << 4) | (attribute & 15), the colour not masked
  void SetBackground(int colour);
  uint16_t Attribute() const { return attribute_; }
  void SetTitle(std::string_view title);
  const std::string& Title() const { return title_; }

  // --- Cells by byte offset (0-4000: even = character, odd = attribute) ---
  // Offsets above 4000 or below 0: pokes are ignored, peeks read 0. Offset
  // 4000 is the spare cell of a page buffer; the live screen has no row 25,
  // so there it is off the screen as well.
  void PokeScreen(int offset, int value);
  int PeekScreen(int offset) const;
  // 1-based row and column; the attribute when `which` != 0, else the character.
  // 0 off the screen.
  int PeekScreenAt(int row, int column, int which) const;
  // Page buffers 0-7 of 2001 cells; other page numbers do nothing / read 0.
  void PokePage(int page, int offset, int value);
  int PeekPage(int page, int offset) const;
  // The live 80 x 25 cells into the page buffer (its spare cell is kept).
  void SavePage(int page);
  // target != 0: the 2001 cells of buffer `source` into buffer `target`;
  // target 0: buffer `source`'s first 2000 cells onto the live screen. Page
  // 0 as a source is always page buffer 0, never the live screen.
  void CopyPage(int source, int target);
  // The text's bytes with the current attribute into consecutive cells of
  // the page buffer from the remembered cursor on; the remembered column
  // advances by the text's length. Nothing wraps or scrolls; cells outside
  // the buffer are not written.
  void WriteToPage(int page, std::string_view text);
  // Line end of a page print: remembered row + 1, column 0.
  void PageLineEnd();
  int PageCursorColumn() const { return page_col_; }  // 0-based, may exceed 79
  int PageCursorRow() const { return page_row_; }

  // --- Keys and input ---
  // Non-zero: keys without a character (Shift, Ctrl, ...) read as negative
  // scan codes instead of 0.
  void SetRawKeys(uint8_t flag) { raw_keys_ = flag; }
  uint8_t RawKeys() const { return raw_keys_; }
  // True when the next input event is a key event (down or up). When it is
  // another kind of event, all pending input is discarded. Never waits.
  bool KeyAvailable();
  // Next key-down event as a code: its character (1-255), or minus its scan
  // code for a key without a character; 0 when no key is pending. Never waits.
  int ReadKeyCode();
  // One line from standard input (waits); false at end of input. From a
  // terminal the console edits the line itself and echoes it on the screen.
  bool ReadLine(std::string& line);
  // Up to `count` bytes (at most 32768) from one read of standard input;
  // empty when the read fails.
  std::string ReadRaw(int count);

  // --- Speaker tone ---
  // Frequencies of 18 Hz and below are ignored.
  void StartTone(int hz);
  void StopTone();
  // Where tones go; the defaults do nothing.
  void SetToneHooks(std::function<void(int hz)> start, std::function<void()> stop);

  // --- Overlays: a dialog drawn over the program's screen and taken away ---
  // What a program sees of the live screen: cells, cursor, page-print
  // cursor, attribute and cursor shape.
  struct ScreenState {
    std::array<ConsoleCell, kScreenCells> cells;
    int cursor_row, cursor_col, page_row, page_col;
    uint16_t attribute;
    bool cursor_visible;
    int cursor_size;
  };
  ScreenState SaveScreen() const;
  void RestoreScreen(const ScreenState& state);  // and shows it
  // The text's bytes into live cells from the 0-based row and column, in
  // `attr`, clipped to the screen; nothing moves, wraps or scrolls.
  void DrawCells(int row, int column, std::string_view text, uint16_t attr);
  // Waits until input is pending; false when none can come any more.
  bool WaitForInput();

  ConsoleOutput& Output() { return *output_; }
  ConsoleInput& Input() { return *input_; }

 private:
  using Page = std::array<ConsoleCell, kPageCells>;

  // Live cell at 0-based row/column.
  ConsoleCell& Cell(int row, int column) { return screen_[row * kColumns + column]; }
  void NextRow();            // column 0 of the next row, scrolling at the bottom
  void ScrollUp();
  void PutChar(uint8_t ch);  // one character at the cursor, wrapping
  void Present();            // hand the live cells to the output
  void Show();               // Present and flush
  void EraseBackTo(int row, int column);  // line editing: blank back to there
  bool EditLine(std::string& line);

  std::unique_ptr<ConsoleOutput> output_;
  std::unique_ptr<ConsoleInput> input_;
  std::array<ConsoleCell, kScreenCells> screen_;
  // The saved pages, zero-filled when first used: most programs never use
  // them, and a program's start should not pay for clearing them.
  std::unique_ptr<std::array<Page, kPages>> pages_;
  std::array<Page, kPages>& Pages() {
    if (!pages_) pages_ = std::make_unique<std::array<Page, kPages>>();
    return *pages_;
  }
  uint16_t attribute_ = kInitialAttribute;
  int cursor_row_ = 0, cursor_col_ = 0;  // live cursor, 0-based
  int page_row_ = 0, page_col_ = 0;      // remembered cursor for WriteToPage
  long scrolls_ = 0;                     // rows scrolled so far (line editing)
  bool cursor_visible_ = true;
  int cursor_size_ = 25;
  uint8_t raw_keys_ = 0;
  std::string title_;
  std::function<void(int)> start_tone_;
  std::function<void()> stop_tone_;
};

}  // namespace basil
