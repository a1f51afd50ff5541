// Straight runs as flat code: the statements of a run and the arithmetic of
// their expressions become one array of operations on registers, executed
// by one dispatch loop. A run executed this way does exactly what its
// statements do one by one through the statement loop: each statement's
// operations evaluate its expression in the tree's order, a failing one
// names the same position, each statement counts its step when steps are
// counted, and the run leaves the read position where the statement loop
// would go on.
#include <climits>
#include <cstring>

#include "engine/convert.h"
#include "eval/nodes.h"
#include "interp/compiled_statement.h"
#include "interp/flow.h"

namespace basil {
namespace {

// A continuation still to be patched to the next statement's first operation.
constexpr int32_t kToNext = INT32_MAX;
// One still to be patched to the first operation of step `k` of the run:
// kToStep + k.
constexpr int32_t kToStep = 1 << 30;

// The operations whose to[] are continuations.
bool GoesOn(const FlatOp& op) {
  return op.code == FlatCode::kJumpIfZero || op.code == FlatCode::kJump || op.code == FlatCode::kNext ||
         op.code == FlatCode::kStatement;
}

FlatOp Flow(FlatCode code, int32_t at = 0) {
  FlatOp op;
  op.code = code;
  op.at = at;
  return op;
}

// A long global taking another (or itself) plus or minus a whole constant,
// the counter of most loops: added as integers, the result is exact, so
// the conversions to a double and back drop out of the loop's chain of
// dependent steps. Replaces the load and the operator just emitted.
bool AddsToLong(FlatBuilder& f, size_t first, FlatLoc v, const RunStep& s) {
  auto& ops = f.ops();
  if (ops.size() != first + 2 || v.base != kRegisters) return false;
  const FlatOp& load = ops[first];
  const FlatOp& op = ops[first + 1];
  if (load.code != FlatCode::kLoadLong || op.d != v.offset) return false;
  double c;
  if (op.ab == kRegisters && op.a == load.d && op.bb == kConstants &&
      (op.code == FlatCode::kAdd || op.code == FlatCode::kSub)) {
    c = op.code == FlatCode::kAdd ? f.ConstAt(op.b) : -f.ConstAt(op.b);
  } else if (op.code == FlatCode::kAdd && op.ab == kConstants && op.bb == kRegisters && op.b == load.d) {
    c = f.ConstAt(op.a);
  } else {
    return false;
  }
  if (!(c >= -2147483647.0 && c <= 2147483647.0) || c != static_cast<int32_t>(c)) return false;
  FlatOp add = Flow(FlatCode::kAddLong, s.end);
  add.a = load.a;
  add.b = static_cast<uint32_t>(static_cast<int32_t>(c));
  add.d = static_cast<uint32_t>(s.offset);
  ops.resize(first);
  ops.push_back(add);
  return true;
}

// The operations of one statement; false when it has no flat form.
// A jump within the run goes on at the statement's operations; anywhere
// else it leaves the run.
bool EmitStep(FlatBuilder& f, const RunStep& s, int32_t runAt, const std::vector<RunStep>& steps) {
  auto cont = [&](int32_t p) {
    if (p == s.end) return kToNext;
    if (p == runAt) return 0;
    for (size_t k = 1; k < steps.size(); ++k)
      if (steps[k].statement->at == p) return kToStep + static_cast<int32_t>(k);
    return ~p;
  };
  auto& ops = f.ops();
  switch (s.how) {
    case RunStep::kAssignDouble:
    case RunStep::kAssignLong: {
      size_t first = ops.size();
      FlatLoc v = s.value->Flatten(f);
      if (s.how == RunStep::kAssignDouble && ops.size() > first && v.base == kRegisters) {
        FlatOp& last = ops.back();
        if (static_cast<int>(last.code) < kFlatPairedCodes && last.db == kRegisters && last.d == v.offset) {
          last.db = kGlobalDoubles;
          last.d = static_cast<uint32_t>(s.offset);
          return true;
        }
      }
      if (s.how == RunStep::kAssignLong && AddsToLong(f, first, v, s)) return true;
      FlatOp op = Flow(s.how == RunStep::kAssignDouble ? FlatCode::kStoreDouble : FlatCode::kStoreLong, s.end);
      op.ab = v.base;
      op.a = v.offset;
      op.d = static_cast<uint32_t>(s.offset);
      ops.push_back(op);
      return true;
    }
    case RunStep::kAssignElement: {
      // The element's position first, then the value, as the statement does.
      const FastSubscript& fast = *s.fast;
      FlatLoc at = f.ElementAt(fast.d, fast.longOffset, fast.delta, s.kind, fast.end);
      FlatLoc v = s.value->Flatten(f);
      ElementCodes codes;
      ElementCodesOf(s.kind, codes);
      FlatOp op = Flow(codes.store, s.end);  // where a failing store stands
      op.ab = v.base;
      op.a = v.offset;
      op.d = at.offset;
      ops.push_back(op);
      return true;
    }
    case RunStep::kJumpIfZero: {
      FlatLoc v = s.value->Flatten(f);
      FlatOp op = Flow(FlatCode::kJumpIfZero);
      op.ab = v.base;
      op.a = v.offset;
      op.to[0] = cont(s.target);
      op.to[1] = cont(s.end);
      ops.push_back(op);
      return true;
    }
    case RunStep::kJump: {
      FlatOp op = Flow(FlatCode::kJump);
      op.to[0] = cont(s.target);
      ops.push_back(op);
      return true;
    }
    case RunStep::kNext: {
      FlatOp op = Flow(FlatCode::kNext, s.end);  // where a failing step stands
      op.to[0] = cont(s.target);
      op.to[1] = cont(s.end);
      ops.push_back(op);
      return true;
    }
    default:
      return false;
  }
}

void EmitStatement(FlatBuilder& f, const RunStep& s) {
  FlatOp op = Flow(FlatCode::kStatement);
  op.statement = s.statement;
  op.a = static_cast<uint32_t>(s.end);
  op.to[0] = kToNext;
  f.ops().push_back(op);
}

// The position in its store of the element an element operation names:
// the subscript, a long global plus a whole number, failing at `subscriptAt`.
[[gnu::always_inline]] inline int64_t ElementPosition(Runtime& rt, const FlatOp& op, int32_t subscriptAt,
                                                      uint32_t width) {
  int32_t i;
  std::memcpy(&i, rt.scalars[kLong].data() + op.a, sizeof i);
  int64_t sub = int64_t{i} + static_cast<int32_t>(op.b);
  if (sub != static_cast<int32_t>(sub)) [[unlikely]] sub = TruncAt(rt, subscriptAt, static_cast<double>(sub));  // reports it
  uint32_t base = static_cast<uint32_t>(op.array->d[0]), off = static_cast<uint32_t>(op.array->d[1]);
  return static_cast<int32_t>(base + (static_cast<uint32_t>(sub) + off) * width);
}

// An element store's conversion for the kinds with flat operations, as
// StoreNumber does it.
template <int K> [[gnu::always_inline]] inline void StoreElement(ByteStore& s, int64_t p, double v) {
  if constexpr (K == kByte) s.Put<uint8_t>(p, static_cast<uint8_t>(TruncInt32(v)));
  else if constexpr (K == kLong) s.Put<int32_t>(p, TruncInt32(v));
  else s.Put<double>(p, v);
}

}  // namespace

std::unique_ptr<FlatRun> BuildFlatRun(int32_t at, const std::vector<RunStep>& steps, bool counted) {
  FlatBuilder f;
  auto& ops = f.ops();
  std::vector<int32_t> firstOps;
  for (size_t i = 0; i < steps.size(); ++i) {
    const RunStep& s = steps[i];
    size_t first = ops.size();
    firstOps.push_back(static_cast<int32_t>(first));
    if (counted) ops.push_back(Flow(FlatCode::kStep, s.statement->at));
    FlatBuilder::Saved saved = f.Save();
    f.BeginStatement();
    // A statement whose registers do not fit runs through its own Run.
    if (!EmitStep(f, s, at, steps) || f.Overflowed()) {
      f.Restore(saved);
      EmitStatement(f, s);
    }
    int32_t next = i + 1 < steps.size() ? static_cast<int32_t>(ops.size()) : ~s.end;
    for (size_t k = first; k < ops.size(); ++k)
      if (GoesOn(ops[k]))
        for (int32_t& t : ops[k].to)
          if (t == kToNext) t = next;
  }
  for (FlatOp& op : ops)
    if (GoesOn(op))
      for (int32_t& t : op.to)
        if (t >= kToStep && t != kToNext) t = firstOps[static_cast<size_t>(t - kToStep)];
  // Operations that call out (a node's own Eval, a statement's Run) cost
  // more inside the flat loop than in the step loop, and a run that never
  // starts again pays for setting up the loop without gaining from it:
  // such runs stay with the step loop.
  bool loops = false;
  for (const FlatOp& op : ops) {
    if (op.code == FlatCode::kNode || op.code == FlatCode::kStatement) return nullptr;
    bool flow = GoesOn(op) && op.code != FlatCode::kStatement;
    loops |= flow && (op.to[0] == 0 || op.to[1] == 0);
  }
  if (!loops) return nullptr;
  FlatOp last = Flow(FlatCode::kJump);  // the last statement went on at its end
  last.to[0] = ~steps.back().end;
  ops.push_back(last);
  auto run = std::make_unique<FlatRun>();
  run->at = at;
  run->counted = counted;
  run->constants = f.Finish();
  run->temps = f.Temps();
  run->ops = std::move(ops);
  return run;
}

// Each operation ends in its own dispatch (`goto *` through the label
// table, a GNU extension every supported compiler has), so the processor
// predicts each operation's successor from where it is instead of from one
// shared jump.
void RunFlat(Runtime& rt, const FlatRun& run) {
#define BASIL_PAIRS(Code)                                                                              \
  &&Code##RRR, &&Code##RRG, &&Code##RRA, &&Code##RGR, &&Code##RGG, &&Code##RGA, &&Code##RAR, &&Code##RAG, \
      &&Code##RAA, &&Code##GRR, &&Code##GRG, &&Code##GRA, &&Code##GGR, &&Code##GGG, &&Code##GGA,          \
      &&Code##GAR, &&Code##GAG, &&Code##GAA
  static const void* const kLabels[] = {
      BASIL_PAIRS(kAdd), BASIL_PAIRS(kSub), BASIL_PAIRS(kMul), BASIL_PAIRS(kDiv),
      BASIL_PAIRS(kEq), BASIL_PAIRS(kNe), BASIL_PAIRS(kGt), BASIL_PAIRS(kLt), BASIL_PAIRS(kGe), BASIL_PAIRS(kLe),
      &&kAndTruth, &&kOrTruth, &&kBinary, &&kCopy, &&kLoadLong, &&kLoadParam, &&kNode,
      &&kStoreDouble, &&kStoreLong, &&kJumpIfZero, &&kJump, &&kNext, &&kStatement, &&kAddLong, &&kStep,
      &&kElementAt, &&kLoadByteElement, &&kLoadLongElement, &&kLoadDoubleElement,
      &&kStoreByteElement, &&kStoreLongElement, &&kStoreDoubleElement,
  };
#undef BASIL_PAIRS
  static_assert(sizeof kLabels / sizeof kLabels[0] ==
                (kFlatPairs - 1) * kFlatPairedCodes + static_cast<size_t>(FlatCode::kStoreDoubleElement) + 1);
  alignas(8) uint8_t regs[FlatBuilder::kMaxRegisters * 8];
  // A run may be entered once per pass of an outer loop: a short copy, inline.
  for (size_t i = 0, n = run.constants.size(); i < n; ++i)
    std::memcpy(regs + (run.temps + i) * 8, &run.constants[i], sizeof(double));
  uint8_t* globals = rt.scalars[kDouble].data();
  double acc = 0;
  auto get = [&](uint8_t b, uint32_t offset) {
    if (b == kAccumulator) return acc;
    double v;
    std::memcpy(&v, (b == kGlobalDoubles ? globals : regs) + offset, sizeof v);
    return v;
  };
  auto set = [&](uint32_t offset, double v) {
    acc = v;
    std::memcpy(regs + offset, &v, sizeof v);
  };
  const FlatOp* ops = run.ops.data();
  // The statement loop counted the first statement's step.
  const FlatOp* op = ops + (run.counted ? 1 : 0);
  int32_t next;
#define BASIL_NEXT_OP() goto* kLabels[(++op)->label]
#define BASIL_GO_ON()                                  \
  do {                                                 \
    if (next < 0) {                                    \
      rt.pos = ~next;                                  \
      return;                                          \
    }                                                  \
    op = ops + next;                                   \
    goto* kLabels[op->label];                          \
  } while (0)
  auto reg = [&](uint32_t offset) {
    double v;
    std::memcpy(&v, regs + offset, sizeof v);
    return v;
  };
  auto global = [&](uint32_t offset) {
    double v;
    std::memcpy(&v, globals + offset, sizeof v);
    return v;
  };
  auto accum = [&](uint32_t) { return acc; };
  auto store = [&](uint32_t offset, double v) { std::memcpy(globals + offset, &v, sizeof v); };
  goto* kLabels[op->label];
#define BASIL_FLAT_PAIR(Label, Name, D, A, B)                              \
  Label:                                                                   \
  D(op->d, Step<&arith::Name>::Run(rt, op->at, A(op->a), B(op->b)));      \
  BASIL_NEXT_OP();
#define BASIL_FLAT_DEST(Code, Name, D, DL)                \
  BASIL_FLAT_PAIR(Code##DL##RR, Name, D, reg, reg)        \
  BASIL_FLAT_PAIR(Code##DL##RG, Name, D, reg, global)     \
  BASIL_FLAT_PAIR(Code##DL##RA, Name, D, reg, accum)      \
  BASIL_FLAT_PAIR(Code##DL##GR, Name, D, global, reg)     \
  BASIL_FLAT_PAIR(Code##DL##GG, Name, D, global, global)  \
  BASIL_FLAT_PAIR(Code##DL##GA, Name, D, global, accum)   \
  BASIL_FLAT_PAIR(Code##DL##AR, Name, D, accum, reg)      \
  BASIL_FLAT_PAIR(Code##DL##AG, Name, D, accum, global)   \
  BASIL_FLAT_PAIR(Code##DL##AA, Name, D, accum, accum)
#define BASIL_FLAT_STEP(Code, Name)      \
  BASIL_FLAT_DEST(Code, Name, set, R)    \
  BASIL_FLAT_DEST(Code, Name, store, G)
  BASIL_FLAT_STEP(kAdd, Add)
  BASIL_FLAT_STEP(kSub, Sub)
  BASIL_FLAT_STEP(kMul, Mul)
  BASIL_FLAT_STEP(kDiv, Div)
  BASIL_FLAT_STEP(kEq, Eq)
  BASIL_FLAT_STEP(kNe, Ne)
  BASIL_FLAT_STEP(kGt, Gt)
  BASIL_FLAT_STEP(kLt, Lt)
  BASIL_FLAT_STEP(kGe, Ge)
  BASIL_FLAT_STEP(kLe, Le)
#undef BASIL_FLAT_STEP
#undef BASIL_FLAT_DEST
#undef BASIL_FLAT_PAIR
kAndTruth:
  set(op->d, get(op->ab, op->a) != 0 && get(op->bb, op->b) != 0 ? -1.0 : 0.0);
  BASIL_NEXT_OP();
kOrTruth:
  set(op->d, get(op->ab, op->a) != 0 || get(op->bb, op->b) != 0 ? -1.0 : 0.0);
  BASIL_NEXT_OP();
kBinary: {
  double x = get(op->ab, op->a), y = get(op->bb, op->b);
  rt.pos = op->at;  // its integer conversions may fail
  set(op->d, op->fn(x, y));
  BASIL_NEXT_OP();
}
kCopy:
  set(op->d, get(op->ab, op->a));
  BASIL_NEXT_OP();
kLoadLong: {
  int32_t i;
  std::memcpy(&i, rt.scalars[kLong].data() + op->a, sizeof i);
  set(op->d, i);
  BASIL_NEXT_OP();
}
kLoadParam:
  set(op->d, ParamAt(rt, op->at, static_cast<int>(op->a)));
  BASIL_NEXT_OP();
kNode:
  set(op->d, op->node->Eval(rt));
  globals = rt.scalars[kDouble].data();  // a routine it called may have grown the store
  BASIL_NEXT_OP();
kStoreDouble: {
  double v = get(op->ab, op->a);
  std::memcpy(globals + op->d, &v, sizeof v);
  BASIL_NEXT_OP();
}
kStoreLong:
  StoreGlobalNumber<kLong>(rt, op->d, get(op->ab, op->a), op->at);
  BASIL_NEXT_OP();
kAddLong: {
  uint8_t* longs = rt.scalars[kLong].data();
  int32_t i;
  std::memcpy(&i, longs + op->a, sizeof i);
  int64_t r = int64_t{i} + static_cast<int32_t>(op->b);
  if (r != static_cast<int32_t>(r)) [[unlikely]] {
    StoreGlobalNumber<kLong>(rt, op->d, static_cast<double>(r), op->at);  // reports the error
  }
  int32_t r32 = static_cast<int32_t>(r);
  std::memcpy(longs + op->d, &r32, sizeof r32);
  BASIL_NEXT_OP();
}
kJumpIfZero:
  next = op->to[get(op->ab, op->a) == 0 ? 0 : 1];
  BASIL_GO_ON();
kJump:
  next = op->to[0];
  BASIL_GO_ON();
kNext:
  rt.pos = op->at;  // where a failing step stands
  next = op->to[LoopContinues(rt) ? 0 : 1];
  BASIL_GO_ON();
kStatement: {
  op->statement->Run(rt);
  globals = rt.scalars[kDouble].data();
  int32_t p = rt.pos;
  next = p == static_cast<int32_t>(op->a) ? op->to[0] : p == run.at ? 0 : ~p;
  BASIL_GO_ON();
}
kStep:
  if (--rt.stepBudget < 0) StepLimit(rt, op->at);
  BASIL_NEXT_OP();
kElementAt: {
  int64_t p = ElementPosition(rt, *op, op->at, op->width);
  std::memcpy(regs + op->d, &p, sizeof p);
  BASIL_NEXT_OP();
}
#define BASIL_FLAT_ELEMENT(Load, Store, K)                                                    \
  Load: {                                                                                     \
    int64_t p = ElementPosition(rt, *op, op->to[0], kKindWidth[K]);                           \
    const ByteStore& s = rt.arrays[K];                                                        \
    if (!s.Holds(p, kKindWidth[K])) [[unlikely]] {                                            \
      rt.pos = op->at;                                                                        \
      LoadNumber(s, K, p); /* reports the error */                                            \
    }                                                                                         \
    set(op->d, LoadKind<K>(s.data() + p));                                                    \
    BASIL_NEXT_OP();                                                                          \
  }                                                                                           \
  Store: {                                                                                    \
    int64_t p;                                                                                \
    std::memcpy(&p, regs + op->d, sizeof p);                                                  \
    double v = get(op->ab, op->a);                                                            \
    rt.pos = op->at;                                                                          \
    StoreElement<K>(rt.arrays[K], p, v);                                                      \
    BASIL_NEXT_OP();                                                                          \
  }
  BASIL_FLAT_ELEMENT(kLoadByteElement, kStoreByteElement, kByte)
  BASIL_FLAT_ELEMENT(kLoadLongElement, kStoreLongElement, kLong)
  BASIL_FLAT_ELEMENT(kLoadDoubleElement, kStoreDoubleElement, kDouble)
#undef BASIL_FLAT_ELEMENT
#undef BASIL_NEXT_OP
#undef BASIL_GO_ON
}

}  // namespace basil
