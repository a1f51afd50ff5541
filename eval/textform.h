// Text forms of numbers and numbers from text, as the evaluator and the
// print statements need them.
#pragma once
#include "engine/str.h"

namespace basil {

// The decimal text of trunc(v) when v is whole and fits 32 bits, otherwise
// the general text form with 15 significant digits.
Str PlainNumberText(double v);
// The general text form with `precision` significant digits.
Str GeneralText(double v, int precision);
// The lenient number-from-text scan (a failed conversion is a RunError).
double NumberFromText(const Str& text);

}  // namespace basil
