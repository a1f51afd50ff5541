#include "interp/direct_calls.h"

#include "eval/compiled.h"
#include "interp/compiled_statement.h"

namespace basil {
namespace {

// Bodies longer than this gain nothing from skipping the loop's lookups.
constexpr size_t kMostSteps = 16;

// Follows the statements from the routine's first one. Every test and jump
// must lead forward, so the steps form no loop and a call always ends.
std::unique_ptr<DirectRoutine> Build(Runtime& rt, int32_t entry) {
  std::vector<int32_t> positions{entry + 4};
  auto stepOf = [&](int32_t p) -> uint32_t {
    for (size_t i = 0; i < positions.size(); ++i)
      if (positions[i] == p) return static_cast<uint32_t>(i);
    positions.push_back(p);
    return static_cast<uint32_t>(positions.size() - 1);
  };
  auto r = std::make_unique<DirectRoutine>();
  for (size_t i = 0; i < positions.size(); ++i) {
    int32_t p = positions[i];
    if (i >= kMostSteps || p < 0 || p >= rt.size - 1) return nullptr;
    RunStep s = StatementStepAt(rt, p);
    DirectStep d{DirectStep::kTest, p};
    switch (s.how) {
      case RunStep::kJumpIfZero:
        if (s.target <= p) return nullptr;
        d.value = s.value;
        d.shape = ParamConstOf(s.value);
        if (d.shape.IsComparison())
          d.how = static_cast<DirectStep::How>(DirectStep::kTestEq + (static_cast<int>(d.shape.code) -
                                                                     static_cast<int>(FlatCode::kEq)));
        d.next = stepOf(s.end);
        d.ifZero = stepOf(s.target);
        break;
      case RunStep::kJump:
        if (s.target <= p) return nullptr;
        d.how = DirectStep::kJump;
        d.next = stepOf(s.target);
        break;
      case RunStep::kSetResult:
        if (s.end >= rt.size - 1 || StatementStepAt(rt, s.end).how != RunStep::kReturn) return nullptr;
        d.value = s.value;
        d.shape = ParamConstOf(s.value);
        d.how = d.shape.IsParam() ? DirectStep::kResultParam
                : d.shape.IsSum() ? DirectStep::kResultSum
                                  : DirectStep::kResult;
        d.returnAt = s.end;
        break;
      default:
        return nullptr;
    }
    r->steps.push_back(d);
  }
  return r;
}

// A return whose depth has no pushed position: the return statement's own
// error, with the result register as the statement loop would leave it.
[[gnu::cold, gnu::noinline]] double ReturnOutOfStep(Runtime& rt, double result, int32_t at) {
  double saved = rt.resultNum;
  rt.resultNum = result;
  ReturnFromRoutine(rt, at);
  result = rt.resultNum;
  rt.resultNum = saved;
  return result;
}

}  // namespace

const DirectRoutine* DirectRoutineAt(Runtime& rt, int32_t entry) {
  if (entry < 0 || entry > rt.size - 5) return nullptr;
  auto& slot = StatementCacheOf(rt).direct[entry];
  if (!slot) slot = Build(rt, entry);
  return slot.get();
}

namespace {

// The statement loop's work for each step, in its order: the depth and the
// return stack of the call, the native stack check, the step count, the
// read position each statement runs at; the result itself stays in a
// register, since the caller's would be put back anyway.
template <bool kCounted> double Run(Runtime& rt, const DirectRoutine& r, int32_t resume) {
  rt.pos = resume;
  rt.returnStack.push_back(resume);
  if (rt.depth >= kMaxCallDepth) [[unlikely]] CallsTooDeep();
  ++rt.depth;
  PrepareDepth(rt);
  const DirectStep* steps = r.steps.data();
  const DirectStep* s = steps;
  rt.pos = s->at;
  CheckNativeStack(rt);
  for (;;) {
    rt.pos = s->at;
    if (kCounted && --rt.stepBudget < 0) [[unlikely]] StepLimit(rt, s->at);
    double result;
    switch (s->how) {
      case DirectStep::kTest:
        s = steps + (s->value->Eval(rt) == 0 ? s->ifZero : s->next);
        continue;
#define BASIL_TEST_SHAPE(Name)                                                         \
  case DirectStep::kTest##Name:                                                        \
    s = steps + (s->shape.Compare<&arith::Name>(rt) == 0 ? s->ifZero : s->next); \
    continue;
        BASIL_TEST_SHAPE(Eq)
        BASIL_TEST_SHAPE(Ne)
        BASIL_TEST_SHAPE(Gt)
        BASIL_TEST_SHAPE(Lt)
        BASIL_TEST_SHAPE(Ge)
        BASIL_TEST_SHAPE(Le)
#undef BASIL_TEST_SHAPE
      case DirectStep::kJump:
        s = steps + s->next;
        continue;
      case DirectStep::kResult:
        result = s->value->Eval(rt);
        break;
      case DirectStep::kResultParam:
        result = s->shape.Param(rt);
        break;
      case DirectStep::kResultSum:
        result = s->shape.Sum(rt);
        break;
      default:
        __builtin_unreachable();
    }
    rt.resultIsStr = false;
    rt.pos = s->returnAt;
    if (kCounted && --rt.stepBudget < 0) [[unlikely]] {
      rt.resultNum = result;
      StepLimit(rt, s->returnAt);
    }
    if (rt.depth < 1 || rt.depth > static_cast<int64_t>(rt.returnStack.size())) [[unlikely]] {
      result = ReturnOutOfStep(rt, result, s->returnAt);
    } else {
      --rt.depth;
      rt.returnStack.pop_back();
    }
    rt.pos = resume;
    return result;
  }
}

}  // namespace

double RunDirectUncounted(Runtime& rt, const DirectRoutine& r, int32_t resume) { return Run<false>(rt, r, resume); }
double RunDirectCounted(Runtime& rt, const DirectRoutine& r, int32_t resume) { return Run<true>(rt, r, resume); }

}  // namespace basil
