// Console statements and functions run in-process on a console whose screen
// and keys are fakes: extended and modifier keys through the key function,
// and dialogs drawn over the screen and answered with keys.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "console/dialog.h"
#include "console/session.h"
#include "engine/loader.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"
#include "platform/console_fakes.h"
#include "tools/isa/asm.h"

namespace basil {
namespace {

// Keys that run a hook each time the console waits for input (to look at the
// screen while a dialog shows).
class WatchedInput : public ScriptedInput {
 public:
  using ScriptedInput::ScriptedInput;
  bool Wait() override {
    if (on_wait) on_wait();
    return ScriptedInput::Wait();
  }
  std::function<void()> on_wait;
};

struct Program {
  RecordingOutput* out;
  WatchedInput* in;
  Runtime rt;

  explicit Program(bool terminal_out = true, bool terminal_in = true)
      : out(new RecordingOutput(terminal_out)), in(new WatchedInput(terminal_in)) {
    InstallConsole(std::make_unique<Crt>(std::unique_ptr<ConsoleOutput>(out),
                                         std::unique_ptr<ConsoleInput>(in)));
    InitDispatch();
    InitEvaluator();
    InitialiseRunTime(rt);
    rt.parameters.emplace_back("/somewhere/prog.img");
  }
  ~Program() { InstallConsole(nullptr); }

  void Run(const std::string& source) {
    std::string error;
    ASSERT_TRUE(LoadImage(rt, isa::Assemble(".code\n" + source + "\n  end\n", "."), error)) << error;
    try {
      RunStatements(rt);
    } catch (const ProgramExit&) {
    }
  }
  std::string Text(int index) { return std::string(rt.StringVar(index).view()); }
  double Number(int index) { return rt.scalars[kDouble].Get<double>(index * 8); }
  std::string Row(int row) {
    std::string s;
    for (int c = 1; c <= Crt::kColumns; ++c) s += static_cast<char>(TheConsole().PeekScreenAt(row, c, 0));
    return s;
  }
};

TEST(ConsoleKeys, ExtendedAndModifierKeysThroughTheKeyFunction) {
  Program p;
  p.in->Key(0, 72, kEnhancedKey)       // up arrow: Esc and the scan code 72 ('H')
      .Key(0, 42, kShiftDown)          // Shift alone: nothing
      .Key(0, 42, kShiftDown)          // ... unless keys report raw: -42 ('*')
      .Key('a', 30, 0, false)          // a key-up is passed over ...
      .Key('q', 16, kShiftDown);       // ... to a character with Shift: the character
  p.Run(R"(
    declare new scalar str 0
    declare new scalar str 1
    declare new scalar str 2
    declare new scalar str 3
    declare new scalar str 4
    assign.global str 0 [fn inkey]
    assign.global str 1 [fn inkey]
    keymode 1
    assign.global str 2 [fn inkey]
    assign.global str 3 [fn inkey]
    assign.global str 4 [fn inkey]
  )");
  EXPECT_EQ(p.Text(0), "\x1BH");
  EXPECT_EQ(p.Text(1), "");
  EXPECT_EQ(p.Text(2), "\x1B*");
  EXPECT_EQ(p.Text(3), "q");
  EXPECT_EQ(p.Text(4), "");  // nothing left: no wait
}

TEST(ConsoleDialogs, DrawnOverTheScreenAndAnsweredWithKeys) {
  Program p;
  std::vector<std::string> shown;  // the screen rows each time keys are awaited
  p.in->on_wait = [&] {
    std::string screen;
    for (int r = 1; r <= Crt::kRows; ++r) screen += p.Row(r) + "\n";
    shown.push_back(screen);
  };
  // Yes/No/Cancel with the second button default: Right moves to Cancel,
  // Left and Tab back and forth, Enter presses the focused one.
  p.in->Key(0, 77, kEnhancedKey).Key(0, 75, kEnhancedKey).Key(9, 15).Key(13, 28);
  p.Run(R"(
    declare new scalar double 0
    print [lit str "underneath"] yes
    assign.global double 0 [fn msgbox [lit str "Keep the changes?"] [lit str "Question"] [lit long 0x103]]
  )");
  EXPECT_EQ(p.Number(0), kResultCancel);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find(" Question "), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("Keep the changes?"), std::string::npos);
  EXPECT_NE(shown[0].find("[Yes]  [No]  [Cancel]"), std::string::npos);
  EXPECT_NE(shown[0].find('\xC9'), std::string::npos);  // the frame's corner
  // The screen and the cursor are back as they were.
  EXPECT_EQ(p.Row(1).substr(0, 11), "underneath ");
  EXPECT_EQ(p.Row(12), std::string(80, ' '));
  EXPECT_EQ(TheConsole().CursorRow(), 2);
  EXPECT_TRUE(TheConsole().CursorVisible());
  EXPECT_EQ(p.out->cells[11 * 80 + 40].ch, ' ');  // the terminal shows it too
}

TEST(ConsoleDialogs, KeysThatAnswer) {
  struct Case {
    const char* what;
    int flags;
    std::vector<uint8_t> keys;
    int result;
  };
  const std::vector<Case> cases = {
      {"letter", 3, {'n'}, kResultNo},
      {"Esc with Cancel", 3, {27}, kResultCancel},
      {"Esc without Cancel does nothing", 4, {27, 'y'}, kResultYes},
      {"Esc on OK alone", 0, {27}, kResultOk},
      {"Space presses the default", 0x102, {' '}, kResultRetry},
      {"other keys do nothing", 2, {'x', '5', 'i'}, kResultIgnore},
      {"end of input: the default", 0x101, {}, kResultCancel},
  };
  for (const Case& c : cases) {
    Program p;
    for (uint8_t k : c.keys) p.in->Key(k);
    p.Run("declare new scalar double 0\n assign.global double 0 [fn msgbox [lit str \"t\"] [lit str \"c\"] [lit long " +
          std::to_string(c.flags) + "]]");
    EXPECT_EQ(p.Number(0), c.result) << c.what;
  }
}

TEST(ConsoleDialogs, StandardErrorWhenOnlyTheKeysAreATerminal) {
  Program p(/*terminal_out=*/false, /*terminal_in=*/true);
  p.in->Key('r');
  testing::internal::CaptureStderr();
  p.Run(R"(
    declare new scalar double 0
    assign.global double 0 [fn msgdialog [lit str "Disk busy"] [lit long 1] [lit long 224] [lit long 0]]
  )");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "== Error ==\nDisk busy\n<Abort> [Retry] [Ignore] ? Retry\n");
  EXPECT_EQ(p.Number(0), kResultRetry);
}

// What the terminal showed while a dialog answered without a keyboard
// paused, and for how long it asked to stay.
struct PauseSeen {
  RecordingOutput* out = nullptr;
  std::vector<std::string> screens;  // rows joined by line ends
  std::vector<std::chrono::milliseconds> lengths;
};
PauseSeen gPauseSeen;

void RecordPause(std::chrono::milliseconds how_long) {
  std::string screen;
  for (size_t i = 0; i < gPauseSeen.out->cells.size(); ++i) {
    screen += static_cast<char>(gPauseSeen.out->cells[i].ch);
    if (i % Crt::kColumns == Crt::kColumns - 1) screen += '\n';
  }
  gPauseSeen.screens.push_back(screen);
  gPauseSeen.lengths.push_back(how_long);
}

TEST(ConsoleDialogs, ScreenWithoutKeysShowsTheDefaultAnswerOnTheScreen) {
  Program p(/*terminal_out=*/true, /*terminal_in=*/false);
  p.in->Type("n");  // piped bytes are the program's input, never an answer
  gPauseSeen = PauseSeen{p.out, {}, {}};
  SetDialogPause(RecordPause);
  testing::internal::CaptureStderr();
  p.Run(R"(
    declare new scalar double 0
    declare new scalar str 0
    print [lit str "underneath"] yes
    assign.global double 0 [fn msgbox [lit str "Keep the changes?"] [lit str "Question"] [lit long 0x103]]
    assign.global str 0 [fn inkey]
  )");
  SetDialogPause(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(p.Number(0), kResultNo);
  EXPECT_EQ(p.Text(0), "n");
  ASSERT_EQ(gPauseSeen.screens.size(), 1u);
  const std::string& shown = gPauseSeen.screens[0];
  EXPECT_NE(shown.find(" Question "), std::string::npos) << shown;
  EXPECT_NE(shown.find("Keep the changes?"), std::string::npos) << shown;
  EXPECT_NE(shown.find("answered: No (no keyboard)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[Yes]  [No]  [Cancel]"), std::string::npos) << shown;
  EXPECT_GE(gPauseSeen.lengths[0], std::chrono::seconds(2));
  // Afterwards the screen and the cursor are back as they were.
  EXPECT_EQ(p.Row(1).substr(0, 11), "underneath ");
  EXPECT_EQ(p.Row(12), std::string(80, ' '));
  EXPECT_EQ(p.out->cells[11 * 80 + 40].ch, ' ');
  EXPECT_EQ(TheConsole().CursorRow(), 2);
  EXPECT_TRUE(TheConsole().CursorVisible());
}

TEST(ConsoleDialogs, LongTextWithoutKeysStaysLongerAndFitsTheScreen) {
  Program p(true, false);
  gPauseSeen = PauseSeen{p.out, {}, {}};
  SetDialogPause(RecordPause);
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + "\\n";
  p.Run("showtext [lit str \"" + lines + "\"]");
  SetDialogPause(nullptr);
  ASSERT_EQ(gPauseSeen.screens.size(), 1u);
  const std::string& shown = gPauseSeen.screens[0];
  EXPECT_NE(shown.find("answered: OK (no keyboard)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[OK]"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("line 20"), std::string::npos) << shown;  // cut to fit
  EXPECT_GT(gPauseSeen.lengths[0], std::chrono::seconds(2));
  EXPECT_LE(gPauseSeen.lengths[0], std::chrono::seconds(8));
}

TEST(ConsoleDialogs, KeysWithoutScreenAskOnTheKeysTerminal) {
  Program p(/*terminal_out=*/false, /*terminal_in=*/true);
  p.in->promptable = true;
  p.in->Key('r');
  testing::internal::CaptureStderr();  // a file: it gets a copy
  p.Run(R"(
    declare new scalar double 0
    print [lit str "data"] yes
    assign.global double 0 [fn msgdialog [lit str "Disk busy"] [lit long 1] [lit long 224] [lit long 0]]
  )");
  const std::string asked = "== Error ==\nDisk busy\n<Abort> [Retry] [Ignore] ? Retry\n";
  EXPECT_EQ(p.in->prompted, asked);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), asked);
  EXPECT_EQ(p.out->text, "data\n");  // standard output keeps the program's bytes alone
  EXPECT_EQ(p.Number(0), kResultRetry);
}

TEST(DialogSpecs, CodePage1252TextIsShownInUtf8OnStandardError) {
  Program p(false, false);
  testing::internal::CaptureStderr();
  p.Run(R"(showtext [lit str "caf\xE9 \x80"])");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "== prog ==\ncaf\xC3\xA9 \xE2\x82\xAC\n<OK> -> OK\n");
}

TEST(DialogSpecs, ProgramTitle) {
  EXPECT_EQ(ProgramTitle("/a/b/game.img"), "game");
  EXPECT_EQ(ProgramTitle("C:\\x\\TOOL.EXE"), "TOOL");
  EXPECT_EQ(ProgramTitle("plain"), "plain");
  EXPECT_EQ(ProgramTitle("/dir/.hidden"), ".hidden");
}

}  // namespace
}  // namespace basil
