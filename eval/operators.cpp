// Operators 50-75. Each works on the stack the kind flag selects; a binary
// operator replaces the second entry with its result and drops the top. An
// operator that finds fewer operands than it needs computes nothing.
#include <cmath>
#include <cstring>

#include "engine/convert.h"
#include "eval/evaluate.h"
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

double And(double a, double b) { return RoundInt32(a) & RoundInt32(b); }
double Or(double a, double b) { return RoundInt32(a) | RoundInt32(b); }
double Xor(double a, double b) { return RoundInt32(a) ^ RoundInt32(b); }
double Mul(double a, double b) { return Checked(a * b, a, b); }
double Div(double a, double b) { return CheckedDivide(a, b); }
double Shl(double a, double b) {
  return static_cast<int32_t>(static_cast<uint32_t>(RoundInt32(a)) << (RoundInt32(b) & 31));
}
double Shr(double a, double b) {
  return static_cast<int32_t>(static_cast<uint32_t>(RoundInt32(a)) >> (RoundInt32(b) & 31));
}

double Mod(double a, double b) { return IntegerRemainder(a, b); }
double IntDiv(double a, double b) { return IntegerDivide(a, b); }
double ModInverse(double a, double b) { return ModularInverse(a, b); }

// Powers: integral exponents by multiplication, others through logarithms.
double Power(double base, double exponent) {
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

void Add(Runtime&, EvalStack& s) {
  if (s.kind == 0) {
    if (s.nn < 2) return;
    --s.nn;
    double a = s.num[s.nn - 1], b = s.num[s.nn];
    s.num[s.nn - 1] = Checked(a + b, a, b);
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
      s.num[s.nn - 1] = Checked(a - b, a, b);
    }
  } else if (s.ns >= 2) {
    --s.ns;
    s.str[s.ns - 1] = Str(RemoveOccurrences(s.str[s.ns - 1], s.str[s.ns]));
    s.str[s.ns].Clear();
  }
}

void Not(Runtime&, EvalStack& s) {
  if (s.kind == 0 && s.nn >= 1) s.num[s.nn - 1] = ~RoundInt32(s.num[s.nn - 1]);
}

void Negate(Runtime&, EvalStack& s) {
  if (s.kind == 0 && s.nn >= 1) s.num[s.nn - 1] = -s.num[s.nn - 1];
}

// Comparisons: numbers compare in place; two strings are popped and the
// result goes onto the number stack, which the kind flag then selects.
template <bool (*Test)(int)> void Compare(Runtime&, EvalStack& s) {
  if (s.kind == 0) {
    if (s.nn < 2) return;
    --s.nn;
    double a = s.num[s.nn - 1], b = s.num[s.nn];
    int order = a < b ? -1 : (a > b ? 1 : (a == b ? 0 : 2));  // 2: unordered (NaN)
    s.num[s.nn - 1] = order != 2 && Test(order) ? -1.0 : 0.0;
  } else {
    if (s.ns < 2) return;
    int order = s.str[s.ns - 2].Compare(s.str[s.ns - 1]);
    s.str[--s.ns].Clear();
    s.str[--s.ns].Clear();
    s.PushNum(Test(order) ? -1.0 : 0.0);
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
  gTokens[50] = Binary<And>;
  gTokens[51] = Binary<Or>;
  gTokens[52] = Binary<Xor>;
  gTokens[53] = Not;
  gTokens[54] = Add;
  gTokens[55] = Subtract;
  gTokens[56] = Binary<Mul>;
  gTokens[57] = Binary<Div>;
  gTokens[58] = Binary<Power>;
  gTokens[59] = Binary<Mod>;
  gTokens[60] = Compare<Eq>;
  gTokens[61] = Compare<Ne>;
  gTokens[62] = Compare<Gt>;
  gTokens[63] = Compare<Lt>;
  gTokens[64] = Compare<Ge>;
  gTokens[65] = Compare<Le>;
  gTokens[70] = Binary<Shl>;
  gTokens[71] = Binary<Shr>;
  gTokens[72] = Binary<ModInverse>;
  gTokens[73] = Negate;
  gTokens[74] = Binary<IntDiv>;
  gTokens[75] = CharAt;
}

}  // namespace basil
