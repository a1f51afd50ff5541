// User-function calls inside expressions (tokens 13, 15, 27 and 28): the
// call protocol of the call statements, with the result taken from the
// result registers, whose earlier values the call leaves as it found them.
#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "interp/calls.h"

namespace basil {
namespace {

// Result kinds 0 (string) and 2-9; any other makes the token end at once.
bool ValidResultKind(int kind) { return kind == 0 || (kind >= 2 && kind <= 9); }

void CallAndPush(Runtime& rt, EvalStack& s, int resultKind, int64_t entry, bool copyBack) {
  Str savedText = rt.resultStr;
  double savedNumber = rt.resultNum;
  RunRoutine(rt, entry);
  if (resultKind == 0 || (resultKind == kVariant && rt.resultIsStr)) {
    Str result = std::move(rt.resultStr);
    rt.resultStr = std::move(savedText);
    s.PushStr(std::move(result));
  } else {
    double result = rt.resultNum;
    rt.resultNum = savedNumber;
    s.PushNum(result);
  }
  if (copyBack) CopyBackBlock(rt);
}

// Token 13: result kind, argument count, entry, arguments.
void CallFunction(Runtime& rt, EvalStack& s) {
  int kind = ReadByte(rt);
  if (!ValidResultKind(kind)) return;
  int count = ReadByte(rt);
  int32_t entry = ReadI32(rt);
  PassArguments(rt, count);
  CallAndPush(rt, s, kind, entry, true);
}

// Token 27: as 13 with the entry from an expression (rounded).
void CallFunctionAt(Runtime& rt, EvalStack& s) {
  int kind = ReadByte(rt);
  if (!ValidResultKind(kind)) return;
  int count = ReadByte(rt);
  int32_t entry = RoundInt32(EvaluateNumber(rt));
  PassArguments(rt, count);
  CallAndPush(rt, s, kind, entry, true);
}

// Token 15: result kind, an unused byte, entry, a flag-byte argument list
// into the argument tables.
void CallVarArgFunction(Runtime& rt, EvalStack& s) {
  int kind = ReadByte(rt);
  if (!ValidResultKind(kind)) return;
  ReadByte(rt);
  int32_t entry = ReadI32(rt);
  PassArgumentTables(rt);
  CallAndPush(rt, s, kind, entry, false);
}

// Token 28: as 15 with the entry from an expression.
void CallVarArgFunctionAt(Runtime& rt, EvalStack& s) {
  int kind = ReadByte(rt);
  if (!ValidResultKind(kind)) return;
  ReadByte(rt);
  int32_t entry = RoundInt32(EvaluateNumber(rt));
  PassArgumentTables(rt);
  CallAndPush(rt, s, kind, entry, false);
}

}  // namespace

void RegisterCallTokens() {
  gTokens[13] = CallFunction;
  gTokens[15] = CallVarArgFunction;
  gTokens[27] = CallFunctionAt;
  gTokens[28] = CallVarArgFunctionAt;
}

}  // namespace basil
