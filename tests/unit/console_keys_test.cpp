// The console screen's key reading and line input.
#include <gtest/gtest.h>

#include "console/crt.h"
#include "platform/console_fakes.h"

namespace basil {
namespace {

// Builds a Crt over a recording screen and scripted keys. The Crt owns both fakes, and out and in
// keep plain pointers so tests can queue input and inspect output. They are declared before crt
// because members initialize in declaration order, and crt's initializer reads them.
struct Console {
  explicit Console(bool terminal = false)
      : out(new RecordingOutput(terminal)), in(new ScriptedInput(terminal)) {}
  RecordingOutput* out;
  ScriptedInput* in;
  Crt crt{std::unique_ptr<ConsoleOutput>(out), std::unique_ptr<ConsoleInput>(in)};

  // Reads count screen characters of one row, starting at the 1-based column from and stopping at
  // kColumns; Row(1, 77, 4) gives columns 77 to 80.
  std::string Row(int row, int from = 1, int count = Crt::kColumns) const {
    std::string s;
    for (int c = from; c < from + count && c <= Crt::kColumns; ++c) {
      s += static_cast<char>(crt.PeekScreenAt(row, c, 0));
    }
    return s;
  }
};

TEST(CrtKeys, ReadKeyCodeFollowsTheControlKeyState) {
  struct Case {
    const char* name;
    KeyEvent key;
    uint8_t raw;
    int expected;
  };
  // raw goes to SetRawKeys. A key with a character gives that character. A key without one, or an
  // enhanced key even with one, gives the negated scan code, so keypad Enter (13, scan 28) gives
  // -28. Lone modifier and lock keys give 0 unless raw is nonzero.
  const Case cases[] = {
      {"letter", {true, 'a', 30, 0}, 0, 'a'},
      {"high character", {true, 0x82, 0, 0}, 0, 0x82},
      {"up arrow", {true, 0, 72, kEnhancedKey}, 0, -72},
      {"keypad Enter", {true, 13, 28, kEnhancedKey}, 0, -28},
      {"F1", {true, 0, 59, 0}, 0, -59},
      {"Shift+F1", {true, 0, 59, kShiftDown}, 0, -59},
      {"Shift alone", {true, 0, 42, kShiftDown}, 0, 0},
      {"Shift alone, raw keys", {true, 0, 42, kShiftDown}, 1, -42},
      {"right Shift alone", {true, 0, 54, kShiftDown}, 0, 0},
      {"Ctrl alone", {true, 0, 29, kLeftCtrl}, 0, 0},
      {"Ctrl alone, raw keys", {true, 0, 29, kLeftCtrl}, 7, -29},
      {"Alt alone with Num Lock", {true, 0, 56, kLeftAlt | kNumLock}, 0, 0},
      {"Caps Lock", {true, 0, 58, kCapsLock}, 0, 0},
      {"Num Lock", {true, 0, 69, kNumLock}, 0, 0},
      {"Scroll Lock", {true, 0, 70, kScrollLock}, 0, 0},
      {"Ctrl+A", {true, 1, 30, kLeftCtrl}, 0, 1},
      {"Shift+letter", {true, 'A', 30, kShiftDown}, 1, 'A'},
      {"Caps Lock on, letter", {true, 'A', 30, kCapsLock}, 0, 'A'},
      {"Ctrl+up arrow", {true, 0, 72, kLeftCtrl | kEnhancedKey}, 0, -72},
      {"Num Lock on, up arrow", {true, 0, 72, kNumLock | kEnhancedKey}, 0, -72},
      {"no character, no scan", {true, 0, 0, 0}, 0, 0},
  };
  // A fresh console per case keeps the raw setting and any leftover event from reaching the next
  // case.
  for (const Case& k : cases) {
    Console c;
    c.crt.SetRawKeys(k.raw);
    c.in->events.push_back(InputEvent{InputEvent::kKey, k.key});
    EXPECT_EQ(c.crt.ReadKeyCode(), k.expected) << k.name;
    EXPECT_TRUE(c.in->events.empty()) << k.name;
  }
}

TEST(CrtKeys, NothingPendingReadsZeroAtOnce) {
  Console c;
  EXPECT_FALSE(c.crt.KeyAvailable());
  EXPECT_EQ(c.crt.ReadKeyCode(), 0);
}

TEST(CrtKeys, KeyUpEventsAreSkipped) {
  Console c;
  // The last argument false makes a key-up. The leading x key-up is passed over to reach y, and
  // the trailing y key-up is consumed by a read that returns 0.
  c.in->Key('x', 45, 0, false).Key('y', 21).Key('y', 21, 0, false);
  EXPECT_TRUE(c.crt.KeyAvailable());  // a key-up event is a key event
  EXPECT_EQ(c.crt.ReadKeyCode(), 'y');
  EXPECT_TRUE(c.crt.KeyAvailable());
  EXPECT_EQ(c.crt.ReadKeyCode(), 0);  // only a key-up was left
  EXPECT_TRUE(c.in->events.empty());
}

TEST(CrtKeys, OtherEventAtTheHeadDiscardsAllPendingInput) {
  Console c;
  // A non-key event at the head makes KeyAvailable drop the whole queue, including the keys behind
  // it. Below, a read that reaches such an event does the same.
  c.in->Other().Key('a').Key('b');
  EXPECT_FALSE(c.crt.KeyAvailable());
  EXPECT_TRUE(c.in->events.empty());
  c.in->Key('a').Other().Key('b');
  EXPECT_EQ(c.crt.ReadKeyCode(), 'a');
  EXPECT_EQ(c.crt.ReadKeyCode(), 0);
  EXPECT_TRUE(c.in->events.empty());
}

TEST(CrtKeys, ReadLineFromAStreamComesFromTheInput) {
  Console c;
  c.in->lines = {"first", ""};
  std::string line = "stale";
  ASSERT_TRUE(c.crt.ReadLine(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(c.crt.ReadLine(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(c.crt.ReadLine(line));  // end of input
  EXPECT_EQ(c.out->text, "");          // nothing echoed
}

TEST(CrtKeys, LineEditingOnTheTerminalEchoesOnTheScreen) {
  Console c(true);
  c.crt.Write("? ");
  // Backspace (8) erases c from the screen as well, the up arrow adds nothing, and Enter leaves
  // the cursor at the start of the next row.
  c.in->Type("abc").Key(8, 14).Type("d").Key(0, 72, kEnhancedKey).Key(13, 28);
  std::string line;
  ASSERT_TRUE(c.crt.ReadLine(line));
  EXPECT_EQ(line, "abd");
  EXPECT_EQ(c.Row(1, 1, 7), "? abd  ");
  EXPECT_EQ(c.crt.CursorRow(), 2);
  EXPECT_EQ(c.crt.CursorColumn(), 1);
}

TEST(CrtKeys, LineEditingErasesAcrossTheRowEnd) {
  Console c(true);
  c.crt.MoveCursor(78, 1);
  c.in->Type("xyz").Key(8).Key(8).Key(13);
  std::string line;
  ASSERT_TRUE(c.crt.ReadLine(line));
  EXPECT_EQ(line, "x");
  EXPECT_EQ(c.Row(1, 77, 4), " x  ");
  EXPECT_EQ(c.crt.CursorRow(), 2);
}

TEST(CrtKeys, LineEditingErasesAfterTheEchoScrolled) {
  Console c(true);
  c.crt.MoveCursor(1, 25);
  // The 81st q on the bottom row scrolls once, leaving 80 on row 24 and one on row 25. Two
  // backspaces erase back across the row start, leaving 79 on row 24. The Tab is erased again, and
  // ! fills column 80.
  c.in->Type(std::string(81, 'q'));
  c.in->Key(8).Key(8);
  c.in->Type("\t").Key(8).Type("!");
  std::string line;
  ASSERT_FALSE(c.crt.ReadLine(line));  // the input ends before Enter
  EXPECT_EQ(c.out->scrolled, 1);
  EXPECT_EQ(c.Row(24), std::string(79, 'q') + "!");
  EXPECT_EQ(c.Row(25, 1, 3), "   ");
  EXPECT_EQ(c.crt.CursorRow(), 25);
  EXPECT_EQ(c.crt.CursorColumn(), 1);
}

TEST(CrtKeys, EscClearsTheLineAndCtrlDOnAnEmptyLineEndsInput) {
  Console c(true);
  // Esc (27) clears the line and its echo. Ctrl+D (4) ends input only on an empty line: after a it
  // does nothing, but after the backspace it makes ReadLine return false and leaves the five
  // events of never unread.
  c.in->Type("junk").Key(27, 1).Type("ok").Key(13);
  std::string line;
  ASSERT_TRUE(c.crt.ReadLine(line));
  EXPECT_EQ(line, "ok");
  EXPECT_EQ(c.Row(1, 1, 5), "ok   ");
  c.in->Type("a").Key(4).Key(8).Key(4).Type("never");
  EXPECT_FALSE(c.crt.ReadLine(line));
  EXPECT_EQ(c.in->events.size(), 5u);
}

TEST(CrtKeys, ReadRawIsBoundedTo32768Bytes) {
  Console c;
  c.in->raw = std::string(40000, 'r');
  // Zero and negative lengths read nothing, and one call returns at most 32768 bytes even with
  // 40000 pending.
  EXPECT_EQ(c.crt.ReadRaw(0), "");
  EXPECT_EQ(c.crt.ReadRaw(-3), "");
  EXPECT_EQ(c.crt.ReadRaw(5), "rrrrr");
  EXPECT_EQ(c.crt.ReadRaw(50000).size(), 32768u);
}

}  // namespace
}  // namespace basil
