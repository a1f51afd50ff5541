// Callback entry points: a program takes a subroutine's address as a
// number (built-in function 106) and hands it to a library that calls it.
// One entry point per arity 0-6; each keeps a list of the subroutines
// registered with that arity and runs all of them, in order, per call.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

// Appends `handler` to the arity's list and returns the arity's entry
// address (below 2 GiB); 0 and nothing appended for an arity above 6.
uint32_t RegisterCallback(Runtime& rt, int32_t handler, int arity);

// Runs the handlers registered with `arity` as one call of its entry point
// with `args`; returns the result register truncated to 32 bits.
int32_t RunCallbacks(Runtime& rt, int arity, const int32_t* args);

}  // namespace basil
