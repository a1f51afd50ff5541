// Round/Trunc, the floating-point fault check, the integer operators and the
// random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/error.h"
#include "eval/numeric.h"
#include "eval/random.h"

namespace basil {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Runs f and returns the RunError message, or "" when nothing was thrown.
template <typename F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.what();
  }
  return "";
}

// Ties go to the even neighbour. That is why -2147483648.5 still fits as INT32_MIN, while
// 2147483647.5 rounds to 2^31 and fails in the next test.
TEST(Round, HalfToEvenInto32Bits) {
  struct Case { double x; int32_t want; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {-2.6, -3}, {0.5, 0}, {1.5, 2},
      {2147483647.4, 2147483647}, {-2147483648.5, INT32_MIN}, {-0.0, 0},
  };
  for (auto c : cases) EXPECT_EQ(Round(c.x), c.want) << c.x;
}

// Fractions are dropped toward zero, so ±.99 just inside the 32-bit range still converts.
TEST(Trunc, TowardZeroInto32Bits) {
  struct Case { double x; int32_t want; } cases[] = {
      {2.9, 2}, {-2.9, -2}, {2147483647.99, 2147483647}, {-2147483648.99, INT32_MIN},
      // round half up (function 67) is Trunc(x + 0.5)
      {2.5 + 0.5, 3}, {-2.5 + 0.5, -2}, {-2.7 + 0.5, -2},
  };
  for (auto c : cases) EXPECT_EQ(Trunc(c.x), c.want) << c.x;
}

TEST(RoundTrunc, OutOfRangeIsInvalidOperation) {
  for (double x : {2147483647.5, 2147483648.0, -2147483649.0, 1e300, kInf, -kInf, kNaN}) {
    EXPECT_EQ(ErrorOf([&] { Round(x); }), "Invalid floating point operation") << x;
  }
  for (double x : {2147483648.0, -2147483649.0, kInf, kNaN}) {
    EXPECT_EQ(ErrorOf([&] { Trunc(x); }), "Invalid floating point operation") << x;
  }
}

// CheckFloat(result, a, b) checks a result against its operands. A NaN from non-NaN operands is an
// invalid operation. An infinite result from finite operands is an overflow, unless
// InfiniteResult::DivisionByZero names it a division by zero. CheckedDivide applies the same
// rules: x / 0 with x non-zero is a division by zero, and 0 / 0 is invalid.
TEST(CheckFloat, ReportsFaultsLikeTheProcessor) {
  const std::string invalid = "Invalid floating point operation";
  const std::string by_zero = "Floating point division by zero";
  const std::string overflow = "Floating point overflow";
  EXPECT_EQ(ErrorOf([] { CheckFloat(std::sqrt(-1.0), -1.0, -1.0); }), invalid);
  EXPECT_EQ(ErrorOf([] { CheckFloat(kInf - kInf, kInf, kInf); }), invalid);
  EXPECT_EQ(ErrorOf([] { CheckFloat(std::log(0.0), 0.0, 0.0, InfiniteResult::DivisionByZero); }), by_zero);
  EXPECT_EQ(ErrorOf([] { CheckFloat(std::exp(1000.0), 1000.0, 1000.0); }), overflow);
  EXPECT_EQ(ErrorOf([] { CheckFloat(1e308 * 10, 1e308, 10); }), overflow);
  EXPECT_EQ(ErrorOf([] { CheckedDivide(1, 0); }), by_zero);
  EXPECT_EQ(ErrorOf([] { CheckedDivide(-1, 0); }), by_zero);
  EXPECT_EQ(ErrorOf([] { CheckedDivide(0, 0); }), invalid);
  EXPECT_EQ(ErrorOf([] { CheckedDivide(1e308, 1e-10); }), overflow);
  // Not faults: underflow, and NaN or infinite operands passing through.
  EXPECT_EQ(CheckedDivide(1e-320, 1e10), 0.0);
  EXPECT_EQ(CheckedDivide(kInf, 0), kInf);
  EXPECT_TRUE(std::isnan(CheckFloat(kNaN + 1, kNaN, 1)));
  EXPECT_EQ(CheckFloat(kInf + 1, kInf, 1), kInf);
  EXPECT_EQ(CheckFloat(std::log(kInf), kInf, kInf, InfiniteResult::DivisionByZero), kInf);
  EXPECT_EQ(CheckedDivide(7, 2), 3.5);
}

// Each operand becomes Trunc(x + 0.5) before the truncating division: 7.4 → 7, 2.4 → 2, 6.6 → 7
// and 1.6 → 2 all give 3. For -0.4, Trunc(0.1) is 0, a division by zero. For -1.5, Trunc(-1.0) is
// -1, and INT32_MIN / -1 overflows.
TEST(IntegerOperators, DivisionAddsHalfAndTruncates) {
  struct Case { double a, b; int32_t want; } cases[] = {
      {7, 2, 3}, {-7, 2, -3}, {7.4, 2.4, 3}, {6.6, 1.6, 3}, {-2147483648.5, 1, INT32_MIN},
  };
  for (auto c : cases) EXPECT_EQ(IntegerDivide(c.a, c.b), c.want) << c.a << " \\ " << c.b;
  EXPECT_EQ(ErrorOf([] { IntegerDivide(5, 0); }), "Division by zero");
  EXPECT_EQ(ErrorOf([] { IntegerDivide(5, -0.4); }), "Division by zero");
  EXPECT_EQ(ErrorOf([] { IntegerDivide(-2147483648.5, -1.5); }), "Integer overflow");
}

TEST(IntegerOperators, RemainderRoundsHalfToEven) {
  struct Case { double a, b; int32_t want; } cases[] = {
      {2.5, 2, 0}, {3.5, 2, 0}, {-7, 2, -1}, {7, -2, 1}, {-2147483648.0, -1, 0},
  };
  for (auto c : cases) EXPECT_EQ(IntegerRemainder(c.a, c.b), c.want) << c.a << " mod " << c.b;
  EXPECT_EQ(ErrorOf([] { IntegerRemainder(5, 0.4); }), "Division by zero");
}

// The search walks down from m - 1 and returns the largest n whose wrapped 32-bit product with v
// leaves 1 mod m, or -1 when there is none. C++ % keeps the dividend's sign, so a product that
// wraps negative never matches.
int32_t SlowInverse(int32_t v, int32_t m) {
  for (int32_t n = m - 1; n >= 0; --n)
    if (int32_t(uint32_t(v) * uint32_t(n)) % m == 1) return n;
  return -1;
}

TEST(IntegerOperators, ModularInverse) {
  struct Case { double v, m; int32_t want; } cases[] = {
      {3, 7, 5}, {2, 4, -1}, {5, 1, -1}, {5, 0, -1}, {5, -7, -1}, {-3, 7, -1}, {1, 2, 1},
  };
  // 3 * 5 = 15 leaves 1 mod 7. A modulus of 1 or less has no answer. For -3 mod 7 every product is
  // negative or zero, so the result is -1.
  for (auto c : cases) EXPECT_EQ(ModularInverse(c.v, c.m), c.want) << c.v << " " << c.m;
}

TEST(IntegerOperators, ModularInverseOfLargeModuliMatchesTheSearch) {
  // Large moduli are solved by congruences instead of the downward search;
  // both must agree, wrapped 32-bit products included.
  const int32_t values[] = {3, 65536, 12, 1000003, -5, 2147483647, INT32_MIN, 0, 7 << 20, 99991};
  const int32_t moduli[] = {65537, 70000, 100003, 131072, 150001, 199999};
  for (int32_t m : moduli)
    for (int32_t v : values) EXPECT_EQ(ModularInverse(v, m), SlowInverse(v, m)) << v << " " << m;
}

TEST(IntegerOperators, ModularInverseOfHugeModulusIsQuick) {
  // The downward search would take 2^31 steps here. 2 * 2^30 would be the
  // true inverse, but the product wraps to a negative 32-bit number.
  EXPECT_EQ(ModularInverse(2, 2147483647), -1);
  EXPECT_EQ(ModularInverse(1, 2147483647), 1);
  EXPECT_EQ(ModularInverse(0, 2147483647), -1);
}

// The state steps as state * 134775813 + 1 modulo 2^32. An integer draw is the high 32 bits of
// state * range, and a float draw is state / 2^32. From state 0 the first step gives 1, and the
// next gives 134775814.
TEST(Random, GeneratorSequence) {
  SetRandomState(0);
  EXPECT_EQ(NextRandomInteger(10), 0);  // state 1: 1 * 10 has high part 0
  EXPECT_EQ(RandomState(), 1u);
  EXPECT_EQ(NextRandomFloat(), 134775814.0 / 4294967296.0);
  uint32_t state = RandomState();
  EXPECT_EQ(NextRandomInteger(1000),
            int32_t((uint64_t(state * 134775813u + 1u) * 1000u) >> 32));
  SetRandomState(0xFFFFFFFFu);
  EXPECT_EQ(RandomState(), 0xFFFFFFFFu);
  EXPECT_EQ(NextRandomInteger(7), 6);  // state 2^32 - 134775812, times 7, high part
  for (int i = 0; i < 1000; ++i) {
    // A fractional range of 6.4 still only yields 0 through 5.
    int32_t r = NextRandomInteger(6.4);
    ASSERT_TRUE(r >= 0 && r < 6);
    double f = NextRandomFloat();
    ASSERT_TRUE(f >= 0 && f < 1);
  }
}

TEST(Random, FailedRoundLeavesStateAlone) {
  SetRandomState(42);
  // A NaN range throws before the state advances, so the state is still 42.
  EXPECT_EQ(ErrorOf([] { NextRandomInteger(kNaN); }), "Invalid floating point operation");
  EXPECT_EQ(RandomState(), 42u);
  RandomizeFromClock();  // any state will do; it must not throw
  // The state is reset because it is shared by every later test.
  SetRandomState(0);
}

}  // namespace
}  // namespace basil
