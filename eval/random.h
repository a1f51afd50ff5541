// The process-wide random generator behind the random-number function and
// the randomize statement: state <- state * 134775813 + 1 (mod 2^32).
#pragma once
#include <cstdint>

namespace basil {

// Steps the generator; the high 32 bits of state * Round(n), both taken as
// unsigned 32-bit numbers: 0 .. Round(n) - 1 for positive n.
int32_t NextRandomInteger(double n);
// Steps the generator; state * 2^-32, in [0, 1).
double NextRandomFloat();
uint32_t RandomState();
void SetRandomState(uint32_t state);  // the randomize statement passes Trunc(seed)
void RandomizeFromClock();

}  // namespace basil
