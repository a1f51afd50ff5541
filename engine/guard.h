// The native stack guard: statement loops and evaluations nest on the C++
// stack (calls, nested expressions), so a deep enough program or a corrupt
// image could overflow it. Each nesting level checks the remaining room.
#pragma once
#include "engine/runtime.h"

namespace basil {

[[noreturn]] void NestingTooDeep();

// The stack pointer itself where the processor's register can be read: the
// frame address would make every function that checks keep a frame pointer.
[[gnu::always_inline]] inline const char* NativeStackPosition() {
#if defined(__x86_64__)
  const char* sp;
  asm("mov %%rsp, %0" : "=r"(sp));
  return sp;
#elif defined(__aarch64__)
  const char* sp;
  asm("mov %0, sp" : "=r"(sp));
  return sp;
#else
  return static_cast<const char*>(__builtin_frame_address(0));
#endif
}

inline void CheckNativeStack(const Runtime& rt) {
  if (NativeStackPosition() < rt.stackLimit) NestingTooDeep();
}

}  // namespace basil
