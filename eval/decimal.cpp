#include "eval/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace basil::decimal {

namespace {

// Enough significant digits to write any double exactly (at most 767 are
// ever non-zero).
constexpr int kExactDigits = 770;
// Decimals beyond what any double has (1074) change nothing.
constexpr int kMaxFixedDecimals = 1100;
// Room for the longest rendering: 309 integer digits, the point and
// kMaxFixedDecimals + 1 decimals, or kExactDigits digits with an exponent.
constexpr size_t kRenderBuffer = 1536;

// Parses what std::to_chars wrote (digits, an optional point, an optional
// exponent) into d. Returns whether the last written digit is 5: to_chars
// rounds correctly, so a rendering with one extra digit rounded half-up again
// is exact unless that extra digit is a 5 (a possible tie).
bool Parse(const char* first, const char* last, Decimal& d) {
  const char* e = std::find(first, last, 'e');
  int power = 0;
  if (e != last) {
    const char* p = e + 1;
    if (p != last && *p == '+') ++p;
    std::from_chars(p, last, power);
  }
  d.digits.clear();
  int integer_digits = 0;
  bool point = false;
  for (const char* p = first; p != e; ++p) {
    if (*p == '.') { point = true; continue; }
    d.digits += *p;
    if (!point) ++integer_digits;
  }
  bool five = !d.digits.empty() && d.digits.back() == '5';
  size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) { d = {}; return five; }
  d.digits.erase(0, lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  d.exponent = integer_digits + power - int(lead);
  return five;
}

bool Render(double x, std::chars_format format, int precision, Decimal& d) {
  std::array<char, kRenderBuffer> text;
  auto r = std::to_chars(text.data(), text.data() + text.size(), x, format, precision);
  if (r.ec != std::errc()) {  // cannot happen with the limits above
    d = {};
    return false;
  }
  return Parse(text.data(), r.ptr, d);
}

// Keeps the first `count` significant digits, rounding half away from zero.
void RoundAt(Decimal& d, int count) {
  if (count >= int(d.digits.size())) return;
  if (count < 0) { d = {}; return; }
  bool up = d.digits[count] >= '5';
  d.digits.resize(count);
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    if (d.digits.empty()) {
      d.digits = "1";
      ++d.exponent;
    } else {
      ++d.digits.back();
    }
  }
  size_t end = d.digits.find_last_not_of('0');
  d.digits.erase(end == std::string::npos ? 0 : end + 1);
  if (d.digits.empty()) d.exponent = 0;
}

}  // namespace

Decimal Rounded(double x, int precision, int decimals) {
  x = std::abs(x);
  Decimal d;
  if (x == 0) return d;
  precision = std::clamp(precision, 1, kExactDigits - 1);
  decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
  bool five = Render(x, std::chars_format::scientific, precision, d);
  bool by_decimals = d.exponent + decimals < precision;
  if (by_decimals) five = Render(x, std::chars_format::fixed, decimals + 1, d);
  if (five) Render(x, std::chars_format::scientific, kExactDigits, d);
  RoundAt(d, by_decimals ? d.exponent + decimals : precision);
  return d;
}

Decimal Significant(double x, int precision) {
  return Rounded(x, precision, kMaxFixedDecimals);
}

void FixedParts(const Decimal& d, int decimals, std::string& integer, std::string& fraction) {
  int size = int(d.digits.size());
  if (d.exponent <= 0) {
    integer = "0";
  } else {
    integer.assign(d.digits, 0, std::min(size, d.exponent));
    integer.append(size_t(std::max(0, d.exponent - size)), '0');
  }
  fraction.assign(size_t(std::max(0, decimals)), '0');
  for (int i = 0; i < decimals; ++i) {
    int j = d.exponent + i;
    if (j >= 0 && j < size) fraction[i] = d.digits[j];
  }
}

}  // namespace basil::decimal
