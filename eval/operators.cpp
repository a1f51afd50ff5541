// Operators 50-75. Each works on the stack the kind flag selects; a binary
// operator replaces the second entry with its result and drops the top. An
// operator that finds fewer operands than it needs computes nothing.
#include <cmath>
#include <cstring>

#include "engine/convert.h"
#include "eval/evaluate.h"
#include "eval/fpcheck.h"

namespace basil {
namespace {

// Numeric binary operators: the kind flag must select numbers and two of
// them must be there; then f(second, top) replaces them.
template <double (*F)(double, double)> void Binary(Runtime&, EvalStack& s) {
  if (s.kind != 0 || s.nn < 2) return;
  --s.nn;
  s.num[s.nn - 1] = F(s.num[s.nn - 1], s.num[s.nn]);
}

double Checked(double r, double a, double b) { return std::isfinite(r) ? r : FloatResult(r, a, b); }

double And(double a, double b) { return RoundInt32(a) & RoundInt32(b); }
double Or(double a, double b) { return RoundInt32(a) | RoundInt32(b); }
double Xor(double a, double b) { return RoundInt32(a) ^ RoundInt32(b); }
double Mul(double a, double b) { return Checked(a * b, a, b); }
double Div(double a, double b) {
  if (b == 0 && !std::isnan(a)) Fail(a == 0 ? "Invalid floating point operation" : "Floating point division by zero");
  return Checked(a / b, a, b);
}
double Shl(double a, double b) {
  return static_cast<int32_t>(static_cast<uint32_t>(RoundInt32(a)) << (RoundInt32(b) & 31));
}
double Shr(double a, double b) {
  return static_cast<int32_t>(static_cast<uint32_t>(RoundInt32(a)) >> (RoundInt32(b) & 31));
}

double Mod(double a, double b) {
  int32_t x = RoundInt32(a), y = RoundInt32(b);
  if (y == 0) Fail("Division by zero");
  if (y == -1) return 0;  // also INT_MIN mod -1, which the processor traps
  return x % y;
}

double IntDiv(double a, double b) {
  int32_t x = TruncInt32(a + 0.5), y = TruncInt32(b + 0.5);
  if (y == 0) Fail("Division by zero");
  if (x == INT32_MIN && y == -1) Fail("Integer overflow");
  return x / y;
}

// The largest n from m - 1 down to 0 with (a * n) mod m = 1, with 32-bit
// wrap-around products and signed remainders; -1 when there is none.
double ModInverse(double a, double b) {
  int32_t x = RoundInt32(a), m = RoundInt32(b);
  for (int64_t n = int64_t{m} - 1; n >= 0; --n) {
    int32_t product = static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(n));
    if (m != -1 && product % m == 1) return static_cast<double>(n);
  }
  return -1;
}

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

// Removes every occurrence of `what` from `from`, searching again from the
// start after each removal; positions past 32767 are not searched.
Str RemoveAll(Str from, const Str& what) {
  if (what.empty()) return from;
  for (;;) {
    std::string_view v = from.view();
    size_t at = v.find(what.view());
    if (at == std::string_view::npos || at + 1 > 32767) return from;
    std::string rest(v.substr(0, at));
    rest.append(v.substr(at + what.size()));
    from = Str(rest);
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
    s.str[s.ns - 1] = RemoveAll(std::move(s.str[s.ns - 1]), s.str[s.ns]);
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
