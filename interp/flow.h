// Counted-loop steps shared by the loop statements and their compiled forms.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

// True when a loop from `start` to `limit` by `step` runs no iteration.
bool LoopSkipped(double start, double limit, double step);
// Pushes a loop record (scope 1: global variable, else local).
void PushLoop(Runtime& rt, uint8_t scope, uint8_t kind, int16_t index, double limit, double step);
// Steps the innermost loop's variable; true when the body runs again, else
// the record is popped.
bool LoopContinues(Runtime& rt);

}  // namespace basil
