// Flat code: a straight run of compiled statements and the arithmetic of
// their expressions as one array of operations on registers, executed by
// one dispatch loop (interp/flat_run.cpp) instead of a tree of calls.
//
// An operand is a byte offset into one of two bases: the run's registers
// (temporaries, then constants) or the global double store, which a
// declared global is read from in place. Every other value is loaded into
// a register by an operation of its own; any node without a flat form is
// evaluated by its own Eval into a register, so every expression flattens.
#pragma once
#include <cstdint>
#include <vector>

#include "eval/arith.h"

namespace basil {

struct NumNode;
struct CompiledStatement;
struct Descriptor;

// Where an operand is: a register, a global double read in place, or the
// accumulator, the value the operation just before produced, which the
// loop keeps in a processor register (so a chain of operations does not
// wait for each value to go through memory). Constants become registers
// once the run is built.
enum FlatBase : uint8_t { kRegisters = 0, kGlobalDoubles = 1, kAccumulator = 2, kConstants = 3 };

enum class FlatCode : uint8_t {
  kAdd, kSub, kMul, kDiv,        // float operators, with their finiteness test
  kEq, kNe, kGt, kLt, kGe, kLe,  // comparisons: -1 or 0
  kAndTruth, kOrTruth,           // AND and OR of two truth values
  kBinary,                       // any other operator: `fn`, the read position set first
  kCopy,                         // d = a
  kLoadLong,                     // d = the declared long global at byte `a`
  kLoadParam,                    // d = the running routine's double parameter slot `a`
  kNode,                         // d = node->Eval
  kStoreDouble,                  // the declared double global at byte `d` = a
  kStoreLong,                    // the declared long global at byte `d` = a, truncated
  kJumpIfZero,                   // go on at to[0] when a is 0, else at to[1]
  kJump,                         // go on at to[0]
  kNext,                         // the end of a counted loop at `at`: to[0] goes on, to[1] is done
  kStatement,                    // statement->Run; its end `a` goes on at to[0]
  kAddLong,                      // the declared long global at byte `d` = the one at `a` + the 32-bit `b`
  kStep,                         // counts one step for the statement at `at`
  // Elements of one-dimensional arrays (`array`) subscripted by the declared
  // long global at byte `a` plus the 32-bit whole number `b`. kElementAt
  // puts the element's position in its store into register `d` as a 64-bit
  // integer, its subscript failing at `at`; a store then writes the value
  // `a` there as the array's kind converts it, the read position at `at`
  // first. A load finds the position itself (its subscript failing at
  // to[0]) and reads the element into `d`, failing at `at`.
  kElementAt,
  kLoadByteElement, kLoadLongElement, kLoadDoubleElement,
  kStoreByteElement, kStoreLongElement, kStoreDoubleElement,
};

struct FlatLoc {
  uint8_t base = kRegisters;
  uint32_t offset = 0;  // in bytes
};

// The dispatch index of an operation: the ten float operators and
// comparisons have one entry for each base of their destination (register
// or global) and of their two operands, so nothing is read or written
// through a test of the base, and an assignment's last operator stores
// straight into the global.
constexpr int kFlatPairedCodes = 10;
constexpr int kFlatPairs = 18;
inline uint8_t FlatLabel(FlatCode code, uint8_t db, uint8_t ab, uint8_t bb) {
  int c = static_cast<int>(code);
  return static_cast<uint8_t>(c < kFlatPairedCodes ? c * kFlatPairs + db * 9 + ab * 3 + bb
                                                   : (kFlatPairs - 1) * kFlatPairedCodes + c);
}

struct FlatOp {
  FlatCode code;
  uint8_t label = 0;       // FlatLabel, set once the bases are final
  uint8_t ab = 0, bb = 0;  // the operands' bases
  uint8_t db = kRegisters;  // the destination's: the global doubles only for the paired codes
  uint8_t width = 0;       // kElementAt: the element's width in bytes
  int32_t at = 0;          // the position an error names
  uint32_t a = 0, b = 0;   // the operands' byte offsets
  uint32_t d = 0;          // the destination register's byte offset, or a store's
  // Continuations: >= 0 an operation's index, < 0 leave the run with the
  // read position at ~value.
  int32_t to[2] = {0, 0};
  union {
    const NumNode* node;
    double (*fn)(double, double);
    const CompiledStatement* statement;
    const Descriptor* array;  // kElementAt
  };
  FlatOp() : node(nullptr) {}
};

// Collects the operations of one run; NumNode::Flatten emits through it.
class FlatBuilder {
 public:
  static constexpr uint32_t kMaxRegisters = 48;  // temporaries and constants of one run

  FlatLoc Const(double v);
  double ConstAt(uint32_t offset) const { return consts_[offset / 8]; }
  FlatLoc GlobalDouble(int64_t offset) { return {kGlobalDoubles, static_cast<uint32_t>(offset)}; }
  FlatLoc LoadLong(int64_t offset);
  FlatLoc LoadParam(int slot, int32_t at);
  FlatLoc Node(const NumNode* n);
  FlatLoc Binary(FlatCode code, FlatLoc a, FlatLoc b, int32_t at, double (*fn)(double, double) = nullptr);
  // An element of kind byte, long or double (`ElementCodes`): its position
  // (for a store), whose subscript fails at `subscriptAt`, or its value,
  // failing at `at`.
  FlatLoc ElementAt(const Descriptor* array, int64_t longOffset, int64_t delta, int kind, int32_t subscriptAt);
  FlatLoc LoadElement(const Descriptor* array, int64_t longOffset, int64_t delta, int kind, int32_t subscriptAt,
                      int32_t at);

  // Evaluation order: an operand read in place must not see what the
  // operands after it change. `Mark` before the later operands, then `Pin`
  // copies the earlier one into a register ahead of them if they may have
  // run anything (a node evaluated by its own Eval may call a routine).
  size_t Mark() const { return ops_.size(); }
  void Pin(FlatLoc& a, size_t mark);

  // Statements: the builder of the run (interp/flat_run.cpp) adds its own
  // operations and rolls back a statement whose registers do not fit.
  std::vector<FlatOp>& ops() { return ops_; }
  void BeginStatement() { temps_ = 0; }
  bool Overflowed() const { return maxTemps_ + consts_.size() > kMaxRegisters; }
  struct Saved { size_t ops, consts; uint32_t maxTemps; };
  Saved Save() const { return {ops_.size(), consts_.size(), maxTemps_}; }
  void Restore(Saved s) {
    ops_.resize(s.ops);
    consts_.resize(s.consts);
    maxTemps_ = s.maxTemps;
    temps_ = 0;
  }
  // Places the constants after the temporaries and returns them.
  std::vector<double> Finish();
  uint32_t Temps() const { return maxTemps_; }

 private:
  uint32_t NewTemp();
  std::vector<FlatOp> ops_;
  std::vector<double> consts_;
  uint32_t temps_ = 0;
  uint32_t maxTemps_ = 0;
};

// The operation code of a binary operator, kBinary for those without one
// (chosen by specialisation: comparing function addresses is not a
// constant expression in every build).
template <double (*F)(double, double)> struct FlatCodeFor {
  static constexpr FlatCode code = FlatCode::kBinary;
};
#define BASIL_FLAT_CODE(Name)                         \
  template <> struct FlatCodeFor<&arith::Name> {      \
    static constexpr FlatCode code = FlatCode::k##Name; \
  };
BASIL_FLAT_CODE(Add)
BASIL_FLAT_CODE(Sub)
BASIL_FLAT_CODE(Mul)
BASIL_FLAT_CODE(Div)
BASIL_FLAT_CODE(Eq)
BASIL_FLAT_CODE(Ne)
BASIL_FLAT_CODE(Gt)
BASIL_FLAT_CODE(Lt)
BASIL_FLAT_CODE(Ge)
BASIL_FLAT_CODE(Le)
#undef BASIL_FLAT_CODE
template <double (*F)(double, double)> constexpr FlatCode FlatCodeOf() { return FlatCodeFor<F>::code; }

// The load and store codes of an array kind; false for the kinds without.
struct ElementCodes {
  FlatCode load, store;
};
bool ElementCodesOf(int kind, ElementCodes& codes);
// Whether an element subscripted by a long global plus `delta` has a flat form.
bool FlatSubscript(int kind, int64_t longOffset, int64_t delta);

}  // namespace basil
