// Operators 50-75. Each works on the stack the kind flag selects; a binary
// operator replaces the second entry with its result and drops the top. An
// operator that finds fewer operands than it needs computes nothing.
#include <cmath>
#include <cstring>

#include "engine/convert.h"
#include "eval/evaluate.h"
#include "eval/arith.h"
#include "eval/numeric.h"
#include "eval/strfuncs.h"

namespace basil {
namespace {

// Numeric binary operators: the kind flag must select numbers and two of
// them must be there; then f(second, top) replaces them.
template <double (*F)(double, double)> void Binary(Runtime&, EvalStack& s) {
  if (s.kind != 0 || s.nn < 2) return;
  --s.nn;
  s.num[s.nn - 1] = F(s.num[s.nn - 1], s.num[s.nn]);
}

double Checked(double r, double a, double b) { return CheckFloat(r, a, b); }

}  // namespace

// Powers: integral exponents by multiplication, others through logarithms.
double arith::Pow(double base, double exponent) {
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  if (exponent == std::trunc(exponent) && std::fabs(exponent) < 2147483647.0) {
    int64_t n = static_cast<int64_t>(std::fabs(exponent));
    double result = 1, square = base;
    while (n) {  // square and multiply
      if (n & 1) result *= square;
      square *= square;
      n >>= 1;
    }
    if (exponent < 0) {
      if (result == 0) Fail("Floating point division by zero");
      result = 1 / result;
    }
    return Checked(result, base, exponent);
  }
  if (base < 0) Fail("Invalid argument to power: negative base %g with exponent %g", base, exponent);
  if (base == 0) Fail("Floating point division by zero");
  return Checked(std::exp(exponent * std::log(base)), base, exponent);
}

namespace {

void Add(Runtime&, EvalStack& s) {
  if (s.kind == 0) {
    if (s.nn < 2) return;
    --s.nn;
    double a = s.num[s.nn - 1], b = s.num[s.nn];
    s.num[s.nn - 1] = arith::Add(a, b);
  } else {
    if (s.ns < 2) return;
    --s.ns;
    s.str[s.ns - 1].Append(s.str[s.ns]);
    s.str[s.ns].Clear();
  }
}

void Subtract(Runtime&, EvalStack& s) {
  if (s.kind == 0) {
    if (s.nn == 1) {  // a lone number is negated
      s.num[0] = -s.num[0];
    } else if (s.nn >= 2) {
      --s.nn;
      double a = s.num[s.nn - 1], b = s.num[s.nn];
      s.num[s.nn - 1] = arith::Sub(a, b);
    }
  } else if (s.ns >= 2) {
    --s.ns;
    s.str[s.ns - 1] = Str(RemoveOccurrences(s.str[s.ns - 1], s.str[s.ns]));
    s.str[s.ns].Clear();
  }
}

void Not(Runtime&, EvalStack& s) {
  if (s.kind == 0 && s.nn >= 1) s.num[s.nn - 1] = arith::Not(s.num[s.nn - 1]);
}

void Negate(Runtime&, EvalStack& s) {
  if (s.kind == 0 && s.nn >= 1) s.num[s.nn - 1] = -s.num[s.nn - 1];
}

// Comparisons: numbers compare in place; two strings are popped and the
// result goes onto the number stack, which the kind flag then selects.
template <double (*Number)(double, double), bool (*Text)(int)> void Compare(Runtime&, EvalStack& s) {
  if (s.kind == 0) {
    if (s.nn < 2) return;
    --s.nn;
    s.num[s.nn - 1] = Number(s.num[s.nn - 1], s.num[s.nn]);
  } else {
    if (s.ns < 2) return;
    int order = s.str[s.ns - 2].Compare(s.str[s.ns - 1]);
    s.str[--s.ns].Clear();
    s.str[--s.ns].Clear();
    s.PushNum(Text(order) ? -1.0 : 0.0);
  }
}
bool Eq(int c) { return c == 0; }
bool Ne(int c) { return c != 0; }
bool Gt(int c) { return c > 0; }
bool Lt(int c) { return c < 0; }
bool Ge(int c) { return c >= 0; }
bool Le(int c) { return c <= 0; }

// The character at a 1-based position of the top string.
void CharAt(Runtime&, EvalStack& s) {
  if (s.nn < 1 || s.ns < 1) return;
  int32_t at = TruncInt32(s.num[--s.nn]);
  Str& top = s.str[s.ns - 1];
  top = at >= 1 && static_cast<size_t>(at) <= top.size() ? Str(top.data() + at - 1, 1) : Str();
  s.kind = 1;
}

}  // namespace

void RegisterOperators() {
  gTokens[50] = Binary<arith::And>;
  gTokens[51] = Binary<arith::Or>;
  gTokens[52] = Binary<arith::Xor>;
  gTokens[53] = Not;
  gTokens[54] = Add;
  gTokens[55] = Subtract;
  gTokens[56] = Binary<arith::Mul>;
  gTokens[57] = Binary<arith::Div>;
  gTokens[58] = Binary<arith::Pow>;
  gTokens[59] = Binary<arith::Mod>;
  gTokens[60] = Compare<arith::Eq, Eq>;
  gTokens[61] = Compare<arith::Ne, Ne>;
  gTokens[62] = Compare<arith::Gt, Gt>;
  gTokens[63] = Compare<arith::Lt, Lt>;
  gTokens[64] = Compare<arith::Ge, Ge>;
  gTokens[65] = Compare<arith::Le, Le>;
  gTokens[70] = Binary<arith::Shl>;
  gTokens[71] = Binary<arith::Shr>;
  gTokens[72] = Binary<arith::ModInv>;
  gTokens[73] = Negate;
  gTokens[74] = Binary<arith::IntDiv>;
  gTokens[75] = CharAt;
}

}  // namespace basil
