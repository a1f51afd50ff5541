// Statements that set process-wide number state: the random generator's
// seed and the decimal separator of every number <-> text conversion.
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "eval/numeric.h"
#include "eval/numtext.h"
#include "eval/random.h"
#include "interp/dispatch.h"

namespace basil {
namespace {

// Sub-opcode 24: a flag byte; 11 reseeds from the clock, anything else is
// followed by a seed expression whose truncation becomes the state.
bool RandomizeSeed(Runtime& rt) {
  RandomizeFromClock();
  if (ReadByte(rt) != 11) SetRandomState(uint32_t(Trunc(EvaluateNumber(rt))));
  return true;
}

// Sub-opcode 60: the first character of a text, or the character whose code
// is the low 8 bits of a number's truncation. An empty text has no first
// character and leaves the separator as it is.
bool SetDecimalSeparatorStatement(Runtime& rt) {
  double number;
  Str text;
  if (!EvaluateExpression(rt, number, text)) SetDecimalSeparator(char(Trunc(number) & 0xFF));
  else if (!text.empty()) SetDecimalSeparator(text.data()[0]);
  return true;
}

}  // namespace

void RegisterNumberSettings() {
  gKeywords[24] = RandomizeSeed;
  gKeywords[60] = SetDecimalSeparatorStatement;
}

}  // namespace basil
