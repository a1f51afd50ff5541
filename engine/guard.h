// The native stack guard: statement loops and evaluations nest on the C++
// stack (calls, nested expressions), so a deep enough program or a corrupt
// image could overflow it. Each nesting level checks the remaining room.
#pragma once
#include "engine/runtime.h"

namespace basil {

[[noreturn]] void NestingTooDeep();

inline void CheckNativeStack(const Runtime& rt) {
  if (static_cast<const char*>(__builtin_frame_address(0)) < rt.stackLimit) NestingTooDeep();
}

}  // namespace basil
