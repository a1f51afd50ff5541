// Decimal digits of a double, rounded the way every number-to-text
// conversion of the engine rounds: to a number of significant digits and/or
// decimals, halves away from zero on the exact binary value (so 0.125 with
// two decimals is 0.13, 2.5 with one digit is 3). Internal to the number text
// conversions.
#pragma once
#include <string>

namespace basil::decimal {

// |x| = 0.digits × 10^exponent. digits holds no leading or trailing zeros and
// is empty for zero (exponent 0 then).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Largest number of significant digits the conversions produce: what the
// formatter's 80-bit origin could show.
inline constexpr int kMaxPrecision = 18;

// |x| (finite) rounded to `precision` significant digits (1 or more).
Decimal Significant(double x, int precision);
// |x| (finite) rounded to `precision` significant digits and to at most
// `decimals` decimals (0 or more), whichever keeps fewer digits.
Decimal Rounded(double x, int precision, int decimals);

// The integer and fraction digit strings of d written with `decimals`
// decimals: integer part "0" when below 1, fraction padded with zeros.
void FixedParts(const Decimal& d, int decimals, std::string& integer, std::string& fraction);

}  // namespace basil::decimal
