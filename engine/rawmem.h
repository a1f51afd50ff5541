// Reading raw program addresses without trusting them: an address a program
// computed or received may point anywhere, so every read goes through the
// checked copy of engine/lowmem.h and a bad address is the run-time error
// "Access violation at address 0x...", never a crash.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/str.h"

namespace basil {

// A program address: the 32-bit value a program keeps in a long variable,
// taken as unsigned (negative values are the upper half of a 32-bit space).
inline void* ProgramAddress(int32_t address) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(address)));
}

// The zero-terminated text at `address`.
Str TextAtAddress(const void* address);

// True when the `bytes` bytes at `a` and `b` are equal; stops reading at
// the first difference.
bool EqualMemory(const void* a, const void* b, size_t bytes);

}  // namespace basil
