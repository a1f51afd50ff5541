// Text forms of numbers used by the print statements.
#pragma once
#include "engine/str.h"

namespace basil {

// The decimal text of trunc(v) when v is whole and fits 32 bits, otherwise
// the general text form with 15 significant digits.
Str PlainNumberText(double v);

}  // namespace basil
