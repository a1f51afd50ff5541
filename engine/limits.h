// Limits that keep a corrupt or hostile image from asking for absurd
// amounts of memory. Far above what real programs declare; the fuzzing
// harness lowers them.
#pragma once
#include <cstdint>

namespace basil {

// Elements one array declaration or list growth may ask for.
extern int64_t gMaxElements;
// Elements all declarations of the run may still ask for (unlimited unless
// the fuzzing harness sets it for each input).
extern int64_t gElementsLeft;
// Objects (forms, controls, fonts ...) one run may make.
extern int64_t gMaxObjects;
// Declared length of one fixed-length string or record field.
extern int32_t gMaxFixedLength;

// The declared length of a fixed string from its evaluated length.
int32_t FixedLength(double length);

}  // namespace basil
