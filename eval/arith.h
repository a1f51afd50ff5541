// The numeric operators as functions, shared by the token interpreter and
// compiled expressions so that both compute exactly the same results.
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/convert.h"
#include "eval/numeric.h"

namespace basil::arith {

// The raw result and both operands go to CheckFloat, whose return value is the result.
inline double Add(double a, double b) { return CheckFloat(a + b, a, b); }
inline double Sub(double a, double b) { return CheckFloat(a - b, a, b); }
inline double Mul(double a, double b) { return CheckFloat(a * b, a, b); }
inline double Div(double a, double b) { return CheckedDivide(a, b); }
// Operands are rounded to 32-bit integers first; e.g. Xor(6, 3) gives 5.
inline double And(double a, double b) { return RoundInt32(a) & RoundInt32(b); }
inline double Or(double a, double b) { return RoundInt32(a) | RoundInt32(b); }
inline double Xor(double a, double b) { return RoundInt32(a) ^ RoundInt32(b); }
inline double Shl(double a, double b) {
  // The count is masked to 0-31 and the shift done unsigned: Shl(1, 33) gives 2 and Shl(1, 31)
  // gives INT32_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(RoundInt32(a)) << (RoundInt32(b) & 31));
}
inline double Shr(double a, double b) {
  // A logical shift, so the sign bit is not copied: Shr(-8, 1) gives 2147483644.
  return static_cast<int32_t>(static_cast<uint32_t>(RoundInt32(a)) >> (RoundInt32(b) & 31));
}
inline double Mod(double a, double b) { return IntegerRemainder(a, b); }
inline double IntDiv(double a, double b) { return IntegerDivide(a, b); }
inline double ModInv(double a, double b) { return ModularInverse(a, b); }
double Pow(double base, double exponent);

// Comparisons give -1 for true and 0 for false; NaN compares unordered.
inline double Eq(double a, double b) { return a == b ? -1.0 : 0.0; }
// Written with < and > rather than != so that NaN gives 0 here too.
inline double Ne(double a, double b) { return a < b || a > b ? -1.0 : 0.0; }
inline double Gt(double a, double b) { return a > b ? -1.0 : 0.0; }
inline double Lt(double a, double b) { return a < b ? -1.0 : 0.0; }
inline double Ge(double a, double b) { return a >= b ? -1.0 : 0.0; }
inline double Le(double a, double b) { return a <= b ? -1.0 : 0.0; }

// Not(0) is -1 and Not(-1) is 0, matching the comparisons' true and false.
inline double Not(double a) { return ~RoundInt32(a); }

}  // namespace basil::arith
