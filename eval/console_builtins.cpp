// Built-in functions that read the console: keys, lines and raw input,
// cursor and cells, the screen's size and handles, and the dialogs that
// answer with a button.
#include "console/dialog.h"
#include "console/session.h"
#include "engine/convert.h"
#include "eval/evaluate.h"
#include "eval/numtext.h"

namespace basil {
namespace {

// 7: the next key without waiting: its character, Esc and the scan code for
// a key without one, or the empty string.
void Key(Runtime&, EvalStack& s) {
  Crt& crt = TheConsole();
  std::string text;
  if (crt.KeyAvailable()) {
    const int k = crt.ReadKeyCode();
    if (k < 0) {
      text = {'\x1B', static_cast<char>(-k)};
    } else if (k > 0) {
      text = {static_cast<char>(k)};
    }
  }
  s.PushStr(Str(text));
}

// 35: one line from standard input; the caller's number output gets the
// line's value too when the line reads as a number.
void ConsoleLine(Runtime&, EvalStack& s) {
  std::string line;
  if (!TheConsole().ReadLine(line)) Fail("Read beyond end of input: no console line left to read");
  try {
    const double value = NumberFromText(line);
    if (s.outNum) *s.outNum = value;
  } catch (const RunError&) {
    // Not a number: only the text counts.
  }
  s.PushStr(Str(line));
}

// 43: the argument is evaluated and ignored.
void CursorColumn(Runtime& rt, EvalStack& s) {
  EvaluateNumber(rt);
  s.PushNum(TheConsole().CursorColumn());
}

void CursorRow(Runtime&, EvalStack& s) { s.PushNum(TheConsole().CursorRow()); }

// 45: the live screen as 4000 bytes.
void ScreenCell(Runtime& rt, EvalStack& s) {
  s.PushNum(TheConsole().PeekScreen(TruncInt32(EvaluateNumber(rt))));
}

// 60: page Round(page) rem 8 (page 0 the live screen, a negative page 0).
void PageCell(Runtime& rt, EvalStack& s) {
  const int32_t page = RoundInt32(EvaluateNumber(rt)) % 8;
  const int32_t offset = RoundInt32(EvaluateNumber(rt));
  Crt& crt = TheConsole();
  s.PushNum(page < 0 ? 0 : page == 0 ? crt.PeekScreen(offset) : crt.PeekPage(page, offset));
}

// 115: row, column (1-based), which (non-zero: the attribute).
void ScreenCellAt(Runtime& rt, EvalStack& s) {
  const int32_t row = TruncInt32(EvaluateNumber(rt));
  const int32_t column = TruncInt32(EvaluateNumber(rt));
  const int32_t which = TruncInt32(EvaluateNumber(rt));
  s.PushNum(TheConsole().PeekScreenAt(row, column, which));
}

void IsConsole(Runtime&, EvalStack& s) { s.PushNum(1); }
void ScreenColumns(Runtime&, EvalStack& s) { s.PushNum(Crt::kColumns); }
void ScreenRows(Runtime&, EvalStack& s) { s.PushNum(Crt::kRows); }
void InputHandle(Runtime&, EvalStack& s) { s.PushNum(0); }   // file descriptor 0
void OutputHandle(Runtime&, EvalStack& s) { s.PushNum(1); }  // file descriptor 1

// 87: up to Round(n) bytes from one read of standard input.
void RawInput(Runtime& rt, EvalStack& s) {
  const int32_t count = RoundInt32(EvaluateNumber(rt));
  s.PushStr(Str(TheConsole().ReadRaw(count)));
}

// 48: text, caption, style flags; the button pressed.
void MessageBoxFunction(Runtime& rt, EvalStack& s) {
  const Str text = EvaluateString(rt);
  const Str caption = EvaluateString(rt);
  const int32_t flags = TruncInt32(EvaluateNumber(rt));
  s.PushNum(ShowProgramDialog(rt, MessageBoxDialog(text.view(), caption.view(), flags)));
}

// 49: text, dialog type, buttons, help context; the button pressed.
void MessageDialogFunction(Runtime& rt, EvalStack& s) {
  const Str text = EvaluateString(rt);
  const int32_t type = RoundInt32(EvaluateNumber(rt));
  const int32_t buttons = RoundInt32(EvaluateNumber(rt));
  RoundInt32(EvaluateNumber(rt));  // the help context: there is no help to show
  s.PushNum(static_cast<uint16_t>(ShowProgramDialog(rt, MessageDialog(text.view(), type, buttons, ProgramTitle(rt)))));
}

}  // namespace

void RegisterConsoleBuiltins() {
  gBuiltins[7] = Key;
  gBuiltins[35] = ConsoleLine;
  gBuiltins[43] = CursorColumn;
  gBuiltins[44] = CursorRow;
  gBuiltins[45] = ScreenCell;
  gBuiltins[48] = MessageBoxFunction;
  gBuiltins[49] = MessageDialogFunction;
  gBuiltins[50] = InputHandle;
  gBuiltins[53] = IsConsole;
  gBuiltins[58] = ScreenColumns;
  gBuiltins[59] = ScreenRows;
  gBuiltins[60] = PageCell;
  gBuiltins[68] = OutputHandle;
  gBuiltins[87] = RawInput;
  gBuiltins[115] = ScreenCellAt;
}

}  // namespace basil
