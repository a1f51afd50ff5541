// Reading operands from the program image at the read position.
//
// Reading past the end yields no bytes: the position stays at the end, a
// byte read there is 11 (the "absent / stop" value of flag bytes, so every
// operand loop ends) and wider reads are 0. Positions set from outside
// (jumps, calls, returns) that fall outside the image land on its end, so the
// running statement loop stops at its next position check.
#pragma once
#include <cstring>

#include "engine/runtime.h"

namespace basil {

inline uint8_t ReadByte(Runtime& rt) {
  if (rt.pos < rt.size) return rt.code[rt.pos++];
  rt.pos = rt.size;
  return 11;
}

template <class T> inline T ReadRaw(Runtime& rt) {
  T value{};
  if (rt.pos <= rt.size - static_cast<int32_t>(sizeof(T))) {
    std::memcpy(&value, rt.code + rt.pos, sizeof(T));
    rt.pos += sizeof(T);
  } else {
    rt.pos = rt.size;
  }
  return value;
}

inline int16_t ReadI16(Runtime& rt) { return ReadRaw<int16_t>(rt); }
inline int32_t ReadI32(Runtime& rt) { return ReadRaw<int32_t>(rt); }

inline void Seek(Runtime& rt, int64_t position) {
  rt.pos = (position < 0 || position > rt.size) ? rt.size : static_cast<int32_t>(position);
}

// Relative jumps count from the byte after the offset field, which is where
// the position stands once the offset has been read.
inline void JumpBy(Runtime& rt, int32_t offset) { Seek(rt, int64_t{rt.pos} + offset); }

}  // namespace basil
