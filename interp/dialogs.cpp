// Statements that show a message and wait for it to be answered.
#include "console/dialog.h"
#include "engine/convert.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"

namespace basil {
namespace {

std::string Title(const Runtime& rt) {
  return rt.parameters.empty() ? std::string() : ProgramTitle(rt.parameters[0].view());
}

// Sub-opcode 1: the text output of the evaluation, so a number shows an
// empty message.
bool ShowText(Runtime& rt) {
  const Str text = EvaluateString(rt);
  ShowDialog(SimpleMessage(text.view(), Title(rt)));
  return true;
}

// Sub-opcode 41: text, caption, style flags; the answer is dropped.
bool ShowMessageBox(Runtime& rt) {
  const Str text = EvaluateString(rt);
  const Str caption = EvaluateString(rt);
  const int32_t flags = TruncInt32(EvaluateNumber(rt));
  ShowDialog(MessageBoxDialog(text.view(), caption.view(), flags));
  return true;
}

// Sub-opcode 44: text, dialog type, buttons, help context; the answer is
// dropped.
bool ShowMessageDialog(Runtime& rt) {
  const Str text = EvaluateString(rt);
  const int32_t type = RoundInt32(EvaluateNumber(rt));
  const int32_t buttons = RoundInt32(EvaluateNumber(rt));
  RoundInt32(EvaluateNumber(rt));  // the help context: there is no help to show
  ShowDialog(MessageDialog(text.view(), type, buttons, Title(rt)));
  return true;
}

}  // namespace

void RegisterDialogStatements() {
  gKeywords[1] = ShowText;
  gKeywords[41] = ShowMessageBox;
  gKeywords[44] = ShowMessageDialog;
}

}  // namespace basil
