// Numeric functions whose every statement is a test, a jump or a result
// followed by its return (the shape of most small recursive functions) run
// from the calling node itself: the statements count, move the read
// position, the call depth and the return stack exactly as the statement
// loop would, without its lookups and its native frame. Any other routine
// keeps the statement loop.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/guard.h"
#include "engine/runtime.h"
#include "eval/nodes.h"

namespace basil {


struct DirectStep {
  // The steps after kResult have their condition or result in `shape`,
  // read in place: a comparison of a parameter with a constant, the
  // parameter alone, or its sum with a constant.
  enum How : uint8_t { kTest, kJump, kResult, kTestEq, kTestNe, kTestGt, kTestLt, kTestGe, kTestLe, kResultParam,
                       kResultSum };
  How how;
  int32_t at;                      // the statement's position
  const NumNode* value = nullptr;  // the test's condition or the result
  ParamConst shape{};
  uint32_t next = 0;               // the step after a non-zero test; a jump's step
  uint32_t ifZero = 0;             // the step after a zero test
  int32_t returnAt = 0;            // the result's return statement
};

struct DirectRoutine {
  std::vector<DirectStep> steps;  // steps[0] is the routine's first statement
};

// The routine whose header is at `entry`, when it has that shape; nullptr
// otherwise. Built once per entry, kept with the statement cache.
const DirectRoutine* DirectRoutineAt(Runtime& rt, int32_t entry);

// A call whose arguments are in place: returns the routine's result, with
// the read position at `resume` as the statement loop's caller leaves it.
// Steps are counted only while a step limit is set.
double RunDirectCounted(Runtime& rt, const DirectRoutine& r, int32_t resume);
double RunDirectUncounted(Runtime& rt, const DirectRoutine& r, int32_t resume);
inline double RunDirect(Runtime& rt, const DirectRoutine& r, int32_t resume) {
  return rt.stepBudget > kUncountedSteps ? RunDirectUncounted(rt, r, resume) : RunDirectCounted(rt, r, resume);
}

}  // namespace basil
