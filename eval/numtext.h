// Number <-> text conversions of the engine: the general text form, the
// lenient and strict number scans, the print formatting, formatted numbers
// and the Format function. Pure functions over byte strings; the only state
// is the process-wide decimal separator and the number locale below.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace basil {

// ---- Decimal separator ------------------------------------------------------
// One byte, "." at start-up whatever the user's locale; a statement changes
// it. Every conversion in this file writes and reads it in place of ".".
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// ---- General text form -------------------------------------------------------
inline constexpr int kTextFunctionPrecision = 9;   // the text-from-number function
inline constexpr int kGeneralTextPrecision = 15;   // variants and every other use

// `precision` significant digits (clamped to 1..18), trailing zeros dropped;
// positional when -3 <= E <= precision (E = digits before the point), else
// "d.dddE[-]x". Zero is "0", infinities "INF" / "-INF", NaN "NAN".
std::string GeneralText(double x, int precision = kGeneralTextPrecision);

// ---- Text to number ----------------------------------------------------------
// The lenient scan (number-from-text function, variants, console lines):
// spaces skipped, scanning stops at the first character that cannot extend
// the number; nothing collected gives 0. A collected text that is not a
// number fails with "'<text>' is not a valid floating point value"; a value
// beyond the double range fails with "Floating point overflow".
double NumberFromText(std::string_view text);

// The strict conversion (data items): the whole text must be one number,
// spaces allowed around it. Returns false (value untouched) when it is not,
// or when the value lies beyond the double range; tiny values become 0.
bool TextToFloat(std::string_view text, double& value);

// ---- Print formatting ----------------------------------------------------------
// A whole number as the decimal text of its 32-bit truncation (fails with a
// RunError when it does not fit), anything else fixed with 9 decimals in at
// least 9 columns.
std::string PrintNumberText(double v);
// The fallback of the print statements: fixed, 1 decimal, right-aligned in
// at least 16 columns.
std::string PrintNumberFallbackText(double v);
// PrintNumberText, or PrintNumberFallbackText when that fails.
std::string PrintedNumber(double v);
// Page and standard-output printing: a whole number in the 32-bit range as
// its decimal text, anything else in the general text form.
std::string PlainNumberText(double v);

// ---- Locale settings for number and currency forms ------------------------------
// The user's thousands separator and currency format. On this platform they
// come from the C library's locale named by the environment (LC_ALL,
// LC_NUMERIC, LC_MONETARY, LANG), read once through newlocale and
// localeconv under uselocale, so the process's global locale never changes;
// texts are converted from the locale's code set to code page 1252 bytes.
// The decimal separator is never taken from the locale: it stays the
// engine's own. Sign and symbol placement follow the POSIX localeconv fields.
struct NumberLocale {
  std::string thousands_separator;        // number form; empty: no grouping
  std::string money_thousands_separator;  // currency form
  std::string currency_symbol;
  int currency_digits = 2;
  std::string positive_sign;              // usually empty
  std::string negative_sign = "-";
  bool positive_symbol_first = true;      // symbol before the amount
  bool negative_symbol_first = true;
  int positive_space = 0;                 // 0 none, 1 between symbol and amount, 2 next to the sign
  int negative_space = 0;
  int positive_sign_place = 1;            // 0 parentheses, 1 sign before all, 2 after all,
  int negative_sign_place = 1;            // 3 just before the symbol, 4 just after it
};

// The settings in force: loaded from the environment on first use.
const NumberLocale& CurrentNumberLocale();
// Replaces the settings in force (tests, or a program that sets them).
void SetNumberLocale(NumberLocale locale);
// Reads the settings of the named C library locale ("" = from the
// environment). A locale the C library does not know gives the defaults.
NumberLocale LoadNumberLocale(const char* name);

// ---- Formatted number ---------------------------------------------------------
enum class NumberForm : uint8_t { General = 0, Exponent = 1, Fixed = 2, Number = 3, Currency = 4 };

// Formatted-number function: form = Trunc(form) as a byte, precision and
// digits = Trunc. Forms: 0 general; 1 exponent (precision digits, exponent
// padded to `digits` digits when digits < 4); 2 fixed, 3 with thousands
// separators, 4 currency (`digits` decimals, at most 18, values rounded to
// `precision` significant digits as well, general form when the exponent
// exceeds the precision). Precision is clamped to 1..18; an unknown form
// gives the general form.
std::string FormattedNumberText(double x, double form, double precision, double digits);
std::string FormatNumber(double x, NumberForm form, int precision, int digits);

// ---- Format ---------------------------------------------------------------------
enum class FormatArgKind : uint8_t { Float, Integer, Text };
using FormatArg = std::variant<double, int32_t, std::string>;

inline constexpr size_t kMaxFormatArguments = 50;
// Widths and integer/%s padding precisions are capped at this many bytes, so
// a hostile "%999999999d" costs 4 KiB, not gigabytes.
inline constexpr int kMaxFormatField = 4096;

// The kind of each argument a format text takes, in order: after each "%"
// (except "%%"), the first of g f e n m d s x (either case) decides.
std::vector<FormatArgKind> FormatArgumentKinds(std::string_view format);

// Formats `args` by `format`: conversions "%" ["-"] [width] ["." precision]
// letter with letters d x e f g n m s (either case), "%%" a percent sign.
// A bad conversion, a letter that does not fit its argument or a missing
// argument fails with "Format '<format>' invalid or incompatible with
// argument". Unused arguments are ignored.
std::string FormatText(std::string_view format, std::span<const FormatArg> args);

}  // namespace basil
