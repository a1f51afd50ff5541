// Number <-> text conversions: general form, number scans, print formatting,
// formatted numbers and Format.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/error.h"
#include "eval/numtext.h"

namespace basil {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

template <typename F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.what();
  }
  return "";
}

// A locale with known settings (the machine's own may be anything).
NumberLocale TestLocale() {
  NumberLocale l;
  l.thousands_separator = ",";
  l.money_thousands_separator = ",";
  l.currency_symbol = "$";
  l.currency_digits = 2;
  return l;
}

// The decimal separator and the number locale are shared global state, so TearDown puts both back
// for the next test even when a test changed them.
class NumText : public ::testing::Test {
 protected:
  void SetUp() override { SetNumberLocale(TestLocale()); }
  void TearDown() override {
    SetDecimalSeparator('.');
    SetNumberLocale(TestLocale());
  }
};

// The expected texts show nine significant digits, with exponent form from 1E9 upward and below
// 1E-4. Rounding is applied to the decimal digits: 999999999.5 carries to "1E9", and 1234567885 is
// an exact tie at the ninth digit, so it rounds away from zero.
TEST_F(NumText, GeneralTextOfTheTextFunction) {
  struct Case { double x; const char* want; } cases[] = {
      {1.0 / 3, "0.333333333"}, {100, "100"}, {1e9, "1E9"}, {123456789, "123456789"},
      {0.0001, "0.0001"}, {0.00001, "1E-5"}, {-2.5, "-2.5"}, {0, "0"}, {-0.0, "0"},
      {2.0 / 3, "0.666666667"}, {1234567891, "1.23456789E9"}, {999999999.5, "1E9"},
      {1.5e-7, "1.5E-7"}, {0.001234, "0.001234"}, {12345.678, "12345.678"}, {1e100, "1E100"},
      {-1e-100, "-1E-100"}, {-0.00012345, "-0.00012345"}, {123456789012.0, "1.23456789E11"},
      {kInf, "INF"}, {-kInf, "-INF"}, {kNaN, "NAN"},
      // ties of the decimal value round away from zero; near-ties do not
      {1234567885, "1.23456789E9"}, {0.15, "0.15"},
  };
  for (auto c : cases) EXPECT_EQ(GeneralText(c.x, kTextFunctionPrecision), c.want) << c.x;
}

TEST_F(NumText, GeneralTextOtherPrecisions) {
  struct Case { double x; int p; const char* want; } cases[] = {
      {0.1, 15, "0.1"}, {0.1 + 0.2, 15, "0.3"}, {1.0 / 3, 15, "0.333333333333333"},
      {1e15, 15, "1E15"}, {123456789012345, 15, "123456789012345"}, {1e21, 15, "1E21"},
      {5e-324, 15, "4.94065645841247E-324"}, {1.7976931348623157e308, 15, "1.79769313486232E308"},
      {0.125, 2, "0.13"}, {2.5, 1, "3"}, {-2.5, 1, "-3"}, {0.15, 1, "0.1"}, {9.96, 2, "10"},
      {1.5, 0, "2"}, {0.1, 40, "0.100000000000000006"},  // precision clamped to 1..18
  };
  for (auto c : cases) EXPECT_EQ(GeneralText(c.x, c.p), c.want) << c.x << " p=" << c.p;
}

// Leading spaces are skipped but a tab is not, so "\t5" gives 0. Spaces inside a number are
// ignored, as in "1 000", "- 5" and "1 e 2". Scanning stops at the first character that cannot
// continue the number, and underflow gives 0.
TEST_F(NumText, NumberFromTextScansLeniently) {
  struct Case { const char* text; double want; } cases[] = {
      {"  -12.5e2xyz", -1250}, {"1.2.3", 1.2}, {"abc", 0}, {"1 000", 1000}, {"e5", 0},
      {"", 0}, {"   ", 0}, {"+5", 5}, {"1e-3", 0.001}, {".5", 0.5}, {"5.", 5},
      {"1.5e+2", 150}, {"1e5e3", 1e5}, {"12-3", 12}, {"1.-5", 1}, {"- 5", -5},
      {"1e-400", 0}, {"0.1x", 0.1}, {"1 e 2", 100}, {"\t5", 0},
  };
  for (auto c : cases) EXPECT_EQ(NumberFromText(c.text), c.want) << '"' << c.text << '"';
}

// A prefix that is only a sign, a dot or an unfinished exponent is an error that quotes the text
// consumed so far: "1e+x" reports "1e+". Values too large, whether written with an exponent or as
// 10000 nines, overflow.
TEST_F(NumText, NumberFromTextConversionErrors) {
  struct Case { const char* text; const char* error; } cases[] = {
      {"--5", "'-' is not a valid floating point value"},
      {"-", "'-' is not a valid floating point value"},
      {"1e", "'1e' is not a valid floating point value"},
      {"1e+x", "'1e+' is not a valid floating point value"},
      {".", "'.' is not a valid floating point value"},
      {"-e5", "'-e5' is not a valid floating point value"},
      {"1e400", "Floating point overflow"},
  };
  for (auto c : cases) EXPECT_EQ(ErrorOf([&] { NumberFromText(c.text); }), c.error) << c.text;
  std::string huge(10000, '9');
  EXPECT_EQ(ErrorOf([&] { NumberFromText(huge); }), "Floating point overflow");
  std::string tiny = "0." + std::string(400, '0') + "1";
  EXPECT_EQ(NumberFromText(tiny), 0);
}

TEST_F(NumText, TextToFloatWantsTheWholeText) {
  struct Case { const char* text; bool ok; double want; } cases[] = {
      {" 12.5 ", true, 12.5}, {"1e3", true, 1000}, {"-0.5", true, -0.5}, {"+.5E-1", true, 0.05},
      {"7.", true, 7}, {"1e-400", true, 0}, {"1e-310", true, 1e-310},
      {"", false, 0}, {" ", false, 0}, {"12a", false, 0}, {"1 2", false, 0}, {"1e", false, 0},
      {".", false, 0}, {"+", false, 0}, {"1e400", false, 0}, {"0x10", false, 0}, {"inf", false, 0},
      {"nan", false, 0}, {"1,5", false, 0}, {"\t1", false, 0}, {"--1", false, 0}, {"1.2.3", false, 0},
  };
  // The output is written only on success, so a failed conversion leaves v at -99. The whole text,
  // apart from surrounding spaces (tabs excluded), must be one number. Underflow gives 0 and
  // subnormals are kept, but overflow, inf, nan and hex are refused.
  for (auto c : cases) {
    double v = -99;
    EXPECT_EQ(TextToFloat(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.ok ? c.want : -99) << '"' << c.text << '"';
  }
}

TEST_F(NumText, DecimalSeparatorIsUsedBothWays) {
  // With ',' as the separator, '.' becomes an ordinary character, so NumberFromText("2.5") stops
  // at it and gives 2. FormatNumber's Number form then shows ',' both between thousands and before
  // the decimals.
  SetDecimalSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(GeneralText(-2.5, 9), "-2,5");
  EXPECT_EQ(GeneralText(1.5e-7, 9), "1,5E-7");
  EXPECT_EQ(NumberFromText("2,5"), 2.5);
  EXPECT_EQ(NumberFromText("2.5"), 2);  // "." is just another character now
  double v = 0;
  EXPECT_TRUE(TextToFloat(" 3,25 ", v));
  EXPECT_EQ(v, 3.25);
  EXPECT_FALSE(TextToFloat("3.25", v));
  EXPECT_EQ(PrintNumberText(2.5), "2,500000000");
  EXPECT_EQ(FormatNumber(1234.5, NumberForm::Number, 15, 2), "1,234,50");
  EXPECT_EQ(FormatText("%.1f", std::vector<FormatArg>{2.25}), "2,3");
}

// Whole values print as integers, and other values print with nine decimals. NaN is padded to nine
// characters, and values outside the 32-bit range throw. PrintedNumber falls back to a
// 16-character right-aligned text with ".0" for those, and pads nothing else.
TEST_F(NumText, PrintFormatting) {
  struct Case { double v; const char* want; } cases[] = {
      {7, "7"}, {-12, "-12"}, {2.5, "2.500000000"}, {0.25, "0.250000000"}, {3.5, "3.500000000"},
      {-0.5, "-0.500000000"}, {2147483647, "2147483647"}, {-2147483648.0, "-2147483648"},
      {1e-10, "0.000000000"}, {-0.0, "0"}, {1.0 / 3, "0.333333333"}, {kNaN, "      NAN"},
  };
  for (auto c : cases) EXPECT_EQ(PrintNumberText(c.v), c.want) << c.v;
  EXPECT_EQ(ErrorOf([] { PrintNumberText(1e10); }), "Invalid floating point operation");
  EXPECT_EQ(ErrorOf([] { PrintNumberText(2147483648.0); }), "Invalid floating point operation");
  EXPECT_EQ(PrintNumberFallbackText(1e10), "   10000000000.0");
  EXPECT_EQ(PrintedNumber(1e10), "   10000000000.0");
  EXPECT_EQ(PrintedNumber(-1e10), "  -10000000000.0");
  EXPECT_EQ(PrintedNumber(7), "7");
  // 301 digits, ".0"; at most 18 significant digits, zeros after them
  EXPECT_EQ(PrintedNumber(1e300).size(), 303u);
  EXPECT_EQ(PrintedNumber(1e300).substr(0, 21), "100000000000000005000");
  // Printed numbers are concatenated with no separator between them.
  EXPECT_EQ(PrintedNumber(7) + PrintedNumber(2.5), "72.500000000");
}

TEST_F(NumText, PlainNumberText) {
  struct Case { double v; const char* want; } cases[] = {
      {7, "7"}, {-12, "-12"}, {2.5, "2.5"}, {1e10, "10000000000"}, {1.0 / 3, "0.333333333333333"},
      {1e20, "1E20"}, {kInf, "INF"},
  };
  // Whole values up to 1e10 print as integers here, 1e20 switches to exponent form, and 1/3 shows
  // fifteen digits.
  for (auto c : cases) EXPECT_EQ(PlainNumberText(c.v), c.want) << c.v;
}

// For Exponent, precision is the number of significant digits and digits pads the exponent (digits
// 4 shows no padding here). For Fixed, digits are decimals, clamped to 0..18, and rounding uses
// the exact binary value. When the exponent reaches the precision, Fixed falls back to the general
// form: 99.96 at precision 2 rounds to 1.0E2, giving "1E2". Number and Currency add separators,
// and a carry can add a thousands group ("1,000.00").
TEST_F(NumText, FormattedNumberForms) {
  using F = NumberForm;
  struct Case { double x; F form; int precision, digits; const char* want; } cases[] = {
      {1234.5678, F::General, 6, 0, "1234.57"},
      {1e-5, F::General, 15, 0, "1E-5"},
      {1234.5, F::Exponent, 5, 2, "1.2345E+03"},
      {1234.5, F::Exponent, 15, 3, "1.23450000000000E+003"},
      {-0.00012, F::Exponent, 3, 0, "-1.20E-4"},
      {1234.5, F::Exponent, 3, 4, "1.23E+3"},
      {1e100, F::Exponent, 3, 1, "1.00E+100"},
      {0, F::Exponent, 3, 3, "0.00E+000"},
      {1234.5678, F::Fixed, 15, 2, "1234.57"},
      {0.125, F::Fixed, 15, 2, "0.13"},
      {0.375, F::Fixed, 15, 2, "0.38"},
      {1.005, F::Fixed, 15, 2, "1.00"},  // 1.00499999999999989...
      {0.5, F::Fixed, 15, 0, "1"},
      {-0.5, F::Fixed, 15, 0, "-1"},
      {2.5, F::Fixed, 15, 0, "3"},
      {-0.001, F::Fixed, 15, 2, "0.00"},
      {1e-7, F::Fixed, 15, 5, "0.00000"},
      {9.996, F::Fixed, 15, 2, "10.00"},
      {0.1, F::Fixed, 18, 25, "0.100000000000000006"},  // at most 18 decimals
      {7, F::Fixed, 15, -3, "7"},
      {1234.5678, F::Fixed, 6, 3, "1234.570"},  // precision limits the digits too
      {1e20, F::Fixed, 15, 2, "1E20"},          // exponent beyond precision: general
      {123456, F::Fixed, 4, 2, "1.235E5"},
      {99.96, F::Fixed, 2, 2, "1E2"},
      {1234567.891, F::Number, 15, 2, "1,234,567.89"},
      {-1234.5, F::Number, 15, 1, "-1,234.5"},
      {999.999, F::Number, 15, 2, "1,000.00"},
      {123, F::Number, 15, 0, "123"},
      {0.5, F::Number, 15, 2, "0.50"},
      {1234.5, F::Currency, 15, 2, "$1,234.50"},
      {-1234.5, F::Currency, 15, 2, "-$1,234.50"},
      {1234.5, F::Currency, 15, 0, "$1,235"},
      {kInf, F::Fixed, 15, 2, "INF"},
      {-kInf, F::Currency, 15, 2, "-INF"},
      {kNaN, F::Exponent, 15, 2, "NAN"},
      {2.5, NumberForm(7), 15, 2, "2.5"},  // unknown forms give the general form
  };
  for (auto c : cases)
    EXPECT_EQ(FormatNumber(c.x, c.form, c.precision, c.digits), c.want)
        << c.x << " form " << int(c.form) << " " << c.precision << "/" << c.digits;
  // Form, precision and digits arrive as doubles and are converted before formatting. A NaN among
  // them throws instead of formatting.
  EXPECT_EQ(FormattedNumberText(1234.5678, 2.9, 15.7, 2.2), "1234.57");
  EXPECT_EQ(FormattedNumberText(1234.5678, 258, 15, 2), "1234.57");  // the form is a byte
  EXPECT_EQ(ErrorOf([] { FormattedNumberText(1, kNaN, 15, 2); }), "Invalid floating point operation");
}

// Each case sets the positive and negative fields alike. As the cases show, place 0 wraps
// negatives in parentheses, 1 puts the sign first, 2 last, 3 before the symbol and 4 after it.
// Space 1 separates symbol and number, and space 2 separates the sign from its neighbour. For
// example, place 1, symbol first, space 2 gives "- $1.50".
TEST_F(NumText, CurrencyPlacement) {
  struct Case { int place; bool first; int space; double x; const char* want; } cases[] = {
      {1, true, 0, -1.5, "-$1.50"},  {1, true, 1, -1.5, "-$ 1.50"},  {1, true, 2, -1.5, "- $1.50"},
      {1, false, 1, -1.5, "-1.50 $"}, {1, false, 2, -1.5, "- 1.50$"},
      {2, true, 1, -1.5, "$ 1.50-"},  {2, true, 2, -1.5, "$1.50 -"},  {2, false, 1, -1.5, "1.50 $-"},
      {0, true, 0, -1.5, "($1.50)"},  {0, false, 1, -1.5, "(1.50 $)"},
      {3, false, 1, -1.5, "1.50 -$"}, {3, false, 2, -1.5, "1.50- $"},
      {4, true, 1, -1.5, "$- 1.50"},  {4, true, 2, -1.5, "$ -1.50"},
      {1, true, 1, 1.5, "$ 1.50"},    {1, false, 2, 1.5, "1.50$"},  {0, true, 0, 1.5, "$1.50"},
      {9, true, 0, -1.5, "-$1.50"},  // unknown place: sign first
  };
  for (auto c : cases) {
    NumberLocale l = TestLocale();
    l.positive_sign_place = l.negative_sign_place = c.place;
    l.positive_symbol_first = l.negative_symbol_first = c.first;
    l.positive_space = l.negative_space = c.space;
    SetNumberLocale(l);
    EXPECT_EQ(FormatNumber(c.x, NumberForm::Currency, 15, 2), c.want)
        << "place " << c.place << " first " << c.first << " space " << c.space << " x " << c.x;
  }
  NumberLocale plain = TestLocale();
  plain.currency_symbol.clear();
  plain.money_thousands_separator = ".";
  SetNumberLocale(plain);
  // With no currency symbol only the money thousands separator changes, giving "." both between
  // groups and before the decimals.
  EXPECT_EQ(FormatNumber(-1234.5, NumberForm::Currency, 15, 2), "-1.234.50");
}

TEST_F(NumText, LocaleFromTheCLibrary) {
  // The "C" locale has no separators or symbol, 2 currency digits and "-" as its sign. An unknown
  // locale name gives the same symbol and digit values instead of failing.
  NumberLocale c = LoadNumberLocale("C");
  EXPECT_EQ(c.thousands_separator, "");
  EXPECT_EQ(c.money_thousands_separator, "");
  EXPECT_EQ(c.currency_symbol, "");
  EXPECT_EQ(c.currency_digits, 2);
  EXPECT_EQ(c.negative_sign, "-");
  SetNumberLocale(c);
  EXPECT_EQ(FormatNumber(1234567.5, NumberForm::Number, 15, 2), "1234567.50");
  EXPECT_EQ(FormatNumber(-1234.5, NumberForm::Currency, 15, 2), "-1234.50");
  NumberLocale unknown = LoadNumberLocale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(unknown.currency_symbol, "");
  EXPECT_EQ(unknown.currency_digits, 2);
  LoadNumberLocale("");  // whatever the environment says, it loads
}

// Differences from printf: a leading 0 only widens the field, %x is upper-case, and %e shows 15
// significant digits with a three-digit exponent. %f defaults to two decimals and falls back to
// the general form for large values. %n and %m use the locale's separators and symbol. Precision
// counts digits without the sign ("-00042") and cuts text for %s.
TEST_F(NumText, FormatConversions) {
  using Args = std::vector<FormatArg>;
  struct Case { const char* format; Args args; const char* want; } cases[] = {
      {"%d", {42}, "42"},
      {"%5d", {42}, "   42"},
      {"%-5d|", {42}, "42   |"},
      {"%.5d", {-42}, "-00042"},
      {"%05d", {42}, "   42"},  // a leading 0 is just part of the width
      {"%d", {INT32_MIN}, "-2147483648"},
      {"%x", {255}, "FF"},
      {"%X", {255}, "FF"},
      {"%.4x", {255}, "00FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%.3e", {-0.000123}, "-1.23E-004"},
      {"%E", {0.0}, "0.00000000000000E+000"},
      {"%f", {3.14159}, "3.14"},
      {"%.0f", {2.5}, "3"},
      {"%.3F", {-2.0}, "-2.000"},
      {"%f", {1e20}, "1E20"},
      {"%10.1f|", {2.25}, "       2.3|"},
      {"%-8.1f|", {-2.25}, "-2.3    |"},
      {"%g", {0.1}, "0.1"},
      {"%g", {1e20}, "1E20"},
      {"%g", {1.0 / 3}, "0.333333333333333"},
      {"%.3g", {1234.5}, "1.23E3"},
      {"%n", {1234567.5}, "1,234,567.50"},
      {"%.0n", {-1234.5}, "-1,235"},
      {"%m", {-1234.5}, "-$1,234.50"},
      {"%.0M", {1234.5}, "$1,235"},
      {"%s", {std::string("abc")}, "abc"},
      {"%.2s", {std::string("abc")}, "ab"},
      {"%5s", {std::string("abc")}, "  abc"},
      {"%-5s|", {std::string("abc")}, "abc  |"},
      {"%.999999999s", {std::string("abc")}, "abc"},
      {"100%%", {}, "100%"},
      {"%d%%", {5}, "5%"},
      {"%%d", {}, "%d"},
      {"%s=%d, %s=%.1f", {std::string("a"), 1, std::string("b"), 2.25}, "a=1, b=2.3"},
      {"%d", {1, 2, 3}, "1"},  // unused arguments are ignored
      {"", {}, ""},
      {"plain", {}, "plain"},
  };
  for (auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.want) << c.format;
  // Zero bytes survive in both the format and text arguments, because lengths come from
  // std::string rather than a terminator.
  std::string with_zero("a\0%s", 4);
  EXPECT_EQ(FormatText(with_zero, Args{std::string("b\0c", 3)}), std::string("a\0b\0c", 5));
}

// Each case must throw with the whole format quoted in the message. Cases include a wrong argument
// kind, a missing argument, a spec cut off at the end, an unknown letter, '*', an index, and a
// width before the second '%'.
TEST_F(NumText, FormatRejectsBadConversions) {
  using Args = std::vector<FormatArg>;
  struct Case { const char* format; Args args; } cases[] = {
      {"%d", {2.5}}, {"%x", {std::string("1")}}, {"%s", {1}}, {"%f", {1}}, {"%e", {std::string()}},
      {"%d", {}}, {"%n", {}}, {"%d %d", {1}}, {"%", {1}}, {"%5", {1}}, {"%-", {1}}, {"%.", {1}},
      {"%z", {1}}, {"%u", {1}}, {"%*d", {1, 2}}, {"%0:d", {1}}, {"%5%", {1}},
  };
  for (auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { FormatText(c.format, c.args); }),
              std::string("Format '") + c.format + "' invalid or incompatible with argument")
        << c.format;
}

TEST_F(NumText, FormatSurvivesHostileTexts) {
  using Args = std::vector<FormatArg>;
  // Widths and precisions are capped at kMaxFormatField, so a huge precision zero-pads up to the
  // cap and ends with the digit.
  EXPECT_EQ(FormatText("%999999999d", Args{1}).size(), size_t(kMaxFormatField));
  EXPECT_EQ(FormatText("%-99999999999999999999999s", Args{std::string("x")}).size(),
            size_t(kMaxFormatField));
  std::string zeros = FormatText("%.999999999d", Args{7});
  EXPECT_EQ(zeros.size(), size_t(kMaxFormatField));
  EXPECT_EQ(zeros.back(), '7');
  EXPECT_EQ(FormatText("%.999999999x", Args{-1}).size(), size_t(kMaxFormatField));
  // %f stops at 18 decimals, and %e at 18 significant digits.
  EXPECT_EQ(FormatText("%.999f", Args{0.5}), "0.500000000000000000");  // 18 decimals at most
  EXPECT_EQ(FormatText("%.999e", Args{0.5}), "5.00000000000000000E-001");
  // Each "%%" pair gives one '%', so 1000 signs give 500.
  EXPECT_EQ(FormatText(std::string(1000, '%'), Args{}), std::string(500, '%'));
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "%s";
  Args fifty(kMaxFormatArguments, std::string("x"));
  // A thousand %s conversions with only kMaxFormatArguments arguments run out of arguments and
  // throw.
  EXPECT_NE(ErrorOf([&] { FormatText(many, fifty); }), "");
  std::string wide;
  for (size_t i = 0; i < kMaxFormatArguments; ++i) wide += "%4096d";
  Args ints(kMaxFormatArguments, 1);
  // Each "%4096d" field comes out exactly kMaxFormatField wide, so the total is the argument count
  // times the cap.
  EXPECT_EQ(FormatText(wide, ints).size(), kMaxFormatArguments * kMaxFormatField);
}

// After each '%' that is not part of "%%", the scan skips characters until it meets a kind letter:
// d or x means Integer, s means Text, and e, f, g, m and n in either case mean Float. A trailing
// '%' or a run without a kind letter adds nothing and, unlike FormatText, raises no error.
TEST_F(NumText, FormatArgumentKindsFollowTheLetters) {
  using K = FormatArgKind;
  struct Case { const char* format; std::vector<K> want; } cases[] = {
      {"%d %s %f", {K::Integer, K::Text, K::Float}},
      {"%5.2e|%-3x|%G|%M|%N", {K::Float, K::Integer, K::Float, K::Float, K::Float}},
      {"100%% %d", {K::Integer}},
      {"%%%d", {K::Integer}},
      {"%%%%", {}},
      {"no conversions", {}},
      {"%", {}},
      {"%abc", {}},
      {"%abcd", {K::Integer}},  // letters before the kind letter are skipped
      {"%z and %s", {K::Float, K::Text}},  // the "n" of "and" decides, as the rule says
  };
  for (auto& c : cases) EXPECT_EQ(FormatArgumentKinds(c.format), c.want) << c.format;
}

}  // namespace
}  // namespace basil
