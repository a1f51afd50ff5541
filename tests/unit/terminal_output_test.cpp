// What the console writes to standard output: the mirrored screen on a
// terminal (checked byte by byte and through a terminal emulator) and the
// unchanged bytes when standard output is not a terminal.
#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "console/crt.h"
#include "platform/cp437.h"
#include "platform/terminal_output.h"

namespace basil {
namespace {

// A terminal emulator fed with everything the console writes.
class Emulator {
 public:
  Emulator(int rows, int cols) : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  void Feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // The character and console attribute the emulator shows at a cell.
  std::pair<char32_t, int> At(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    const char32_t ch = cell.chars[0] == 0 ? U' ' : cell.chars[0];
    return {ch, Colour(cell.fg) | Colour(cell.bg) << 4 | (cell.attrs.underline ? 0x8000 : 0) |
                    (cell.attrs.reverse ? 0x4000 : 0)};
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  static int Colour(const VTermColor& c) {
    if (!VTERM_COLOR_IS_INDEXED(&c) || c.indexed.idx > 15) return 0x100;  // not one we set
    static constexpr int kConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};           // ANSI -> console bits
    return kConsole[c.indexed.idx & 7] | (c.indexed.idx & 8);
  }
  int rows_, cols_;
  VTerm* vt_;
  VTermScreen* screen_;
};

// A console whose terminal output goes into an emulator (and a byte log).
struct MirroredConsole {
  MirroredConsole(int rows, int cols) : emulator(rows, cols) {
    auto out = std::make_unique<TerminalOutput>(
        [this](std::string_view b) {
          bytes += b;
          emulator.Feed(b);
        },
        rows, cols);
    terminal = out.get();
    crt = std::make_unique<Crt>(std::move(out));
  }
  // The emulator's screen equals the model in every shown cell, and its
  // cursor sits at the model's cursor.
  void ExpectMirrored(const char* when) {
    crt->Flush();
    const VTermPos cursor = emulator.Cursor();
    const int top = crt->CursorRow() - 1 - cursor.row;  // the rows the terminal shows
    ASSERT_GE(top, 0) << when;
    ASSERT_LE(top + std::min(emulator.rows(), Crt::kRows), Crt::kRows) << when;
    EXPECT_EQ(cursor.col, std::min(crt->CursorColumn() - 1, emulator.cols() - 1)) << when;
    for (int r = 0; r < std::min(emulator.rows(), Crt::kRows); ++r) {
      for (int c = 0; c < std::min(emulator.cols(), Crt::kColumns); ++c) {
        const auto [ch, attr] = emulator.At(r, c);
        const int ch_model = crt->PeekScreenAt(top + r + 1, c + 1, 0);
        const int attr_model = crt->PeekScreenAt(top + r + 1, c + 1, 1);
        ASSERT_EQ(ch, Cp437ToUnicode(static_cast<uint8_t>(ch_model)))
            << when << ": row " << top + r + 1 << " column " << c + 1;
        ASSERT_EQ(attr, attr_model & 0xC0FF) << when << ": row " << top + r + 1 << " column " << c + 1;
      }
    }
  }
  Emulator emulator;
  std::string bytes;
  TerminalOutput* terminal;
  std::unique_ptr<Crt> crt;
};

TEST(TerminalOutput, AttributesMapToSgrColours) {
  struct Case {
    uint16_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m"},  {0x1E, "\x1b[0;93;44m"}, {0x0C, "\x1b[0;91;40m"},
      {0x4F, "\x1b[0;97;41m"},  {0x21, "\x1b[0;34;42m"}, {0xF0, "\x1b[0;30;107m"},
      {0x86, "\x1b[0;33;100m"}, {0x35, "\x1b[0;35;46m"}, {0x8001, "\x1b[0;34;40;4m"},
      {0x4007, "\x1b[0;37;40;7m"},
  };
  for (const Case& k : cases) EXPECT_EQ(SgrForAttribute(k.attr), k.sgr) << k.attr;
}

TEST(TerminalOutput, WritesOnlyWhatChanged) {
  MirroredConsole m(25, 80);
  m.crt->ClearScreen();  // takes the terminal over and draws it all
  m.crt->Flush();
  EXPECT_EQ(m.bytes.substr(0, 18), "\x1b[0m\x1b[H\x1b[2J\x1b[1;25r");
  m.bytes.clear();

  m.crt->SetForeground(14);
  m.crt->SetBackground(1);
  m.crt->Write("Hi");
  m.crt->Flush();
  EXPECT_EQ(m.bytes, "\x1b[0;93;44mHi");
  m.bytes.clear();

  m.crt->SetForeground(7);
  m.crt->SetBackground(0);
  m.crt->Write("\x82\xC9\x01\x1b[31m");  // code page 437 glyphs; Esc is shown, never sent
  m.crt->Flush();
  EXPECT_EQ(m.bytes, "\x1b[0;37;40m\u00e9\u2554\u263a\u2190[31m");
  m.bytes.clear();

  m.crt->PokeScreen(161, 0x1F);  // redraws that one cell, then puts the cursor back
  EXPECT_EQ(m.bytes, "\x1b[2;1H\x1b[0;97;44m \x1b[1;11H");
  m.bytes.clear();

  m.crt->MoveCursor(1, 25);
  m.bytes.clear();
  m.crt->Write("x\n");  // scrolls by a line feed at the bottom of the region
  m.crt->Flush();
  EXPECT_EQ(m.bytes, "\n\x1b[24;1H\x1b[0;37;40mx\x1b[25;1H" + std::string(80, ' ') + "\x1b[25;1H");
  m.ExpectMirrored("after scrolling");
}

TEST(TerminalOutput, CursorShapeTitleAndRestore) {
  MirroredConsole m(25, 80);
  EXPECT_EQ(m.terminal->RestoreSequence(), "");  // nothing changed yet
  m.crt->SetCursorSize(0);
  EXPECT_EQ(m.bytes, "\x1b[?25l");
  m.bytes.clear();
  m.crt->SetCursorSize(80);
  EXPECT_EQ(m.bytes, "\x1b[?25h\x1b[1 q");
  m.bytes.clear();
  m.crt->SetCursorSize(20);
  EXPECT_EQ(m.bytes, "\x1b[?25h\x1b[3 q");
  m.bytes.clear();
  m.crt->SetTitle("T\x07\x1b\x9c\x82");  // no byte of the title can end the sequence
  EXPECT_EQ(m.bytes, "\x1b[22;0t\x1b]2;T\u2022\u2190\u00a3\u00e9\a");
  m.bytes.clear();
  m.crt->Write("abc");
  EXPECT_EQ(m.terminal->RestoreSequence(), "\x1b[0m\x1b[r\x1b[1;4H\x1b[0 q\x1b[?25h\x1b[23;0t");
}

TEST(TerminalOutput, BellRings) {
  MirroredConsole m(25, 80);
  m.crt->Write("\a");
  m.crt->Flush();
  EXPECT_NE(m.bytes.find('\a'), std::string::npos);
}

// Random work on the screen; after each step the emulator must show exactly
// the model.
void Exercise(MirroredConsole& m, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  for (int step = 0; step < 300; ++step) {
    switch (pick(9)) {
      case 0:
      case 1:
      case 2: {  // any bytes, mostly printable, some line ends
        std::string text;
        for (int n = pick(120); n > 0; --n) {
          const int kind = pick(10);
          text += kind == 0 ? '\n' : kind == 1 ? static_cast<char>(pick(256)) : static_cast<char>(32 + pick(95));
        }
        m.crt->Write(text);
        break;
      }
      case 3:
        m.crt->PokeScreen(pick(4100), pick(65536));
        break;
      case 4:
        m.crt->MoveCursor(pick(84), pick(28));
        break;
      case 5:
        m.crt->SetForeground(pick(256));
        m.crt->SetBackground(pick(16));
        break;
      case 6:
        m.crt->SavePage(pick(8));
        m.crt->CopyPage(pick(8), pick(3) == 0 ? 0 : pick(8));
        break;
      case 7:
        m.crt->Write(std::string(pick(3) * 80 + pick(80), 'w'));
        break;
      case 8:
        if (pick(10) == 0) m.crt->ClearScreen();
        break;
    }
    if (pick(4) == 0) {
      m.ExpectMirrored(("step " + std::to_string(step)).c_str());
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  m.ExpectMirrored("at the end");
}

TEST(TerminalOutput, MirrorMatchesTheModelOnAnEightyByTwentyFiveTerminal) {
  MirroredConsole m(25, 80);
  Exercise(m, 1);
}

TEST(TerminalOutput, MirrorMatchesTheModelOnALargerTerminal) {
  MirroredConsole m(40, 132);
  Exercise(m, 2);
}

TEST(TerminalOutput, ShorterTerminalShowsTheRowsAroundTheCursor) {
  MirroredConsole m(24, 80);
  Exercise(m, 3);
  m.crt->MoveCursor(1, 1);
  m.ExpectMirrored("cursor at the top");
  m.crt->MoveCursor(1, 25);
  m.ExpectMirrored("cursor at the bottom");
}

TEST(TerminalOutput, ResizeRedrawsEverything) {
  MirroredConsole m(25, 80);
  m.crt->Write("before");
  m.crt->Flush();
  m.terminal->Resize(25, 80);
  m.emulator.Feed("\x1b[2J");  // the terminal lost its contents
  m.crt->Write("!");
  m.ExpectMirrored("after a resize");
}

TEST(PassThroughOutput, BytesPassUnchangedAndNothingElseIsWritten) {
  std::string written;
  Crt crt(std::make_unique<PassThroughOutput>([&](std::string_view b) { written += b; }));
  crt.SetForeground(12);
  crt.ClearScreen();
  crt.MoveCursor(5, 5);
  crt.SetTitle("title");
  crt.SetCursorSize(0);
  crt.PokeScreen(0, 'P');
  crt.CopyPage(1, 0);
  crt.MoveCursor(1, 1);
  const std::string text("x\x1b[31m\r\n\x82\t\a\b\x00y", 14);
  crt.Write(text);
  EXPECT_EQ(written, "");  // buffered until flushed
  crt.Flush();
  EXPECT_EQ(written, text);
  // The screen model is kept all the same.
  EXPECT_EQ(crt.PeekScreenAt(1, 1, 0), 'x');
  EXPECT_EQ(crt.PeekScreenAt(1, 2, 0), 27);
  EXPECT_EQ(crt.PeekScreenAt(1, 2, 1), 12);
  EXPECT_EQ(crt.CursorRow(), 2);
}

TEST(PassThroughOutput, LargeOutputIsWrittenBeforeTheFlush) {
  std::string written;
  Crt crt(std::make_unique<PassThroughOutput>([&](std::string_view b) { written += b; }));
  for (int i = 0; i < 1000; ++i) crt.Write(std::string(100, 'a' + i % 26));
  EXPECT_GE(written.size(), 65536u);
  crt.Flush();
  EXPECT_EQ(written.size(), 100000u);
}

}  // namespace
}  // namespace basil
