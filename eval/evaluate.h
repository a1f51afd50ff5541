// The expression evaluator: reads postfix tokens from the read position up
// to the end token 11 and hands back one number or one string.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

inline constexpr int kStackDepth = 8;

// The two small stacks and the kind flag of one evaluation. They live in
// the evaluating call; member queries and built-in functions push onto them.
struct EvalStack {
  double num[kStackDepth];
  Str str[kStackDepth];
  int nn = 0;
  int ns = 0;
  uint8_t kind = 1;  // 1: the latest operand or result is a string
  // The evaluation's outputs; two built-in functions write them directly so
  // that their caller gets both a text and a number.
  double* outNum = nullptr;
  Str* outText = nullptr;

  void PushNum(double v) {
    if (nn >= kStackDepth) Overflow();
    num[nn++] = v;
    kind = 0;
  }
  void PushStr(Str v) {
    if (ns >= kStackDepth) Overflow();
    str[ns++] = std::move(v);
    kind = 1;
  }
  [[noreturn]] static void Overflow();
};

// Evaluates one expression. Returns true when the result is a string (then
// `text` holds it and `number` is 0) and false for a number (then `text` is
// empty). Clears both outputs first.
bool EvaluateExpression(Runtime& rt, double& number, Str& text);
// The number output of an evaluation (0 when it yields a string).
double EvaluateNumber(Runtime& rt);
// The text output of an evaluation (empty when it yields a number).
Str EvaluateString(Runtime& rt);

// Expression tokens and built-in functions dispatch through tables that each
// family fills; an unfilled token is skipped, an unfilled function reads
// nothing and pushes nothing.
using TokenFn = void (*)(Runtime& rt, EvalStack& s);
extern TokenFn gTokens[256];
extern TokenFn gBuiltins[256];
void InitEvaluator();

void RegisterOperandTokens();
void RegisterOperators();
void RegisterArrayBuiltins();
void RegisterConsoleBuiltins();
void RegisterFileBuiltins();
void RegisterNumericBuiltins();
void RegisterStringBuiltins();
void RegisterStateBuiltins(), RegisterAddressBuiltins(), RegisterPlatformBuiltins();

}  // namespace basil
