// Printing values.
#include "console/textout.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "eval/numtext.h"
#include "interp/dispatch.h"

namespace basil {

// Sub-opcode 59: the value's text as raw bytes to the standard output
// handle, bypassing any buffered text output; a line end is one LF byte.
static bool PrintToStdOut(Runtime& rt) {
  double number;
  Str text;
  if (!EvaluateExpression(rt, number, text)) text = Str(PlainNumberText(number));
  if (ReadByte(rt) != 11) text.Append("\n", 1);
  WriteStandardOutput(text.data(), text.size());
  return true;
}

void RegisterOutputStatements() {
  gKeywords[59] = PrintToStdOut;
}

}  // namespace basil
