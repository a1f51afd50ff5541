// The numeric built-in functions: arithmetic, trigonometry, rounding, the
// random generator, choose and the colour value.
#include <cmath>

#include "engine/reader.h"
#include "eval/builtin_table.h"
#include "eval/numeric.h"
#include "eval/random.h"

namespace basil {
namespace {

// A one-operand step with the processor's faults: NaN from a number is an
// invalid operation, an infinity from a finite number an overflow (or a
// division by zero where the caller says so).
double Checked(double result, double x, InfiniteResult infinite = InfiniteResult::Overflow) {
  return CheckFloat(result, x, x, infinite);
}

// The processor reduces trigonometric arguments only below 2^63 in
// magnitude; a finite argument beyond that gives 0. Infinities are invalid.
bool Unreducible(double x) { return std::isfinite(x) && std::fabs(x) >= 0x1p63; }

double Absolute(double x) { return std::fabs(x); }
double ArcTangent(double x) { return std::atan(x); }
double IntegerPart(double x) { return std::trunc(x); }
double Cosine(double x) { return Unreducible(x) ? 0 : Checked(std::cos(x), x); }
double Sine(double x) { return Unreducible(x) ? 0 : Checked(std::sin(x), x); }
double Tangent(double x) { return Checked(std::tan(x), x); }
double SquareRoot(double x) { return Checked(std::sqrt(x), x); }
double Exponential(double x) { return Checked(std::exp(x), x); }
double Logarithm(double x) { return Checked(std::log(x), x, InfiniteResult::DivisionByZero); }
double FractionalPart(double x) { return Checked(x - std::trunc(x), x); }
double Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
double RoundHalfUp(double x) { return Trunc(x + 0.5); }

// sqrt(1 - x^2): an invalid operation outside -1 .. 1.
double Cathetus(double x) {
  double square = 1 - x * x;
  return Checked(std::sqrt(square), square);
}
double ArcSine(double x) { return std::atan2(x, Cathetus(x)); }
double ArcCosine(double x) { return std::atan2(Cathetus(x), x); }

// Ceiling and floor are 32-bit integers: a result outside that range (such
// as the ceiling of 2147483647.5) is an invalid operation like Trunc's.
double WholeNumber(int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) InvalidOperation();
  return double(v);
}
double Ceiling(double x) {
  int64_t t = Trunc(x);
  return WholeNumber(x - double(t) > 0 ? t + 1 : t);
}
double Floor(double x) {
  int64_t t = Trunc(x);
  return WholeNumber(x - double(t) < 0 ? t - 1 : t);
}

template <double (*F)(double)> void Unary(BuiltinArgs& a, EvalStack& s) { s.PushNum(F(a.num[0])); }

// Both branches were evaluated; c non-zero (NaN is not) selects the first.
void Choose(BuiltinArgs& a, EvalStack& s) {
  PushArgument(s, a, a.num[0] < 0 || a.num[0] > 0 ? 1 : 2);
}

// r or g * 256 or b * 65536 on 32-bit integers.
void Colour(BuiltinArgs& a, EvalStack& s) {
  uint32_t r = uint32_t(Round(a.num[0])), g = uint32_t(Round(a.num[1])), b = uint32_t(Round(a.num[2]));
  s.PushNum(int32_t((g << 8) | r | (b << 16)));
}

constexpr PlainBuiltin kNumeric[] = {
    {24, "abs", 'N', "N", Unary<Absolute>},
    {25, "cos", 'N', "N", Unary<Cosine>},
    {26, "sin", 'N', "N", Unary<Sine>},
    {27, "tan", 'N', "N", Unary<Tangent>},
    {28, "atn", 'N', "N", Unary<ArcTangent>},
    {29, "sqr", 'N', "N", Unary<SquareRoot>},
    {30, "exp", 'N', "N", Unary<Exponential>},
    {31, "log", 'N', "N", Unary<Logarithm>},
    {32, "int", 'N', "N", Unary<IntegerPart>},
    {66, "sgn", 'N', "N", Unary<Sign>},
    {67, "roundup", 'N', "N", Unary<RoundHalfUp>},
    {71, "fix", 'N', "N", Unary<IntegerPart>},
    {72, "frac", 'N', "N", Unary<FractionalPart>},
    {85, "asin", 'N', "N", Unary<ArcSine>},
    {86, "acos", 'N', "N", Unary<ArcCosine>},
    {88, "choose", 'V', "NVV", Choose},
    {89, "rgb", 'N', "NNN", Colour},
    {96, "num", 'N', "N", [](BuiltinArgs& a, EvalStack& s) { s.PushNum(a.num[0]); }},
    {109, "ceil", 'N', "N", Unary<Ceiling>},
    {110, "floor", 'N', "N", Unary<Floor>},
};

// Function 36: a marker byte; 11 means no argument and a float in [0, 1),
// anything else is followed by n and gives an integer in 0 .. Round(n) - 1.
void RandomNumber(Runtime& rt, EvalStack& s) {
  if (ReadByte(rt) == 11) {
    s.PushNum(NextRandomFloat());
    return;
  }
  double n = EvaluateNumber(rt);
  s.PushNum(In("rnd", [n] { return NextRandomInteger(n); }));
}

}  // namespace

void RegisterNumericBuiltins() {
  RegisterPlainBuiltins<kNumeric>();
  gBuiltins[36] = RandomNumber;
}

}  // namespace basil
