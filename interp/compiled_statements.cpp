// The statement half of the decode cache: the first time a statement at a
// position runs, the hottest kinds (assignments, conditional jumps, counted
// loops, function results) are decoded once into objects that run without
// reading the image again; every other statement keeps its table entry.
// Each compiled statement leaves the read position exactly where the
// interpreted one would, and a failing one names the same image position:
// a store fails past the value, as the interpreter's does.
#include <cstring>
#include <vector>

#include "engine/convert.h"
#include "engine/guard.h"
#include "engine/reader.h"
#include "eval/compiled.h"
#include "eval/nodes.h"
#include "interp/assign.h"
#include "interp/calls.h"
#include "interp/compiled_statement.h"
#include "interp/dispatch.h"
#include "interp/flow.h"

namespace basil {

namespace {

// Any statement: its table entry, reading its operands as usual.
struct Interpreted : CompiledStatement {
  Statement run;
  bool Run(Runtime& rt) const override {
    rt.pos = at + 1;
    return run(rt);
  }
};

// Where a jump from `from` by `offset` lands, as JumpBy computes it.
int32_t JumpTarget(const Runtime& rt, int32_t from, int32_t offset) {
  int64_t t = int64_t{from} + offset;
  return (t < 0 || t > rt.size) ? rt.size : static_cast<int32_t>(t);
}

struct AssignNumberFields : CompiledStatement {
  int64_t offset = 0;
  const NumNode* value = nullptr;
};

template <int K> struct AssignNumber : AssignNumberFields {
  bool Run(Runtime& rt) const override {
    double v = value->Eval(rt);
    rt.pos = end;  // where a failing store stands
    ByteStore& s = rt.scalars[K];
    if (!s.Holds(offset, kKindWidth[K])) UndeclaredScalar(rt, end, true, K, static_cast<int>(offset / kKindWidth[K]));
    StoreNumber(s, K, offset, v);
    return true;
  }
};

// A numeric local of the running routine's depth: its store is looked up
// after the value, since the value may call routines that declare theirs.
template <int K> struct AssignLocalNumber : AssignNumberFields {
  bool Run(Runtime& rt) const override {
    double v = value->Eval(rt);
    rt.pos = end;  // where a failing store stands
    ByteStore& s = rt.Locals().numeric[K];
    if (!s.Holds(offset, kKindWidth[K])) UndeclaredScalar(rt, end, false, K, static_cast<int>(offset / kKindWidth[K]));
    StoreNumber(s, K, offset, v);
    return true;
  }
};

// The declaration of a numeric scalar: a global (outside routines, or kept)
// is cleared unless kept; a routine's local keeps what its depth held last.
struct DeclareNumber : CompiledStatement {
  int kind = 0;
  int64_t offset = 0;
  bool keep = false;
  bool Run(Runtime& rt) const override {
    rt.pos = end;
    const bool global = rt.depth < 1 || keep;
    ByteStore& store = global ? rt.scalars[kind] : rt.Locals().numeric[kind];
    store.GrowTo(offset + kKindWidth[kind]);
    if (global && !keep) std::memset(store.data() + offset, 0, kKindWidth[kind]);
    return true;
  }
};

// A global double or long takes a binary node's value: the node evaluates
// and stores in one call.
template <int K> struct AssignByNode : AssignNumberFields {
  bool Run(Runtime& rt) const override {
    if constexpr (K == kDouble) value->AssignDouble(rt, offset, end);
    else value->AssignLong(rt, offset, end);
    rt.pos = end;
    return true;
  }
};

struct AssignText : CompiledStatement {
  int index;
  const StrNode* value;
  bool Run(Runtime& rt) const override {
    Str v = value->Eval(rt);
    rt.pos = end;  // where a failing store stands
    rt.StringVar(index) = std::move(v);
    return true;
  }
};

// s = s + tail with a tail that calls nothing: the tail is appended in place,
// so a string that nothing else shares grows without being copied.
struct AppendText : CompiledStatement {
  int index;
  int32_t selfAt;  // past the token that reads the string
  int32_t appendAt;  // past the operator
  const StrNode* tail;
  bool Run(Runtime& rt) const override {
    AtPosition(rt, selfAt, [&]() -> Str& { return rt.StringVar(index); });  // read first, as the expression does
    Str t = tail->Eval(rt);
    AtPosition(rt, appendAt, [&] { rt.StringVar(index).Append(t); });
    rt.pos = end;
    return true;
  }
};

struct AssignElementFields : CompiledStatement {
  int number = 0;
  SubscriptList list;
  FastSubscript fast;
  const NumNode* value = nullptr;
};

template <int K> struct AssignElementNumber : AssignElementFields {
  bool Run(Runtime& rt) const override {
    int64_t p = fast.d ? fast.Position(rt, kKindWidth[K], list.subs[0]) : CompiledPosition(rt, K, number, list);
    double v = value->Eval(rt);
    rt.pos = end;  // where a failing store stands
    StoreNumber(rt.arrays[K], K, p, v);
    return true;
  }
};

struct JumpIfZero : CompiledStatement {
  const NumNode* value;
  int32_t target;
  bool Run(Runtime& rt) const override {
    rt.pos = value->Eval(rt) == 0 ? target : end;
    return true;
  }
};

struct Jump : CompiledStatement {
  int32_t target;
  bool Run(Runtime& rt) const override {
    rt.pos = target;
    return true;
  }
};

struct ForStart : CompiledStatement {
  uint8_t scope, kind;
  int16_t index;
  const NumNode *start, *limit, *step;
  int32_t startEnd;
  int32_t target;
  bool Run(Runtime& rt) const override {
    double s = start->Eval(rt);
    rt.pos = startEnd;  // where a failing store of the start stands
    if (IsNumericKind(kind)) StoreScalarNumber(rt, scope == 1, kind, index, s);
    double l = limit->Eval(rt);
    double st = step->Eval(rt);
    if (LoopSkipped(s, l, st)) {
      rt.pos = target;
    } else {
      PushLoop(rt, scope, kind, index, l, st);
      rt.pos = end;
    }
    return true;
  }
};

struct ForNext : CompiledStatement {
  int32_t target;
  bool Run(Runtime& rt) const override {
    rt.pos = end;  // where a failing step stands
    if (LoopContinues(rt)) rt.pos = target;
    return true;
  }
};

struct SetNumberResult : CompiledStatement {
  const NumNode* value;
  bool Run(Runtime& rt) const override {
    rt.resultNum = value->Eval(rt);
    rt.resultIsStr = false;
    rt.pos = end;
    return true;
  }
};

struct SetTextResult : CompiledStatement {
  const StrNode* value;
  bool Run(Runtime& rt) const override {
    rt.resultStr = value->Eval(rt);
    rt.resultIsStr = true;
    rt.pos = end;
    return true;
  }
};

// Sub-opcode 6: back to the position pushed for this depth.
inline bool ReturnFrom(Runtime& rt, int32_t at) {
  if (rt.depth < 1 || rt.depth > static_cast<int32_t>(rt.returnStack.size())) [[unlikely]] {
    rt.pos = at + 2;
    return gKeywords[6](rt);  // reports the error
  }
  int32_t d = --rt.depth;
  Seek(rt, rt.returnStack[d]);
  rt.returnStack.pop_back();
  return false;
}

struct Return : CompiledStatement {
  bool Run(Runtime& rt) const override { return ReturnFrom(rt, at); }
};

using Refused = NotCompiled;

// Reads a statement's operands at compile time, its expressions from the
// expression cache.
class Decoder : public CompileReader {
 public:
  Decoder(Runtime& rt, int32_t pos) : CompileReader(rt, pos), rt_(rt) {}
  const CompiledExpr& Expression() {
    const CompiledExpr* e = CompiledAt(rt_, pos_);
    if (!e) throw Refused{};
    pos_ = e->end;
    return *e;
  }
  const NumNode* Number() {
    const CompiledExpr& e = Expression();
    if (!e.num) throw Refused{};
    return e.num;
  }
  SubscriptList Subscripts() {
    SubscriptList list;
    list.numberEnd = pos_;
    int n = Byte();
    if (n > 5) throw Refused{};
    for (int i = 0; i < (n < 1 ? 1 : n); ++i) {
      list.subs.push_back(Number());
      list.ends.push_back(pos_);
    }
    return list;
  }

 private:
  Runtime& rt_;
};

// The statement for a numeric kind; its fields live in the base F.
template <template <int> class S, class F> std::unique_ptr<F> ForKind(int kind) {
  switch (kind) {
    case kByte: return std::make_unique<S<kByte>>();
    case kShort: return std::make_unique<S<kShort>>();
    case kLong: return std::make_unique<S<kLong>>();
    case kWord: return std::make_unique<S<kWord>>();
    case kDword: return std::make_unique<S<kDword>>();
    case kSingle: return std::make_unique<S<kSingle>>();
    case kDouble: return std::make_unique<S<kDouble>>();
    default: throw Refused{};
  }
}

std::unique_ptr<CompiledStatement> Compile(Runtime& rt, int32_t at) {
  Decoder d(rt, at);
  uint8_t op = d.Byte();
  std::unique_ptr<CompiledStatement> s;
  if (op == 1) {  // assign.global
    int kind = d.Byte();
    int index = d.Raw<int16_t>();
    const CompiledExpr& e = d.Expression();
    if (kind == kString && e.str) {
      auto* concat = dynamic_cast<const ConcatNode*>(e.str);
      auto* self = concat ? dynamic_cast<const StrGlobalNode*>(concat->a) : nullptr;
      if (self && self->index == index && e.pure) {
        auto a = std::make_unique<AppendText>();
        a->index = index;
        a->selfAt = self->at;
        a->appendAt = concat->at;
        a->tail = concat->b;
        s = std::move(a);
      } else {
        auto a = std::make_unique<AssignText>();
        a->index = index;
        a->value = e.str;
        s = std::move(a);
      }
    } else if (IsNumericKind(kind) && e.num) {
      std::unique_ptr<AssignNumberFields> a;
      // Global stores only grow: a target declared now stays declared.
      bool declared = rt.scalars[kind].Holds(int64_t{index} * kKindWidth[kind], kKindWidth[kind]);
      if (declared && e.num->assigns && kind == kDouble) a = std::make_unique<AssignByNode<kDouble>>();
      else if (declared && e.num->assigns && kind == kLong) a = std::make_unique<AssignByNode<kLong>>();
      else a = ForKind<AssignNumber, AssignNumberFields>(kind);
      a->offset = int64_t{index} * kKindWidth[kind];
      a->value = e.num;
      s = std::move(a);
    } else {
      throw Refused{};
    }
  } else if (op == 42) {  // assign.local
    int kind = d.Byte();
    int index = d.Raw<int16_t>();
    const CompiledExpr& e = d.Expression();
    if (!IsNumericKind(kind) || !e.num) throw Refused{};
    auto a = ForKind<AssignLocalNumber, AssignNumberFields>(kind);
    a->offset = int64_t{index} * kKindWidth[kind];
    a->value = e.num;
    s = std::move(a);
  } else if (op == 3) {  // assign.element
    int kind = d.Byte();
    int number = d.Raw<int16_t>();
    if (!IsNumericKind(kind)) throw Refused{};
    auto list = d.Subscripts();
    const NumNode* value = d.Number();
    auto a = ForKind<AssignElementNumber, AssignElementFields>(kind);
    a->number = number;
    a->list = std::move(list);
    a->fast = FastSubscript::For(rt, kind, number, a->list);
    a->value = value;
    s = std::move(a);
  } else if (op == 14) {  // setresult
    const CompiledExpr& e = d.Expression();
    if (e.num) {
      auto r = std::make_unique<SetNumberResult>();
      r->value = e.num;
      s = std::move(r);
    } else {
      auto r = std::make_unique<SetTextResult>();
      r->value = e.str;
      s = std::move(r);
    }
  } else if (op == 0) {
    switch (d.Byte()) {
      case 4: {
        auto j = std::make_unique<JumpIfZero>();
        j->value = d.Number();
        int32_t offset = d.Raw<int32_t>();
        j->target = JumpTarget(rt, d.pos(), offset);
        s = std::move(j);
        break;
      }
      case 5: {
        auto j = std::make_unique<Jump>();
        int32_t offset = d.Raw<int32_t>();
        j->target = JumpTarget(rt, d.pos(), offset);
        s = std::move(j);
        break;
      }
      case 7: {
        auto f = std::make_unique<ForStart>();
        f->scope = d.Byte();
        f->kind = d.Byte();
        f->index = d.Raw<int16_t>();
        f->start = d.Number();
        f->startEnd = d.pos();
        f->limit = d.Number();
        f->step = d.Number();
        int32_t offset = d.Raw<int32_t>();
        f->target = JumpTarget(rt, d.pos(), offset);
        s = std::move(f);
        break;
      }
      case 8: {
        auto n = std::make_unique<ForNext>();
        int32_t offset = d.Raw<int32_t>();
        n->target = JumpTarget(rt, d.pos(), offset);
        s = std::move(n);
        break;
      }
      case 6: s = std::make_unique<Return>(); break;
      case 0: {  // declare: a numeric scalar (MayCompile let no other form through)
        auto decl = std::make_unique<DeclareNumber>();
        decl->keep = d.Byte() != 0;
        if (d.Byte() != 1) throw Refused{};
        decl->kind = d.Byte();
        int index = d.Raw<int16_t>();
        if (!IsNumericKind(decl->kind) || index < 0) throw Refused{};  // the interpreter reports a bad index
        decl->offset = int64_t{index} * kKindWidth[decl->kind];
        s = std::move(decl);
        break;
      }
      default: throw Refused{};
    }
  } else {
    throw Refused{};
  }
  s->end = d.pos();
  return s;
}

// The kinds Compile knows, told from the opcode (and the flow sub-opcode)
// alone: every other statement is left to its table entry without paying
// for a refusal.
bool MayCompile(const Runtime& rt, int32_t at) {
  switch (rt.code[at]) {
    case 1: case 3: case 14: case 42: return true;
    case 0: {
      int sub = at + 1 < rt.size ? rt.code[at + 1] : -1;
      if (sub == 0)  // declare: numeric scalars only
        return at + 6 < rt.size && rt.code[at + 3] == 1 && IsNumericKind(rt.code[at + 4]);
      return sub >= 4 && sub <= 8;
    }
    default: return false;
  }
}

// A straight run of compiled statements from one position: each runs in
// turn without a trip through the statement loop, and a jump back to the
// run's first statement starts it again, so a loop whose body is compiled
// runs inside one call. Running the statements one by one through the loop
// would do exactly the same: every statement still counts a step, sets the
// read position and continues at its end, and the run ends as soon as one
// goes anywhere else.
//
// The commonest statements of loops run in place instead of through their
// own Run: a global double or long taking a binary node's value, a
// conditional jump and a jump. A return may end a run (a routine's last
// statements): the run then ends the statement loop, as the return would.
// A run made of assignments and jumps alone whose expressions are all
// arithmetic on constants, globals and parameters executes as flat code
// instead (interp/flat_run.cpp).
//
// Flat code counts steps only while a limit is set (kUncountedSteps).

struct StraightRun : CompiledStatement {
  std::vector<RunStep> steps;
  std::unique_ptr<FlatRun> flat[2];  // uncounted, counted; none when the run has other steps
  bool Run(Runtime& rt) const override {
    if (flat[0]) {
      RunFlat(rt, *flat[rt.stepBudget > kUncountedSteps ? 0 : 1]);
      return true;
    }
    const RunStep* s = steps.data();
    const RunStep* last = s + steps.size();
    for (;;) {
      int32_t p;
      switch (s->how) {
        case RunStep::kAny:
        case RunStep::kAssignElement:
          s->statement->Run(rt);
          p = rt.pos;
          break;
        case RunStep::kAssignDouble:
          s->value->AssignDouble(rt, s->offset, s->end);
          p = rt.pos = s->end;
          break;
        case RunStep::kAssignLong:
          s->value->AssignLong(rt, s->offset, s->end);
          p = rt.pos = s->end;
          break;
        case RunStep::kJumpIfZero:
          p = rt.pos = s->value->Eval(rt) == 0 ? s->target : s->end;
          break;
        case RunStep::kJump:
          p = rt.pos = s->target;
          break;
        case RunStep::kNext:
          rt.pos = s->end;  // where a failing step stands
          p = rt.pos = LoopContinues(rt) ? s->target : s->end;
          break;
        case RunStep::kSetResult:
          rt.resultNum = s->value->Eval(rt);
          rt.resultIsStr = false;
          p = rt.pos = s->end;
          break;
        case RunStep::kReturn:
          return ReturnFrom(rt, s->statement->at);
        default:
          __builtin_unreachable();
      }
      if (p == s->end) {
        if (++s == last) return true;
      } else if (p == at) {
        s = steps.data();
      } else {
        return true;
      }
      // The statement loop counted the first step of the first pass.
      if (--rt.stepBudget < 0) StepLimit(rt, s->statement->at);
    }
  }
};

template <int K> bool ElementStep(const CompiledStatement* s, RunStep& r) {
  auto* e = dynamic_cast<const AssignElementNumber<K>*>(s);
  if (!e || !e->fast.d || !FlatSubscript(K, e->fast.longOffset, e->fast.delta)) return false;
  r.how = RunStep::kAssignElement;
  r.value = e->value;
  r.fast = &e->fast;
  r.kind = K;
  return true;
}

RunStep StepFor(const CompiledStatement* s) {
  RunStep r{s};
  r.end = s->end;
  if (auto* a = dynamic_cast<const AssignByNode<kDouble>*>(s)) {
    r.how = RunStep::kAssignDouble;
    r.value = a->value;
    r.offset = a->offset;
  } else if (auto* a = dynamic_cast<const AssignByNode<kLong>*>(s)) {
    r.how = RunStep::kAssignLong;
    r.value = a->value;
    r.offset = a->offset;
  } else if (auto* j = dynamic_cast<const JumpIfZero*>(s)) {
    r.how = RunStep::kJumpIfZero;
    r.value = j->value;
    r.target = j->target;
  } else if (auto* j = dynamic_cast<const Jump*>(s)) {
    r.how = RunStep::kJump;
    r.target = j->target;
  } else if (auto* n = dynamic_cast<const ForNext*>(s)) {
    r.how = RunStep::kNext;
    r.target = n->target;
  } else if (auto* v = dynamic_cast<const SetNumberResult*>(s)) {
    r.how = RunStep::kSetResult;
    r.value = v->value;
  } else if (dynamic_cast<const Return*>(s)) {
    r.how = RunStep::kReturn;
  } else if (!ElementStep<kByte>(s, r) && !ElementStep<kLong>(s, r)) {
    ElementStep<kDouble>(s, r);
  }
  return r;
}

// Statements a run may hold: the compiled ones (a return only as the last).
bool MayJoinRun(const CompiledStatement* s) { return !dynamic_cast<const Interpreted*>(s); }
bool EndsRun(const CompiledStatement* s) { return dynamic_cast<const Jump*>(s) || dynamic_cast<const Return*>(s); }

const CompiledStatement* SingleAt(Runtime& rt, int32_t at);

constexpr size_t kLongestRun = 32;

bool LoopsBackTo(const RunStep& s, int32_t at) {
  return (s.how == RunStep::kJumpIfZero || s.how == RunStep::kJump || s.how == RunStep::kNext) && s.target == at;
}

// The run from `at` up to an unconditional jump, a return or a statement
// that cannot join one; nullptr when that is a single statement.
std::unique_ptr<StraightRun> RunFrom(Runtime& rt, int32_t at, const CompiledStatement* first) {
  if (!MayJoinRun(first) || EndsRun(first)) return nullptr;
  auto run = std::make_unique<StraightRun>();
  run->steps.push_back(StepFor(first));
  const CompiledStatement* s = first;
  while (!EndsRun(s) && run->steps.size() < kLongestRun) {
    int32_t next = s->end;
    if (next >= rt.size - 1) break;
    s = SingleAt(rt, next);
    if (!MayJoinRun(s)) break;
    run->steps.push_back(StepFor(s));
  }
  // Shorter ones gain less than a run costs, but for a routine's closing
  // result and return, and a loop of two that runs as flat code.
  bool returns = run->steps.back().how == RunStep::kReturn;
  if (run->steps.size() < 2) return nullptr;
  run->flat[0] = BuildFlatRun(at, run->steps, false);
  if (!run->flat[0]) {
    // A loop at the head of a longer run (a counted loop's body and its
    // end, followed by what comes after the loop) may run as flat code on
    // its own: the run then ends where the loop does.
    size_t loopEnd = 0;
    for (size_t i = 0; i < run->steps.size(); ++i)
      if (LoopsBackTo(run->steps[i], at)) loopEnd = i + 1;
    if (loopEnd >= 2 && loopEnd < run->steps.size()) {
      std::vector<RunStep> loop(run->steps.begin(), run->steps.begin() + static_cast<std::ptrdiff_t>(loopEnd));
      if (auto flat = BuildFlatRun(at, loop, false)) {
        run->steps = std::move(loop);
        run->flat[0] = std::move(flat);
      }
    }
  }
  if (run->flat[0]) run->flat[1] = BuildFlatRun(at, run->steps, true);
  else if (run->steps.size() < 3 && !returns) return nullptr;
  run->end = run->steps.back().end;
  return run;
}

const CompiledStatement* SingleAt(Runtime& rt, int32_t at) {
  StatementCache& cache = *rt.stmtCache;
  if (const CompiledStatement* s = cache.single[static_cast<size_t>(at)]) return s;
  std::unique_ptr<CompiledStatement> s;
  if (gCompileExpressions && MayCompile(rt, at)) {
    try {
      s = Compile(rt, at);
    } catch (const Refused&) {
    }
  }
  if (!s) {
    auto i = std::make_unique<Interpreted>();
    i->run = gOpcodes[rt.code[at]];
    s = std::move(i);
  }
  s->at = at;
  const CompiledStatement* raw = s.get();
  cache.owned.push_back(std::move(s));
  cache.single[static_cast<size_t>(at)] = raw;
  return raw;
}

// Once per position: kept out of the statement loop, whose every entry
// (one per routine call) would otherwise pay for its registers.
[[gnu::noinline]] const CompiledStatement* CompiledStatementAt(Runtime& rt, int32_t at) {
  StatementCache& cache = *rt.stmtCache;
  const CompiledStatement* s = SingleAt(rt, at);
  if (auto run = RunFrom(rt, at, s)) {
    run->at = at;
    s = run.get();
    cache.owned.push_back(std::move(run));
  }
  cache.at[static_cast<size_t>(at)] = s;
  return s;
}

}  // namespace

void StepLimit(Runtime& rt, int32_t at) {
  rt.pos = at;
  Fail("Step limit reached");
}

namespace {

[[gnu::cold, gnu::noinline]] void MakeStatementCache(Runtime& rt) {
  rt.stmtCache = std::make_shared<StatementCache>();
  rt.stmtCache->at.assign(static_cast<size_t>(rt.size) + 1, nullptr);
  rt.stmtCache->single.assign(static_cast<size_t>(rt.size) + 1, nullptr);
}

// The statement loop, inlined into both of its callers: a routine call
// enters it within its own frame, so every call costs one native frame.
[[gnu::always_inline]] inline void StatementLoop(Runtime& rt) {
  CheckNativeStack(rt);
  if (static_cast<int64_t>(rt.locals.size()) < rt.depth) [[unlikely]] EnsureLocalStores(rt);
  if (!rt.stmtCache) [[unlikely]] MakeStatementCache(rt);
  const auto& table = rt.stmtCache->at;
  for (;;) {
    int32_t p = rt.pos;
    // Reading the opcode must leave the position before the end, so the
    // last byte of the image never runs.
    if (p >= rt.size - 1) {
      rt.pos = rt.size;
      return;
    }
    if (--rt.stepBudget < 0) StepLimit(rt, p);
    const CompiledStatement* s = table[static_cast<size_t>(p)];
    if (!s) s = CompiledStatementAt(rt, p);
    if (!s->Run(rt)) return;
  }
}

[[noreturn, gnu::cold]] void TooDeep() { Fail("Calls nested too deeply (more than %d levels)", kMaxCallDepth); }

}  // namespace

void RunStatements(Runtime& rt) { StatementLoop(rt); }

StatementCache& StatementCacheOf(Runtime& rt) {
  if (!rt.stmtCache) MakeStatementCache(rt);
  return *rt.stmtCache;
}

RunStep StatementStepAt(Runtime& rt, int32_t at) {
  StatementCacheOf(rt);
  return StepFor(SingleAt(rt, at));
}

bool ReturnFromRoutine(Runtime& rt, int32_t at) { return ReturnFrom(rt, at); }

void CallsTooDeep() { TooDeep(); }

void RunRoutine(Runtime& rt, int64_t target, bool grow) {
  int32_t resume = rt.pos;
  rt.returnStack.push_back(resume);
  if (rt.depth >= kMaxCallDepth) [[unlikely]] TooDeep();
  ++rt.depth;
  if (grow) GrowFrames(rt);
  Seek(rt, target + 4);  // the 4 bytes at the entry are the routine's header
  StatementLoop(rt);
  Seek(rt, resume);
}

}  // namespace basil
