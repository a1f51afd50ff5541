// Statements that show a message and wait for it to be answered.
#include "console/dialog.h"
#include "engine/convert.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"

namespace basil {
namespace {

// Sub-opcode 1: the text output of the evaluation, so a number shows an
// empty message.
bool ShowText(Runtime& rt) {
  const Str text = EvaluateString(rt);
  ShowProgramDialog(rt, SimpleMessage(text.view(), ProgramTitle(rt)));
  return true;
}

// Sub-opcode 41: text, caption, style flags; the answer is dropped.
bool ShowMessageBox(Runtime& rt) {
  const Str text = EvaluateString(rt);
  const Str caption = EvaluateString(rt);
  const int32_t flags = TruncInt32(EvaluateNumber(rt));
  ShowProgramDialog(rt, MessageBoxDialog(text.view(), caption.view(), flags));
  return true;
}

// Sub-opcode 44: text, dialog type, buttons, help context; the answer is
// dropped.
bool ShowMessageDialog(Runtime& rt) {
  const Str text = EvaluateString(rt);
  const int32_t type = RoundInt32(EvaluateNumber(rt));
  const int32_t buttons = RoundInt32(EvaluateNumber(rt));
  RoundInt32(EvaluateNumber(rt));  // the help context: there is no help to show
  ShowProgramDialog(rt, MessageDialog(text.view(), type, buttons, ProgramTitle(rt)));
  return true;
}

}  // namespace

void RegisterDialogStatements() {
  gKeywords[1] = ShowText;
  gKeywords[41] = ShowMessageBox;
  gKeywords[44] = ShowMessageDialog;
}

}  // namespace basil
