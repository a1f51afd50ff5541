/*
 * Each call derives its integer or float from the generator's new state; the state can also be
 * read, set, or seeded from the microsecond clock.
 */
#include "eval/random.h"

#include <chrono>

#include "eval/numeric.h"

namespace basil {

namespace {

uint32_t g_state = 0;  // 0 until the program randomizes

uint32_t Step() { return g_state = g_state * 134775813u + 1u; }

}  // namespace

int32_t NextRandomInteger(double n) {
  auto range = uint32_t(Round(n));  // fails before the state moves
  // For example, range 10 and a new state of 2^31 give (2^31 * 10) >> 32 = 5.
  return int32_t((uint64_t(Step()) * range) >> 32);
}

double NextRandomFloat() { return Step() * 0x1p-32; }

uint32_t RandomState() { return g_state; }
void SetRandomState(uint32_t state) { g_state = state; }

void RandomizeFromClock() {
  auto ticks = std::chrono::system_clock::now().time_since_epoch();
  g_state = uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(ticks).count());
}

}  // namespace basil
