// Counted-loop steps shared by the loop statements and their compiled forms.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/runtime.h"

namespace basil {

// True when a loop from `start` to `limit` by `step` runs no iteration.
bool LoopSkipped(double start, double limit, double step);
// Pushes a loop record (scope 1: global variable, else local).
void PushLoop(Runtime& rt, uint8_t scope, uint8_t kind, int16_t index, double limit, double step);
// One record of the loop stack, 20 bytes as the stack holds it.
#pragma pack(push, 1)
struct LoopRecord {
  uint8_t scope;  // 1: the loop variable is global, else local
  uint8_t kind;
  int16_t index;
  double limit;
  double step;
};
#pragma pack(pop)
static_assert(sizeof(LoopRecord) == kLoopRecord);

// Every loop that is not the common one below, and every error.
bool SteppedLoopContinues(Runtime& rt);

// Steps the innermost loop's variable; true when the body runs again, else
// the record is popped. The common loop, a declared global long stepped by
// a whole number, is stepped here: every pass of every counted loop ends in
// this.
[[gnu::always_inline]] inline bool LoopContinues(Runtime& rt) {
  if (rt.loopPos >= kLoopRecord) {
    LoopRecord r;
    std::memcpy(&r, rt.loopStack.data() + rt.loopPos - kLoopRecord, kLoopRecord);
    ByteStore& store = rt.scalars[kLong];
    int64_t offset = int64_t{r.index} * 4;
    if (r.scope == 1 && r.kind == kLong && store.Holds(offset, 4) && r.step >= -2147483648.0 &&
        r.step <= 2147483647.0) {
      uint8_t* p = store.data() + offset;
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(static_cast<int32_t>(r.step)));
      std::memcpy(p, &v, sizeof v);
      double value = v;
      if ((r.step < 0 && value >= r.limit) || (r.step > 0 && value <= r.limit)) return true;
      rt.loopPos -= kLoopRecord;
      return false;
    }
  }
  return SteppedLoopContinues(rt);
}

}  // namespace basil
