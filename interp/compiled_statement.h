// What the statement half of the decode cache shares between its files:
// a compiled statement, the steps of a straight run, and the flat form of
// a run (eval/flat.h) that executes them.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/runtime.h"
#include "eval/flat.h"
#include "interp/direct_calls.h"

namespace basil {

struct NumNode;
struct FastSubscript;

struct CompiledStatement {
  virtual ~CompiledStatement() = default;
  virtual bool Run(Runtime& rt) const = 0;
  int32_t at = 0;   // the opcode's position
  int32_t end = 0;  // the position after the statement
};

struct StatementCache {
  std::vector<const CompiledStatement*> at;      // what the loop runs at each position
  std::vector<const CompiledStatement*> single;  // the one statement at each position
  std::vector<std::unique_ptr<CompiledStatement>> owned;
  // Routines that calls run without the statement loop, by entry; nullptr
  // for an entry looked at and left to the loop.
  std::unordered_map<int32_t, std::unique_ptr<DirectRoutine>> direct;
};

// One statement of a straight run, with what the commonest kinds need to
// run without their own Run.
struct RunStep {
  enum How : uint8_t {
    kAny, kAssignDouble, kAssignLong, kJumpIfZero, kJump, kNext, kSetResult, kReturn,
    kAssignElement,  // to an element whose subscript has a flat form; runs as kAny
  };
  const CompiledStatement* statement;
  const NumNode* value = nullptr;        // kAssign*, kJumpIfZero, kSetResult
  int64_t offset = 0;                    // kAssign*
  int32_t end = 0;
  int32_t target = 0;                    // kJumpIfZero, kJump, kNext
  const FastSubscript* fast = nullptr;   // kAssignElement, with the array's kind
  uint8_t kind = 0;
  How how = kAny;
};

// A run's flat operations and its constants, which follow its temporaries
// in the registers. With `counted`, each statement counts its step as the
// statement loop would.
struct FlatRun {
  int32_t at = 0;
  bool counted = false;
  uint32_t temps = 0;
  std::vector<FlatOp> ops;
  std::vector<double> constants;
};
std::unique_ptr<FlatRun> BuildFlatRun(int32_t at, const std::vector<RunStep>& steps, bool counted);
void RunFlat(Runtime& rt, const FlatRun& run);

[[noreturn, gnu::cold]] void StepLimit(Runtime& rt, int32_t at);
[[noreturn, gnu::cold]] void CallsTooDeep();

StatementCache& StatementCacheOf(Runtime& rt);  // made on first use
// The one statement at `at`, compiled or not, as a run step (kAny when it
// is none of the kinds a run step names).
RunStep StatementStepAt(Runtime& rt, int32_t at);
// A compiled return at `at`: sub-opcode 6's work, its errors included.
bool ReturnFromRoutine(Runtime& rt, int32_t at);

}  // namespace basil
