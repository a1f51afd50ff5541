#include "eval/numeric.h"

#include <bit>
#include <climits>

#include "engine/error.h"

namespace basil {

namespace {

constexpr double kInt32Low = -2147483648.0;
constexpr double kInt32End = 2147483648.0;  // first value past the range

[[noreturn]] void FailInvalid() { Fail("Invalid floating point operation"); }

// Largest n < modulus with int32(value * n mod 2^32) % modulus == 1, for
// large moduli. The wrapped product must be one of the positive values
// v = 1 + k * modulus; for each, value * n == v (mod 2^32) is a linear
// congruence solved directly, so the work is 2^31 / modulus steps instead of
// modulus steps.
int32_t LargeModulusInverse(uint32_t value, uint32_t modulus) {
  if (value == 0) return -1;
  int shift = std::countr_zero(value);
  uint32_t odd = value >> shift;
  uint32_t inverse = odd;  // Newton's iteration: odd * inverse == 1 (mod 2^32)
  for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
  uint64_t period = uint64_t{1} << (32 - shift);  // spacing of the solutions n
  int64_t best = -1;
  for (uint64_t v = 1; v <= INT32_MAX; v += modulus) {
    if (v & ((uint64_t{1} << shift) - 1)) continue;  // no solution for this v
    uint64_t first = (uint64_t((uint32_t(v) >> shift) * inverse)) & (period - 1);
    if (first >= modulus) continue;
    uint64_t n = first + (modulus - 1 - first) / period * period;
    if (int64_t(n) > best) best = int64_t(n);
  }
  return int32_t(best);
}

}  // namespace

double CheckNonFinite(double result, double a, double b, InfiniteResult infinite) {
  if (std::isnan(result)) {
    if (std::isnan(a) || std::isnan(b)) return result;
    FailInvalid();
  }
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) {
    if (infinite == InfiniteResult::DivisionByZero) Fail("Floating point division by zero");
    Fail("Floating point overflow");
  }
  return result;
}

int32_t IntegerDivide(double a, double b) {
  int32_t dividend = Trunc(a + 0.5), divisor = Trunc(b + 0.5);
  if (divisor == 0) Fail("Division by zero");
  if (dividend == INT32_MIN && divisor == -1) Fail("Integer overflow");
  return dividend / divisor;
}

int32_t IntegerRemainder(double a, double b) {
  int32_t dividend = Round(a), divisor = Round(b);
  if (divisor == 0) Fail("Division by zero");
  if (divisor == -1) return 0;  // INT32_MIN % -1 would trap
  return dividend % divisor;
}

int32_t ModularInverse(double value, double modulus) {
  int32_t v = Round(value), m = Round(modulus);
  if (m <= 1) return -1;  // no candidate n at all, or only n = 0 with remainder 0
  if (m > 65536) return LargeModulusInverse(uint32_t(v), uint32_t(m));
  for (int32_t n = m - 1; n >= 0; --n)
    if (int32_t(uint32_t(v) * uint32_t(n)) % m == 1) return n;
  return -1;
}

}  // namespace basil
