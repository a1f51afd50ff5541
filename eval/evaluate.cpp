/*
 * Evaluates one postfix expression: a compiled form at the read position runs instead; otherwise
 * each token byte dispatches through gTokens onto a fresh EvalStack until token 11, and the kind
 * of the last push picks a string or number result. InitEvaluator must run first; token 6 reads
 * one more byte and dispatches it through gBuiltins.
 */
#include "eval/evaluate.h"

#include "engine/guard.h"
#include "engine/reader.h"
#include "eval/compiled.h"
#include "external/library_call.h"
#include "interp/calls.h"

namespace basil {

TokenFn gTokens[256];
TokenFn gBuiltins[256];

void EvalStack::Overflow() { Fail("Expression too complex: more than 8 pending operands"); }

static void Skip(Runtime&, EvalStack&) {}

static void Builtin(Runtime& rt, EvalStack& s) { gBuiltins[ReadByte(rt)](rt, s); }

static void (*const kFamilies[])() = {
    RegisterOperandTokens,
    RegisterOperators,
    RegisterArrayBuiltins,
    RegisterConsoleBuiltins,
    RegisterFileBuiltins,
    RegisterNumericBuiltins,
    RegisterStringBuiltins,
    RegisterCallTokens,
    RegisterStateBuiltins, RegisterAddressBuiltins, RegisterPlatformBuiltins,
    RegisterLibraryTokens,
};

void InitEvaluator() {
  static bool done = false;
  if (done) return;
  done = true;
  // Skip goes in first so each family overwrites only its own entries; an unknown byte reads
  // nothing more.
  for (auto& t : gTokens) t = Skip;
  for (auto& t : gBuiltins) t = Skip;
  gTokens[6] = Builtin;
  for (auto family : kFamilies) family();
}

bool EvaluateExpression(Runtime& rt, double& number, Str& text) {
  CheckNativeStack(rt);
  if (const CompiledExpr* c = CompiledAt(rt, rt.pos)) return RunCompiled(rt, *c, number, text);
  number = 0;
  text.Clear();
  EvalStack s;
  s.outNum = &number;
  s.outText = &text;
  for (;;) {
    uint8_t token = ReadByte(rt);
    // The byte that reaches the end of the text is not dispatched, so a missing 11 cannot run past
    // it.
    if (token == 11 || rt.pos >= rt.size) break;
    gTokens[token](rt, s);
  }
  // The result is the bottom entry of the stack the kind flag selects.
  if (s.kind) {
    // An empty stack yields an empty string here, or 0 below.
    text = s.ns > 0 ? std::move(s.str[0]) : Str();
    return true;
  }
  number = s.nn > 0 ? s.num[0] : 0.0;
  return false;
}

double EvaluateNumber(Runtime& rt) {
  double n;
  Str t;
  EvaluateExpression(rt, n, t);
  return n;
}

Str EvaluateString(Runtime& rt) {
  double n;
  Str t;
  EvaluateExpression(rt, n, t);
  return t;
}

}  // namespace basil
