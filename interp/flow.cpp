// Control flow: jumps, counted loops, in-line branch and return, multi-way
// selection, the data pointer, leaving an invocation and ending the program.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "interp/assign.h"
#include "interp/dispatch.h"
#include "interp/flow.h"

namespace basil {
namespace {

// Opcode 34: ends this invocation of the statement loop.
bool Leave(Runtime&) { return false; }

// Sub-opcode 14: ends the process at once with status 0, without shut-down.
bool EndProgram(Runtime&) { throw ProgramExit{0}; }

// Sub-opcode 4: expression, offset; jumps when the value is 0.
bool JumpIfZero(Runtime& rt) {
  double v = EvaluateNumber(rt);
  int32_t offset = ReadI32(rt);
  if (v == 0) JumpBy(rt, offset);
  return true;
}

bool Jump(Runtime& rt) {
  JumpBy(rt, ReadI32(rt));
  return true;
}

}  // namespace

bool LoopSkipped(double start, double limit, double step) {
  return (step < 0 && start < limit) || (step > 0 && start > limit);
}

void PushLoop(Runtime& rt, uint8_t scope, uint8_t kind, int16_t index, double limit, double step) {
  LoopRecord r{scope, kind, index, limit, step};
  if (rt.loopStack.size() < static_cast<size_t>(rt.loopPos + kLoopRecord))
    rt.loopStack.resize(static_cast<size_t>(rt.loopPos + kLoopRecord));
  std::memcpy(rt.loopStack.data() + rt.loopPos, &r, kLoopRecord);
  rt.loopPos += kLoopRecord;
}

namespace {

// Sub-opcode 7: scope, kind, index, start, limit, step, offset past the loop.
bool ForStart(Runtime& rt) {
  LoopRecord r;
  r.scope = ReadByte(rt);
  r.kind = ReadByte(rt);
  r.index = ReadI16(rt);
  double start = EvaluateNumber(rt);
  if (IsNumericKind(r.kind)) StoreScalarNumber(rt, r.scope == 1, r.kind, r.index, start);
  r.limit = EvaluateNumber(rt);
  r.step = EvaluateNumber(rt);
  int32_t offset = ReadI32(rt);
  // The test uses the start as evaluated, before the variable's conversion;
  // a step of 0 always enters the loop.
  if (LoopSkipped(start, r.limit, r.step)) JumpBy(rt, offset);
  else PushLoop(rt, r.scope, r.kind, r.index, r.limit, r.step);
  return true;
}

// The loop variable plus the step, kept in its kind's width: integer kinds
// add trunc(step) and wrap, singles add in single precision.
template <class T> double StepInPlace(uint8_t* p, double step) {
  T v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::is_same_v<T, float>) {
    v = v + static_cast<float>(step);
  } else if constexpr (std::is_same_v<T, double>) {
    v = v + step;
  } else {
    v = static_cast<T>(static_cast<uint32_t>(static_cast<int64_t>(v)) + static_cast<uint32_t>(TruncInt32(step)));
  }
  std::memcpy(p, &v, sizeof v);
  return v;
}

double Stepped(Runtime& rt, const LoopRecord& r) {
  ByteStore& store = r.scope == 1 ? rt.scalars[r.kind] : rt.Locals().numeric[r.kind];
  int64_t offset = int64_t{r.index} * kKindWidth[r.kind];
  if (!store.Holds(offset, kKindWidth[r.kind]))
    Fail("Loop variable %d (%s) was never declared", r.index, kKindNames[r.kind]);
  uint8_t* p = store.data() + offset;
  switch (r.kind) {
    case kByte: return StepInPlace<uint8_t>(p, r.step);
    case kShort: return StepInPlace<int16_t>(p, r.step);
    case kWord: return StepInPlace<uint16_t>(p, r.step);
    case kSingle: return StepInPlace<float>(p, r.step);
    case kDouble: return StepInPlace<double>(p, r.step);
    default: return StepInPlace<int32_t>(p, r.step);
  }
}

}  // namespace

bool SteppedLoopContinues(Runtime& rt) {
  if (rt.loopPos < kLoopRecord) Fail("Next without a counted loop");
  LoopRecord r;
  std::memcpy(&r, rt.loopStack.data() + rt.loopPos - kLoopRecord, kLoopRecord);
  if (r.scope == 1 && r.kind == kLong) {  // the common loop: a global long
    ByteStore& store = rt.scalars[kLong];
    int64_t offset = int64_t{r.index} * 4;
    if (store.Holds(offset, 4)) {
      double value = StepInPlace<int32_t>(store.data() + offset, r.step);
      if ((r.step < 0 && value >= r.limit) || (r.step > 0 && value <= r.limit)) return true;
      rt.loopPos -= kLoopRecord;
      return false;
    }
  }
  if (IsNumericKind(r.kind)) {
    double value = Stepped(rt, r);
    if ((r.step < 0 && value >= r.limit) || (r.step > 0 && value <= r.limit)) return true;
  }
  rt.loopPos -= kLoopRecord;  // finished (a step of 0 always ends here)
  return false;
}

namespace {

// Sub-opcode 8: offset back to the loop body.
bool ForNext(Runtime& rt) {
  int32_t offset = ReadI32(rt);
  if (LoopContinues(rt)) JumpBy(rt, offset);
  return true;
}

// Sub-opcode 16: jump past the loop and pop the innermost record.
bool ExitFor(Runtime& rt) {
  JumpBy(rt, ReadI32(rt));
  if (!rt.loopStack.empty()) rt.loopPos = rt.loopPos >= kLoopRecord ? rt.loopPos - kLoopRecord : 0;
  return true;
}

bool GoSub(Runtime& rt) {
  int32_t offset = ReadI32(rt);
  if (rt.branchTop >= kBranchEntries) Fail("More than %d nested GoSub calls", kBranchEntries);
  rt.branchStack[rt.branchTop++] = rt.pos;
  JumpBy(rt, offset);
  return true;
}

// With an empty stack this goes to entry 0 (position 0 before any GoSub).
bool GoSubReturn(Runtime& rt) {
  if (rt.branchTop > 0) --rt.branchTop;
  Seek(rt, rt.branchStack[rt.branchTop]);
  return true;
}

bool SelectBegin(Runtime& rt) {
  int level = ReadByte(rt);
  if (level >= kSelectorLevels) Fail("Selection nested deeper than %d levels", kSelectorLevels);
  rt.selectorLevel = static_cast<uint8_t>(level);
  double v;
  Str s;
  rt.selectorIsStr[level] = EvaluateExpression(rt, v, s);
  if (rt.selectorIsStr[level]) rt.selectorStr[level] = s;
  else rt.selectorNum[level] = v;
  return true;
}

// Sub-opcode 22: item count, items, offset to the next case. Every item is
// evaluated, also after a match; a range counts as two items.
bool SelectCase(Runtime& rt) {
  int level = rt.selectorLevel;
  int count = ReadByte(rt);
  bool matched = false;
  for (int i = 1; i <= count; ++i) {
    int kind = ReadByte(rt);
    double v;
    Str s;
    EvaluateExpression(rt, v, s);
    bool isString = rt.selectorIsStr[level];
    if (kind == 2) {
      if (!matched) matched = isString ? s == rt.selectorStr[level] : v == rt.selectorNum[level];
    } else if (kind == 19) {
      if (!matched) matched = v != 0;
    } else {
      ReadByte(rt);
      ++i;
      double upper;
      Str upperText;
      EvaluateExpression(rt, upper, upperText);
      if (!matched) {
        if (isString) {
          const Str& sel = rt.selectorStr[level];
          matched = s.Compare(sel) <= 0 && sel.Compare(upperText) <= 0;
        } else {
          double sel = rt.selectorNum[level];
          matched = v <= sel && sel <= upper;
        }
      }
    }
  }
  int32_t offset = ReadI32(rt);
  if (!matched) JumpBy(rt, offset);
  return true;
}

bool SelectEnd(Runtime& rt) {
  if (rt.selectorLevel > 0) --rt.selectorLevel;
  return true;
}

bool RestoreData(Runtime& rt) {
  rt.dataPointer = static_cast<int32_t>(int64_t{rt.dataOrigin} + ReadI32(rt));
  return true;
}

}  // namespace

void RegisterFlowStatements() {
  gOpcodes[34] = Leave;
  gKeywords[4] = JumpIfZero;
  gKeywords[5] = Jump;
  gKeywords[7] = ForStart;
  gKeywords[8] = ForNext;
  gKeywords[14] = EndProgram;
  gKeywords[16] = ExitFor;
  gKeywords[17] = GoSub;
  gKeywords[18] = GoSubReturn;
  gKeywords[21] = SelectBegin;
  gKeywords[22] = SelectCase;
  gKeywords[23] = SelectEnd;
  gKeywords[57] = RestoreData;
}

}  // namespace basil
