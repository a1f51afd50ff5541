// Numeric basics shared by the evaluator and the built-in functions: the two
// 32-bit conversions, the floating-point fault check and the integer
// operators whose rules go beyond plain C++ arithmetic.
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/convert.h"

namespace basil {

// Round half to even into a signed 32-bit integer. NaN or a result outside
// the 32-bit range fails with "Invalid floating point operation".
inline int32_t Round(double x) { return RoundInt32(x); }
// Truncation toward zero into a signed 32-bit integer; fails like Round.
inline int32_t Trunc(double x) { return TruncInt32(x); }

// What an infinite result from finite operands means for one step: an
// overflow (x * y, exp x) or a division by zero (x / 0, ln 0).
enum class InfiniteResult : uint8_t { Overflow, DivisionByZero };

// Reports a non-finite result the way the processor's exceptions would:
// NaN from operands that are not NaN is an invalid operation, an infinity
// from finite operands is an overflow or a division by zero. NaN or infinite
// operands propagate silently. Returns the result when it is not a fault.
double CheckNonFinite(double result, double a, double b, InfiniteResult infinite);

// Checks the result of one floating-point step with operands a and b (pass
// the operand twice for one-operand steps). A finite result costs one test,
// so every arithmetic step can afford the check.
inline double CheckFloat(double result, double a, double b,
                         InfiniteResult infinite = InfiniteResult::Overflow) {
  if (std::isfinite(result)) [[likely]] return result;
  return CheckNonFinite(result, a, b, infinite);
}

// a / b with the engine's faults: x / 0 is a division by zero, 0 / 0 an
// invalid operation, a quotient too large for a double an overflow.
inline double CheckedDivide(double a, double b) {
  double q = a / b;
  if (std::isfinite(q)) [[likely]] return q;
  return CheckNonFinite(q, a, b, b == 0 ? InfiniteResult::DivisionByZero : InfiniteResult::Overflow);
}

// Operator "\": Trunc(a + 0.5) divided by Trunc(b + 0.5), quotient truncated
// toward zero. Fails with "Division by zero", or "Integer overflow" for the
// one quotient that does not fit (-2147483648 \ -1).
int32_t IntegerDivide(double a, double b);
// Operator "mod": Round both, remainder with the sign of the dividend.
// Fails with "Division by zero".
int32_t IntegerRemainder(double a, double b);
// Operator 72: Round both; the largest n from modulus - 1 down to 0 for which
// the wrapped 32-bit product value * n leaves the signed remainder 1, or -1.
int32_t ModularInverse(double value, double modulus);

}  // namespace basil
