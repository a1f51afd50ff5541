// The console screen model: cells, pages, cursor, colours and text output.
#include <gtest/gtest.h>

#include "console/crt.h"
#include "platform/console_fakes.h"

namespace basil {
namespace {

// The raw pointers stay usable for inspection after ownership passes to crt, as long as the
// fixture lives. They must be declared before crt, because crt is built from them.
struct Console {
  RecordingOutput* out = new RecordingOutput(true);
  ScriptedInput* in = new ScriptedInput();
  Crt crt{std::unique_ptr<ConsoleOutput>(out), std::unique_ptr<ConsoleInput>(in)};

  // The characters of a live row from a column on, as text.
  std::string Row(int row, int from = 1, int count = Crt::kColumns) const {
    std::string s;
    for (int c = from; c < from + count && c <= Crt::kColumns; ++c) {
      s += static_cast<char>(crt.PeekScreenAt(row, c, 0));
    }
    return s;
  }
  // What the output was last shown equals the model.
  void ExpectShownMatches() const {
    // The output keeps one entry per cell. The model interleaves bytes, with the character at 2i
    // and the attribute at 2i+1. The output's cursor counts from 0, the model's from 1.
    ASSERT_EQ(out->cells.size(), size_t{Crt::kScreenCells});
    for (int i = 0; i < Crt::kScreenCells; ++i) {
      ASSERT_EQ(out->cells[i].ch, crt.PeekScreen(2 * i)) << "cell " << i;
      ASSERT_EQ(out->cells[i].attr, crt.PeekScreen(2 * i + 1)) << "cell " << i;
    }
    EXPECT_EQ(out->cursor_row + 1, crt.CursorRow());
    EXPECT_EQ(out->cursor_column + 1, crt.CursorColumn());
  }
};

// The screen spans offsets 0 to 3999, which is 80 by 25 cells of 2 bytes each. Pages start out all
// zero; offset 4000 is probed as well.
TEST(CrtModel, StartsBlankWithAttribute7AndEmptyPages) {
  Console c;
  EXPECT_EQ(c.crt.Attribute(), 7);
  EXPECT_EQ(c.crt.PeekScreen(0), ' ');
  EXPECT_EQ(c.crt.PeekScreen(1), 7);
  EXPECT_EQ(c.crt.CursorColumn(), 1);
  EXPECT_EQ(c.crt.CursorRow(), 1);
  for (int page = 0; page < Crt::kPages; ++page) {
    for (int offset : {0, 1, 3999, 4000}) EXPECT_EQ(c.crt.PeekPage(page, offset), 0);
  }
}

// Offset = ((row-1)*80 + column-1)*2, plus 1 for the attribute. So 160 is row 2, column 1, and
// 3999 is the attribute of row 25, column 80. Here an odd third argument to PeekScreenAt, both 1
// and 7, reads the attribute.
TEST(CrtModel, ScreenOffsetsNameCharacterAndAttribute) {
  Console c;
  c.crt.PokeScreen(1, 0x1E);      // attribute of the top-left cell
  c.crt.PokeScreen(160, 'A');     // character at row 2, column 1
  c.crt.PokeScreen(3999, 0x4F);   // attribute of the last cell
  c.crt.PokeScreen(2, 0x142);     // a character takes the low 8 bits
  c.crt.PokeScreen(5, 0xABCD);    // an attribute all 16
  EXPECT_EQ(c.crt.PeekScreen(1), 0x1E);
  EXPECT_EQ(c.crt.PeekScreen(160), 'A');
  EXPECT_EQ(c.crt.PeekScreenAt(2, 1, 0), 'A');
  EXPECT_EQ(c.crt.PeekScreenAt(1, 1, 1), 0x1E);
  EXPECT_EQ(c.crt.PeekScreenAt(25, 80, 7), 0x4F);
  EXPECT_EQ(c.crt.PeekScreen(2), 0x42);
  EXPECT_EQ(c.crt.PeekScreen(5), 0xABCD);
  c.ExpectShownMatches();
}

// Negative offsets and those from 4000 up, along with rows 0 and 26 and columns 0 and 81, read as
// 0. Writes to them leave the shown cells unchanged.
TEST(CrtModel, OffsetsOffTheScreenAreIgnored) {
  Console c;
  c.crt.Write("x");
  const std::vector<ConsoleCell> before = c.out->cells;
  for (int offset : {4000, 4001, 4002, 65535, -1, -2}) {
    c.crt.PokeScreen(offset, 'Q');
    EXPECT_EQ(c.crt.PeekScreen(offset), 0) << offset;
  }
  for (auto [row, col] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}}) {
    EXPECT_EQ(c.crt.PeekScreenAt(row, col, 0), 0);
    EXPECT_EQ(c.crt.PeekScreenAt(row, col, 1), 0);
  }
  EXPECT_EQ(c.out->cells, before);
}

// Page offsets reach 4000, one past the screen. Writing there presents nothing and leaves the
// screen blank, while 4001 is refused.
TEST(CrtModel, PageSpareCellIsOffTheScreen) {
  Console c;
  const int presents = c.out->presents;
  c.crt.PokePage(3, 4000, 65);
  EXPECT_EQ(c.crt.PeekPage(3, 4000), 65);
  EXPECT_EQ(c.out->presents, presents);
  for (int offset = 0; offset < 4000; offset += 2) ASSERT_EQ(c.crt.PeekScreen(offset), ' ');
  c.crt.PokePage(3, 4001, 9);  // above 4000: ignored
  EXPECT_EQ(c.crt.PeekPage(3, 4001), 0);
}

// Even offsets store the low 8 bits and odd offsets all 16. Writing one byte of a cell leaves the
// other alone.
TEST(CrtModel, PagePokesKeepTheCellsOtherBytes) {
  Console c;
  c.crt.PokePage(2, 11, 0x1234);
  c.crt.PokePage(2, 10, 0x178);
  EXPECT_EQ(c.crt.PeekPage(2, 10), 0x78);
  EXPECT_EQ(c.crt.PeekPage(2, 11), 0x1234);
}

// Every operation on a page outside the valid range does nothing: no page is touched, the screen
// is unchanged, and reads give 0.
TEST(CrtModel, InvalidPagesDoNothingAndReadZero) {
  Console c;
  for (int page : {8, 9, 255, -1, -8}) {
    c.crt.PokePage(page, 0, 'X');
    c.crt.WriteToPage(page, "X");
    c.crt.SavePage(page);
    c.crt.CopyPage(page, 1);
    c.crt.CopyPage(1, page);
    c.crt.CopyPage(page, 0);
    EXPECT_EQ(c.crt.PeekPage(page, 0), 0);
  }
  for (int page = 0; page < Crt::kPages; ++page) EXPECT_EQ(c.crt.PeekPage(page, 0), 0);
  EXPECT_EQ(c.crt.PeekScreen(0), ' ');
}

// Page 0 has its own buffer, separate from the live "LIVE" text, and copying it includes the spare
// cell at 4000. Copying to page 0 shows the page on screen, so unwritten cells appear with
// attribute 0.
TEST(CrtModel, CopyFromPageZeroUsesTheBufferNotTheScreen) {
  Console c;
  c.crt.Write("LIVE");
  c.crt.PokePage(0, 0, 'P');
  c.crt.PokePage(0, 4000, 'S');
  c.crt.CopyPage(0, 2);
  EXPECT_EQ(c.crt.PeekPage(2, 0), 'P');
  EXPECT_EQ(c.crt.PeekPage(2, 2), 0);
  EXPECT_EQ(c.crt.PeekPage(2, 4000), 'S');  // all 2001 cells
  c.crt.CopyPage(2, 0);                     // shows page 2
  EXPECT_EQ(c.crt.PeekScreen(0), 'P');
  EXPECT_EQ(c.crt.PeekScreen(1), 0);
  EXPECT_EQ(c.crt.PeekScreen(2), 0);
  c.ExpectShownMatches();
}

// SavePage copies the live cells, including their attributes, and keeps the page's spare cell.
// "Hi" carries attribute 14, and the third cell, never written, still has 7 at offset 5.
TEST(CrtModel, SavePageCapturesTheLiveScreenAndKeepsTheSpareCell) {
  Console c;
  c.crt.SetForeground(14);
  c.crt.Write("Hi");
  c.crt.PokePage(5, 4000, 'Z');
  c.crt.SavePage(5);
  EXPECT_EQ(c.crt.PeekPage(5, 0), 'H');
  EXPECT_EQ(c.crt.PeekPage(5, 1), 14);
  EXPECT_EQ(c.crt.PeekPage(5, 5), 7);
  EXPECT_EQ(c.crt.PeekPage(5, 4000), 'Z');
  c.crt.ClearScreen();
  EXPECT_EQ(c.crt.PeekScreen(0), ' ');
  c.crt.CopyPage(5, 0);
  EXPECT_EQ(c.Row(1, 1, 3), "Hi ");
  EXPECT_EQ(c.crt.PeekScreen(1), 14);
}

// The foreground replaces the low 4 bits. The background is shifted left by 4 and ORed in, with no
// mask: 16 gives 0x100|7 = 0x107, and 14 on 1 gives 0x10|0x0E = 30. Setting the foreground
// afterwards keeps only bits 4 to 7 of the background, so 0x107 becomes 2.
TEST(CrtModel, ColoursCombineAsTheConsoleDoes) {
  struct Case {
    int fg, bg;  // -1: not set
    uint16_t expected;
  };
  // Each row applies the foreground, then the background, to attribute 7.
  const Case cases[] = {
      {14, 1, 30},           // yellow on blue
      {-1, 16, 0x107},       // the background is shifted unmasked
      {-1, 255, 0xFF7},      //
      {0x1F, -1, 0x0F},      // the foreground keeps only 4 bits
      {2, -1, 2},            //
  };
  for (const Case& k : cases) {
    Console c;
    if (k.fg >= 0) c.crt.SetForeground(k.fg);
    if (k.bg >= 0) c.crt.SetBackground(k.bg);
    EXPECT_EQ(c.crt.Attribute(), k.expected) << k.fg << "/" << k.bg;
  }
  Console c;  // the foreground drops background bits above bit 7
  c.crt.SetBackground(16);
  c.crt.SetForeground(2);
  EXPECT_EQ(c.crt.Attribute(), 2);
}

// \n moves to column 1 of the next row. \r returns to column 1, and \b steps back one column. A
// tab moves to the next column of the form 8k+1, so "A\tB" puts B in column 9. \a rings the bell
// and takes no cell.
TEST(CrtModel, WriteHandlesControlBytes) {
  struct Case {
    const char* text;
    const char* row1;  // first 12 characters of row 1
    int column, row;   // cursor afterwards, 1-based
  };
  const Case cases[] = {
      {"AB\nC", "AB          ", 2, 2},
      {"ABC\rX", "XBC         ", 2, 1},
      {"AB\bX", "AX          ", 3, 1},
      {"\b\bA", "A           ", 2, 1},  // backspace stops at column 1
      {"A\tB", "A       B   ", 10, 1},
      {"\t\t", "            ", 17, 1},
      {"A\aB", "AB          ", 3, 1},
      {"\x01\x1b\x7f\xdb", "\x01\x1b\x7f\xdb        ", 5, 1},  // other bytes are characters
  };
  for (const Case& k : cases) {
    Console c;
    c.crt.Write(k.text);
    EXPECT_EQ(c.Row(1, 1, 12), k.row1) << k.text;
    EXPECT_EQ(c.crt.CursorColumn(), k.column) << k.text;
    EXPECT_EQ(c.crt.CursorRow(), k.row) << k.text;
    EXPECT_EQ(c.out->text, k.text);  // the bytes go to the output unchanged
    c.ExpectShownMatches();
  }
}

// Cell 0 holds 'a', the tab spaces fill cells 1 to 7, and 'b' lands in cell 8, at attribute offset
// 17. All of these take 12, while cell 9, at offset 19, keeps 7.
TEST(CrtModel, WriteUsesTheCurrentAttributeAndRingsTheBell) {
  Console c;
  c.crt.SetForeground(12);
  c.crt.Write("a\tb\a");
  EXPECT_EQ(c.crt.PeekScreen(1), 12);
  EXPECT_EQ(c.crt.PeekScreen(3), 12);  // tab spaces too
  EXPECT_EQ(c.crt.PeekScreen(17), 12);
  EXPECT_EQ(c.crt.PeekScreen(19), 7);
  EXPECT_EQ(c.out->bells, 1);
}

// From column 77 the tab fills to column 80 and wraps, so 'X' lands in column 1 of row 2.
TEST(CrtModel, TabAtTheRowEndWraps) {
  Console c;
  c.crt.MoveCursor(77, 1);
  c.crt.Write("\tX");
  EXPECT_EQ(c.Row(1, 76, 5), "     ");
  EXPECT_EQ(c.Row(2, 1, 2), "X ");
}

// After the line end the cursor is in row 3. 80 of the 85 b's fill row 3 and wrap, and the last 5
// start row 4, leaving the cursor in column 6.
TEST(CrtModel, WriteWrapsAtColumn80) {
  Console c;
  c.crt.Write(std::string(80, 'a'));
  EXPECT_EQ(c.crt.CursorColumn(), 1);  // the console wraps at once
  EXPECT_EQ(c.crt.CursorRow(), 2);
  c.crt.Write("\n");
  EXPECT_EQ(c.crt.CursorRow(), 3);  // so a line end after a full row leaves a blank row
  c.crt.Write(std::string(85, 'b'));
  EXPECT_EQ(c.Row(4, 1, 6), "bbbbb ");
  EXPECT_EQ(c.crt.CursorColumn(), 6);
}

// After 24 line ends the cursor reaches row 25, and the 25th and 26th each scroll by one. Row 1
// therefore shows L02, row 24 shows L25, and row 25 is empty. The row added by the final scroll
// takes attribute 0x17, which is background 1 shifted over the foreground 7.
TEST(CrtModel, WriteScrollsAtTheBottom) {
  Console c;
  for (int i = 0; i < 26; ++i) {
    if (i == 25) c.crt.SetBackground(1);
    char line[8];
    std::snprintf(line, sizeof line, "L%02d\n", i);
    c.crt.Write(line);
  }
  // 26 line ends from row 1: the first two lines scrolled off the top.
  EXPECT_EQ(c.out->scrolled, 2);
  EXPECT_EQ(c.crt.PeekScreen(0), 'L');
  EXPECT_EQ(c.crt.PeekScreen(2), '0');
  EXPECT_EQ(c.crt.PeekScreen(4), '2');
  EXPECT_EQ(c.Row(24, 1, 4), "L25 ");
  EXPECT_EQ(c.Row(25, 1, 4), "    ");
  EXPECT_EQ(c.crt.PeekScreenAt(25, 1, 1), 0x17);  // the new row is in the current colours
  EXPECT_EQ(c.crt.PeekScreenAt(24, 5, 1), 7);     // the scrolled one kept its own
  EXPECT_EQ(c.crt.CursorRow(), 25);
  EXPECT_EQ(c.crt.CursorColumn(), 1);
  c.ExpectShownMatches();
}

// Filling row 25 wraps and scrolls in the same step, so row 24 holds the z's and the cursor goes
// back to column 1.
TEST(CrtModel, FullLastRowScrollsAtOnce) {
  Console c;
  c.crt.MoveCursor(1, 25);
  c.crt.Write(std::string(80, 'z'));
  EXPECT_EQ(c.out->scrolled, 1);
  EXPECT_EQ(c.Row(24), std::string(80, 'z'));
  EXPECT_EQ(c.crt.CursorRow(), 25);
  EXPECT_EQ(c.crt.CursorColumn(), 1);
}

// Only the low 8 bits are kept, so 259 becomes column 3 and 514 becomes row 2. An off-screen
// position leaves the live cursor in place but is still stored, from 0, as the remembered one.
TEST(CrtModel, MoveCursorTakesBytesAndSkipsPositionsOffTheScreen) {
  Console c;
  c.crt.MoveCursor(10, 5);
  EXPECT_EQ(c.crt.CursorColumn(), 10);
  EXPECT_EQ(c.crt.CursorRow(), 5);
  EXPECT_EQ(c.crt.PageCursorColumn(), 9);
  EXPECT_EQ(c.crt.PageCursorRow(), 4);
  c.crt.MoveCursor(256 + 3, 512 + 2);  // 8 bits each
  EXPECT_EQ(c.crt.CursorColumn(), 3);
  EXPECT_EQ(c.crt.CursorRow(), 2);
  for (auto [col, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
    c.crt.MoveCursor(col, row);
    EXPECT_EQ(c.crt.CursorColumn(), 3);  // the live cursor stays
    EXPECT_EQ(c.crt.CursorRow(), 2);
    EXPECT_EQ(c.crt.PageCursorColumn(), col - 1);  // the remembered one is stored
    EXPECT_EQ(c.crt.PageCursorRow(), row - 1);
  }
  c.ExpectShownMatches();
}

// Column 79, row 1 is remembered as (78,0), which is offset 156. The remembered column keeps
// counting past the row (78+3 = 81), so 'c' lands at cell 80, offset 160, which is row 2, column
// 1. PageLineEnd then goes back to column 0 of the next row, so 'd' overwrites 'c'.
TEST(CrtModel, WriteToPageFollowsTheRememberedCursor) {
  Console c;
  c.crt.SetForeground(3);
  c.crt.MoveCursor(79, 1);
  c.crt.WriteToPage(1, "abc");  // runs on into row 2
  EXPECT_EQ(c.crt.PeekPage(1, 156), 'a');
  EXPECT_EQ(c.crt.PeekPage(1, 157), 3);
  EXPECT_EQ(c.crt.PeekPage(1, 158), 'b');
  EXPECT_EQ(c.crt.PeekPage(1, 160), 'c');
  EXPECT_EQ(c.crt.PageCursorColumn(), 81);
  EXPECT_EQ(c.crt.CursorColumn(), 79);  // the live cursor does not move
  EXPECT_EQ(c.crt.PeekScreen(156), ' ');
  c.crt.PageLineEnd();
  c.crt.WriteToPage(1, "d");
  EXPECT_EQ(c.crt.PeekPage(1, 160), 'd');
}

// From (79,24), 'x' falls on cell 1999 at offset 3998, 'y' on the spare cell at 4000, and 'z' past
// the buffer is dropped. From column -1, 'p' is dropped and 'q' lands in cell 0. From cell -81,
// the 81st of 200 r's reaches cell 0. Thirty line ends move from row -1 to row 29, past the page,
// so nothing is written.
TEST(CrtModel, WriteToPageStopsAtTheBufferEnds) {
  Console c;
  c.crt.MoveCursor(80, 25);
  c.crt.WriteToPage(4, "xyz");
  EXPECT_EQ(c.crt.PeekPage(4, 3998), 'x');
  EXPECT_EQ(c.crt.PeekPage(4, 4000), 'y');  // the spare cell is part of the buffer
  c.crt.MoveCursor(0, 1);                    // remembered column -1
  c.crt.WriteToPage(4, "pq");
  EXPECT_EQ(c.crt.PeekPage(4, 0), 'q');
  c.crt.MoveCursor(0, 0);  // cell -81: nothing reachable
  c.crt.WriteToPage(4, std::string(200, 'r'));
  EXPECT_EQ(c.crt.PeekPage(4, 0), 'r');
  for (int i = 0; i < 30; ++i) c.crt.PageLineEnd();
  c.crt.WriteToPage(4, std::string(100, 's'));  // far below the page
  EXPECT_EQ(c.crt.PeekPage(4, 3998), 'x');
}

// Every cell becomes a space with attribute 0x17, the current colours. Both cursors return to the
// top-left.
TEST(CrtModel, ClearScreenUsesTheCurrentColours) {
  Console c;
  c.crt.Write("text");
  c.crt.MoveCursor(5, 5);
  c.crt.SetBackground(1);
  c.crt.ClearScreen();
  for (int offset = 0; offset < 4000; offset += 2) {
    ASSERT_EQ(c.crt.PeekScreen(offset), ' ');
    ASSERT_EQ(c.crt.PeekScreen(offset + 1), 0x17);
  }
  EXPECT_EQ(c.crt.CursorColumn(), 1);
  EXPECT_EQ(c.crt.CursorRow(), 1);
  EXPECT_EQ(c.crt.PageCursorColumn(), 0);
  c.ExpectShownMatches();
}

// A size of 0 or less hides the cursor and stores 100. Sizes from 1 to 100 are stored and leave it
// visible.
TEST(CrtModel, CursorSize) {
  struct Case {
    int size;
    bool visible;
    int stored;
  };
  const Case cases[] = {{0, false, 100}, {-5, false, 100}, {1, true, 1}, {100, true, 100}};
  for (const Case& k : cases) {
    Console c;
    c.crt.SetCursorSize(k.size);
    EXPECT_EQ(c.crt.CursorVisible(), k.visible) << k.size;
    EXPECT_EQ(c.crt.CursorSize(), k.stored) << k.size;
    EXPECT_EQ(c.out->cursor_visible, k.visible) << k.size;
  }
  Console c;
  // The refused size leaves the starting state, which is visible with size 25.
  c.crt.SetCursorSize(101);  // refused
  EXPECT_TRUE(c.crt.CursorVisible());
  EXPECT_EQ(c.crt.CursorSize(), 25);
}

// The title's bytes reach the output unchanged. Tones below 19 Hz are dropped, so 18, 0 and -5
// never reach the hook. StopTone calls the stop hook, which records 0 here.
TEST(CrtModel, TitleAndToneReachTheHost) {
  Console c;
  c.crt.SetTitle("My \x82");
  EXPECT_EQ(c.out->title, "My \x82");
  c.crt.StartTone(440);  // no hooks yet: nothing happens
  std::vector<int> tones;
  c.crt.SetToneHooks([&](int hz) { tones.push_back(hz); }, [&] { tones.push_back(0); });
  for (int hz : {18, 0, -5, 19, 1000}) c.crt.StartTone(hz);
  c.crt.StopTone();
  EXPECT_EQ(tones, (std::vector<int>{19, 1000, 0}));
}

}  // namespace
}  // namespace basil
