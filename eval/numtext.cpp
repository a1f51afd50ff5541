// The general text form, the two number scans and the print formatting.
#include "eval/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/error.h"
#include "eval/decimal.h"
#include "eval/numeric.h"

namespace basil {

namespace {

// The one decimal separator that every conversion here reads and writes in place of "."; it starts
// as "." and changes only through SetDecimalSeparator.
char g_decimal_separator = '.';

// Result of reading one number text.
enum class Scan : uint8_t { Ok, Invalid, Overflow };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number: its fraction part is 0 (infinities and NaN are not).
bool IsWhole(double v) { return std::isfinite(v) && v == std::trunc(v); }

// Strict reading of text[first, last): [sign] digits [separator digits]
// [e|E [sign] digits], at least one mantissa digit, spaces around it.
Scan ReadNumber(std::string_view text, double& value) {
  // With separator ",", the text " -1,5e3 " splits into integer "1", fraction "5" and exponent
  // "3", and reads as -1500.
  const char sep = g_decimal_separator;
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string normal;  // the same number as from_chars reads it
  size_t integer_begin = i;
  while (i < n && IsDigit(text[i])) ++i;
  std::string_view integer = text.substr(integer_begin, i - integer_begin);
  std::string_view fraction;
  if (i < n && text[i] == sep) {
    size_t begin = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    fraction = text.substr(begin, i - begin);
  }
  // At least one mantissa digit is required, so "." or "+e5" is invalid; an "e" with no digits
  // after it is invalid too.
  if (integer.empty() && fraction.empty()) return Scan::Invalid;
  std::string_view exponent;
  bool exponent_negative = false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    size_t begin = i;
    while (i < n && IsDigit(text[i])) ++i;
    exponent = text.substr(begin, i - begin);
    if (exponent.empty()) return Scan::Invalid;
  }
  while (i < n && text[i] == ' ') ++i;
  // Anything other than spaces after the number makes the text invalid.
  if (i != n) return Scan::Invalid;

  // The text is rebuilt with "." and with "0" for an empty part because from_chars ignores the
  // separator setting; ".5" reads as "0.5" and "5." as "5.0".
  normal.reserve(integer.size() + fraction.size() + exponent.size() + 4);
  normal.append(integer.empty() ? std::string_view("0") : integer);
  normal += '.';
  normal.append(fraction.empty() ? std::string_view("0") : fraction);
  if (!exponent.empty()) {
    normal += exponent_negative ? "e-" : "e";
    normal.append(exponent);
  }
  double v = 0;
  auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v);
  // from_chars reports too large and too small alike, so the decimal magnitude decides. For
  // "12e400" it is 400 + 2 - 0 = 402, an overflow. For "0.0001e-400" the digits are "00001" with
  // lead 4, giving -400 + 1 - 4 = -403, so the value is 0.
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the double range one way or the other: the position of the
    // first significant digit says which.
    std::string digits = std::string(integer) + std::string(fraction);
    size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
      v = 0;
    } else {
      long long power = 0;
      // The exponent saturates at 1000000 so power cannot overflow.
      for (char c : exponent) power = std::min(power * 10 + (c - '0'), 1000000LL);
      if (exponent_negative) power = -power;
      long long magnitude = power + (long long)integer.size() - (long long)lead;
      if (magnitude > 0) return Scan::Overflow;
      v = 0;  // underflow is not an error
    }
  } else if (r.ec != std::errc()) {
    return Scan::Invalid;
  }
  value = negative ? -v : v;
  return Scan::Ok;
}

void AppendInteger(std::string& out, int64_t v) {
  char text[24];
  auto r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

// Special values in every form.
const char* SpecialText(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  return nullptr;
}

// Fixed notation with `decimals` decimals, at most 18 significant digits
// (the formatter's precision), right-aligned in `width` columns.
std::string FixedText(double v, int decimals, int width) {
  std::string out;
  if (const char* special = SpecialText(v)) {
    out = special;
  } else {
    decimal::Decimal d = decimal::Rounded(v, decimal::kMaxPrecision, decimals);
    std::string integer, fraction;
    decimal::FixedParts(d, decimals, integer, fraction);
    if (std::signbit(v) && !d.digits.empty()) out += '-';
    out += integer;
    if (decimals > 0) {
      out += g_decimal_separator;
      out += fraction;
    }
  }
  // Special texts are right-aligned too, e.g. "NAN" in 9 columns.
  if (int(out.size()) < width) out.insert(0, size_t(width) - out.size(), ' ');
  return out;
}

}  // namespace

char DecimalSeparator() { return g_decimal_separator; }
void SetDecimalSeparator(char separator) { g_decimal_separator = separator; }

std::string GeneralText(double x, int precision) {
  if (const char* special = SpecialText(x)) return special;
  // Zero is answered before Significant is asked, since zero has no leading digit.
  if (x == 0) return "0";
  precision = std::clamp(precision, 1, decimal::kMaxPrecision);
  decimal::Decimal d = decimal::Significant(x, precision);
  const std::string& digits = d.digits;
  const int e = d.exponent, size = int(digits.size());
  std::string out;
  if (x < 0) out += '-';
  // With precision 15, 0.00012345 (e = -3) gives "0.00012345", 1234.5 gives "1234.5" and 1200
  // gives "1200", while 0.000012345 (e = -4) gives "1.2345E-5".
  if (e >= -3 && e <= precision) {
    if (e <= 0) {
      out += '0';
      out += g_decimal_separator;
      out.append(size_t(-e), '0');
      out += digits;
    } else {
      out.append(digits, 0, std::min(e, size));
      if (size < e) out.append(size_t(e - size), '0');
      if (size > e) {
        out += g_decimal_separator;
        out.append(digits, size_t(e));
      }
    }
  } else {
    out += digits[0];
    if (size > 1) {
      out += g_decimal_separator;
      out.append(digits, 1);
    }
    out += 'E';
    AppendInteger(out, e - 1);
  }
  return out;
}

double NumberFromText(std::string_view text) {
  const char sep = g_decimal_separator;
  std::string collected;
  bool point = false, exponent = false, sign_allowed = true;
  // Spaces are skipped anywhere, so "1 000" reads 1000. A sign is allowed only first or right
  // after "e". The scan ends at a second separator, a separator after "e", an "e" before anything
  // is collected, or any other character. "12abc" gives 12, "abc" gives 0, and "1.5e" fails.
  for (char c : text) {
    if (c == ' ') continue;
    if (c == sep) {
      if (point || exponent) break;
      point = true;
      sign_allowed = false;
    } else if (c == '+' || c == '-') {
      if (!sign_allowed) break;
      sign_allowed = false;
    } else if (IsDigit(c)) {
      sign_allowed = false;
    } else if (c == 'e' || c == 'E') {
      if (exponent || collected.empty()) break;
      exponent = true;
      sign_allowed = true;
    } else {
      break;
    }
    collected += c;
  }
  if (collected.empty()) return 0;
  double value = 0;
  switch (ReadNumber(collected, value)) {
    case Scan::Ok: return value;
    case Scan::Overflow: Fail("Floating point overflow");
    case Scan::Invalid: break;
  }
  throw RunError("'" + collected + "' is not a valid floating point value");
}

bool TextToFloat(std::string_view text, double& value) {
  double v = 0;
  if (ReadNumber(text, v) != Scan::Ok) return false;
  value = v;
  return true;
}

std::string PrintNumberText(double v) {
  // Whole numbers go through Trunc, which fails beyond 32 bits; other values get 9 decimals, e.g.
  // 2.5 gives "2.500000000".
  if (IsWhole(v)) {
    std::string out;
    AppendInteger(out, Trunc(v));
    return out;
  }
  return FixedText(v, 9, 9);
}

std::string PrintNumberFallbackText(double v) { return FixedText(v, 1, 16); }

// For example 3e9 fails Trunc and falls back to "    3000000000.0" in 16 columns.
std::string PrintedNumber(double v) {
  try {
    return PrintNumberText(v);
  } catch (const RunError&) {
    return PrintNumberFallbackText(v);
  }
}

std::string PlainNumberText(double v) {
  // The range test comes first so the int64 conversion is exact; 2147483648 goes to GeneralText,
  // which gives "2147483648".
  if (IsWhole(v) && v >= -2147483648.0 && v < 2147483648.0) {
    std::string out;
    AppendInteger(out, int64_t(v));
    return out;
  }
  return GeneralText(v, kGeneralTextPrecision);
}

}  // namespace basil
