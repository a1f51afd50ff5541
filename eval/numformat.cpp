// Formatted numbers (exponent, fixed, number and currency forms) and the
// Format function. The formatter is our own: a format text comes from the
// program and must never reach a C library printf.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/error.h"
#include "eval/decimal.h"
#include "eval/numeric.h"
#include "eval/numtext.h"

namespace basil {

namespace {

// Upper limit on decimals in the fixed forms and on any precision a Format conversion passes on;
// FixedForm clamps decimals to 0..18.
constexpr int kMaxDecimals = 18;

// Gives the text for NaN and the infinities, or nullptr for a finite value, so FormatNumber can
// return before any digits are produced.
const char* SpecialText(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  return nullptr;
}

// "-d.ddddE+xxx": `precision` digits, the exponent padded with zeros to
// `exponent_digits` digits when that is below 4.
std::string ExponentText(double x, int precision, int exponent_digits) {
  // d.exponent counts the digits before the point, so the printed power is one less. A result with
  // no digits gets power 0 and no minus sign.
  decimal::Decimal d = decimal::Significant(x, precision);
  std::string out;
  if (x < 0 && !d.digits.empty()) out += '-';
  std::string digits = d.digits;
  // Short digit strings are padded to the precision: "15" with precision 3 becomes "150".
  // FormatNumber clamps precision to at least 1, so digits[0] exists.
  digits.resize(size_t(precision), '0');
  out += digits[0];
  out += DecimalSeparator();
  out.append(digits, 1);
  int power = d.digits.empty() ? 0 : d.exponent - 1;
  out += 'E';
  out += power < 0 ? '-' : '+';
  std::string magnitude = std::to_string(std::abs(power));
  // With exponent_digits 3, a power of 5 becomes "005", giving "E+005". A value of 4 or more
  // leaves the power unpadded.
  if (exponent_digits < 4 && int(magnitude.size()) < exponent_digits)
    magnitude.insert(0, size_t(exponent_digits) - magnitude.size(), '0');
  return out + magnitude;
}

// Inserts the separator every three digits from the right, working leftwards so earlier insert
// points stay valid: "1234567" with "," gives "1,234,567". The text must be bare digits, since
// FixedForm adds the sign afterwards.
void Group(std::string& integer, const std::string& separator) {
  if (separator.empty()) return;
  for (int at = int(integer.size()) - 3; at > 0; at -= 3) integer.insert(size_t(at), separator);
}

// Places sign, currency symbol and amount as the POSIX monetary fields say.
std::string CurrencyText(const std::string& amount, bool negative, const NumberLocale& locale) {
  const std::string& sign = negative ? locale.negative_sign : locale.positive_sign;
  const std::string& symbol = locale.currency_symbol;
  bool symbol_first = negative ? locale.negative_symbol_first : locale.positive_symbol_first;
  int space = negative ? locale.negative_space : locale.positive_space;
  int place = negative ? locale.negative_sign_place : locale.positive_sign_place;

  // The order of S(ign), C(urrency symbol) and V(alue) for each sign place.
  static constexpr const char* kOrders[5][2] = {
      {"VC", "CV"}, {"SVC", "SCV"}, {"VCS", "CVS"}, {"VSC", "SCV"}, {"VCS", "CSV"}};
  // A place outside 0..4 is treated as 1, and symbol_first picks the second column. Row 0 has no S
  // because the parentheses added at the end stand for the sign.
  if (place < 0 || place > 4) place = 1;
  // Parts with empty text are dropped from the order so they take no space: place 1, symbol first
  // and an empty positive sign reduce "SCV" to "CV".
  std::string order;
  for (const char* p = kOrders[place][symbol_first]; *p; ++p)
    if ((*p == 'S' && !sign.empty()) || (*p == 'C' && !symbol.empty()) || *p == 'V') order += *p;

  auto adjacent = [&](char a, char b) {
    for (size_t i = 0; i + 1 < order.size(); ++i)
      if ((order[i] == a && order[i + 1] == b) || (order[i] == b && order[i + 1] == a)) return true;
    return false;
  };
  bool sign_by_symbol = adjacent('S', 'C');
  // Decides whether a space goes between two neighbouring parts. With negative, place 1, symbol
  // first, space 1, sign "-", symbol "$" and amount "1.00", the order is "SCV" and only C and V
  // get a gap, giving "-$ 1.00".
  auto gap = [&](char a, char b) {
    auto is = [&](char x, char y) { return (a == x && b == y) || (a == y && b == x); };
    switch (space) {
      case 1:  // space between the value and the symbol (with its sign)
        return is('C', 'V') || (is('S', 'V') && sign_by_symbol);
      case 2:  // space next to the sign: before the symbol or before the value
        return sign_by_symbol ? is('S', 'C') : is('S', 'V');
      default:
        return false;
    }
  };
  std::string out;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && gap(order[i - 1], order[i])) out += ' ';
    out += order[i] == 'S' ? sign : order[i] == 'C' ? symbol : amount;
  }
  // Parentheses stand for the minus sign; a positive amount goes without.
  if (place == 0 && negative) out = "(" + out + ")";
  return out;
}

// Fixed, number and currency forms.
std::string FixedForm(double x, NumberForm form, int precision, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // Rounds to `precision` significant digits as well as to `decimals`. A value with more integer
  // digits than the precision, such as 12345 with precision 3, is written in the general form
  // instead.
  decimal::Decimal d = decimal::Rounded(x, precision, decimals);
  if (!d.digits.empty() && d.exponent > precision) return GeneralText(x, precision);
  std::string integer, fraction;
  decimal::FixedParts(d, decimals, integer, fraction);
  const NumberLocale& locale = CurrentNumberLocale();
  if (form == NumberForm::Number) Group(integer, locale.thousands_separator);
  if (form == NumberForm::Currency) Group(integer, locale.money_thousands_separator);
  std::string amount = std::move(integer);
  if (decimals > 0) {
    amount += DecimalSeparator();
    amount += fraction;
  }
  // The sign is dropped when the rounded result has no digits, so a negative value that rounds
  // away prints no minus.
  bool negative = x < 0 && !d.digits.empty();
  if (form == NumberForm::Currency) return CurrencyText(amount, negative, locale);
  return negative ? "-" + amount : amount;
}

// ---- Format ----

// Reads a run of digits as a count, saturating well above every cap.
int ReadCount(std::string_view text, size_t& i) {
  // Advances i past the digits. The count saturates at 100000000 so count * 10 stays within int,
  // and callers cap it further.
  int count = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    count = std::min(count * 10 + (text[i++] - '0'), 100000000);
  return count;
}

// precision is a minimum digit count, capped at kMaxFormatField; a negative precision (none given)
// pads nothing. "42" with precision 5 gives "00042".
std::string PaddedDigits(std::string digits, int precision) {
  int minimum = std::min(precision, kMaxFormatField);
  if (int(digits.size()) < minimum) digits.insert(0, size_t(minimum) - digits.size(), '0');
  return digits;
}

std::string DecimalField(int32_t v, int precision) {
  // Widening to 64 bits lets -2147483648 be negated. The minus goes before the zero padding, so
  // -42 with precision 4 gives "-0042".
  int64_t wide = v;
  std::string field = PaddedDigits(std::to_string(wide < 0 ? -wide : wide), precision);
  return v < 0 ? "-" + field : field;
}

std::string HexField(int32_t v, int precision) {
  char text[8];
  // Writes the unsigned 32-bit pattern, so at most 8 digits fill the buffer and -1 gives
  // "FFFFFFFF".
  auto r = std::to_chars(text, text + sizeof text, uint32_t(v), 16);
  std::string digits(text, r.ptr);
  for (char& c : digits) c = char(std::toupper(static_cast<unsigned char>(c)));
  return PaddedDigits(std::move(digits), precision);
}

FormatArgKind KindOfLetter(char letter) {
  // Its one caller passes only letters accepted by IsKindLetter, so the default covers e, f, g, n
  // and m.
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'd': case 'x': return FormatArgKind::Integer;
    case 's': return FormatArgKind::Text;
    default: return FormatArgKind::Float;
  }
}

[[noreturn]] void FailFormat(std::string_view format) {
  throw RunError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

bool IsKindLetter(char c) {
  return std::string_view("gfenmdsxGFENMDSX").find(c) != std::string_view::npos;
}

}  // namespace

std::string FormatNumber(double x, NumberForm form, int precision, int digits) {
  if (const char* special = SpecialText(x)) return special;
  precision = std::clamp(precision, 1, decimal::kMaxPrecision);
  switch (form) {
    case NumberForm::Exponent: return ExponentText(x, precision, digits);
    case NumberForm::Fixed:
    case NumberForm::Number:
    case NumberForm::Currency: return FixedForm(x, form, precision, digits);
    // Any other form byte, such as 7, gives the general text.
    default: return GeneralText(x, precision);
  }
}

std::string FormattedNumberText(double x, double form, double precision, double digits) {
  // Truncation followed by the byte cast wraps, so form 258 becomes 2 (fixed). Trunc fails on NaN
  // or on values outside 32 bits.
  auto byte = uint8_t(Trunc(form));
  int p = Trunc(precision), d = Trunc(digits);
  return FormatNumber(x, NumberForm(byte), p, d);
}

std::vector<FormatArgKind> FormatArgumentKinds(std::string_view format) {
  std::vector<FormatArgKind> kinds;
  // Follows FormatText's scan but skips any characters up to the next kind letter; a "%" with no
  // letter after it ends the scan. "%5.2f %d" gives Float, Integer.
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {  // a literal percent sign
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && !IsKindLetter(format[j])) ++j;
    if (j == format.size()) break;
    kinds.push_back(KindOfLetter(format[j]));
    i = j;
  }
  return kinds;
}

std::string FormatText(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      out += '%';
      continue;
    }
    bool left = i < format.size() && format[i] == '-';
    if (left) ++i;
    int width = std::min(ReadCount(format, i), kMaxFormatField);
    int precision = -1;  // none given
    // The precision is read uncapped here; each conversion below caps or clamps it itself.
    if (i < format.size() && format[i] == '.') precision = ReadCount(format, ++i);
    // Fails when the format ends inside a conversion, or when a conversion has no argument left.
    if (i >= format.size() || next >= args.size()) FailFormat(format);
    const char letter = char(std::toupper(static_cast<unsigned char>(format[i])));
    const FormatArg& arg = args[next++];
    // Exactly one of these is non-null, matching the argument's alternative; each case checks the
    // one its letter needs.
    const auto* integer = std::get_if<int32_t>(&arg);
    const auto* number = std::get_if<double>(&arg);
    const auto* text = std::get_if<std::string>(&arg);
    // digits gives the precision capped at 18, or the form's default. significant gives 15 by
    // default, else the precision clamped to 1..18, so "%.0e" gets one digit.
    auto digits = [&](int fallback) { return precision < 0 ? fallback : std::min(precision, kMaxDecimals); };
    auto significant = [&] { return precision < 0 ? 15 : std::clamp(precision, 1, kMaxDecimals); };
    std::string field;
    switch (letter) {
      case 'D': if (!integer) FailFormat(format); field = DecimalField(*integer, precision); break;
      case 'X': if (!integer) FailFormat(format); field = HexField(*integer, precision); break;
      // The 3 matters only for E: "%.3e" of 1.5 gives "1.50E+000". The general form ignores it.
      case 'E': if (!number) FailFormat(format); field = FormatNumber(*number, NumberForm::Exponent, significant(), 3); break;
      case 'G': if (!number) FailFormat(format); field = FormatNumber(*number, NumberForm::General, significant(), 3); break;
      // With precision 18, ordinary values are limited only by the decimals: "%n" of 1234.5 gives
      // "1,234.50" when the thousands separator is ",".
      case 'F': if (!number) FailFormat(format); field = FormatNumber(*number, NumberForm::Fixed, 18, digits(2)); break;
      case 'N': if (!number) FailFormat(format); field = FormatNumber(*number, NumberForm::Number, 18, digits(2)); break;
      case 'M':
        if (!number) FailFormat(format);
        field = FormatNumber(*number, NumberForm::Currency, 18, digits(CurrentNumberLocale().currency_digits));
        break;
      case 'S':
        if (!text) FailFormat(format);
        // A precision cuts the text to that many bytes: "%.2s" of "abc" gives "ab".
        field = precision < 0 ? *text : text->substr(0, size_t(precision));
        break;
      default: FailFormat(format);
    }
    // Spaces fill up to the width, on the right when "-" was given: "%-5d" of 42 gives "42   ".
    if (int(field.size()) < width) {
      if (left) field.append(size_t(width) - field.size(), ' ');
      else field.insert(0, size_t(width) - field.size(), ' ');
    }
    out += field;
  }
  return out;
}

}  // namespace basil
