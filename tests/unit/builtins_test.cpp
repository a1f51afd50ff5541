// The numeric, string and conversion built-in functions as the evaluator
// runs them, through the token interpreter and through compiled
// expressions: every function number reads exactly the bytes its assembler
// layout writes and pushes a result of its kind, and both paths agree.
#include <gtest/gtest.h>

#include "engine/error.h"
#include "eval/compiled.h"
#include "eval/evaluate.h"
#include "eval/numtext.h"
#include "eval/random.h"
#include "tools/isa/asm.h"

namespace basil {
namespace {

struct Outcome {
  bool text;
  std::string value;     // the text, or the number in the general text form
  int32_t left;          // bytes between the read position and the line-end flag
  bool compiled;         // the compiler took the expression
};

// Assembles `print.stdout [CALL] yes` with nothing around it, evaluates the
// expression (compiled when `compiled` and the compiler takes it) and
// reports where the read position stopped.
Outcome Evaluate(const std::string& call, bool compiled = true) {
  InitEvaluator();
  // Puts gCompileExpressions back when Evaluate returns or when a RunError leaves it, so a case
  // that throws does not leave the compile switch set for the cases after it.
  struct Restore {
    bool saved = gCompileExpressions;
    ~Restore() { gCompileExpressions = saved; }
  } restore;
  gCompileExpressions = compiled;
  Runtime rt;
  InitialiseRunTime(rt);
  // Slot 2 is declared 40 long, so `fn fixedlen 2` in the table below has the known answer 40.
  rt.fixedStrings.resize(3);
  rt.fixedStrings[2].declared = 40;
  rt.image = isa::Assemble(".raw\n print.stdout [" + call + "] yes\n", ".");
  rt.code = rt.image.data();
  rt.size = int32_t(rt.image.size());
  rt.pos = 2;  // after opcode 0 and sub-opcode 59
  // Checked before evaluating, so the record shows whether a compiled form exists at the read
  // position, not what evaluation later did with it.
  bool taken = CompiledAt(rt, rt.pos) != nullptr;
  double number;
  Str text;
  bool isText = EvaluateExpression(rt, number, text);
  // rt.size - 1 is the index of the final byte, the `yes` flag, so 0 means the call consumed
  // exactly its own bytes. Numbers go through GeneralText so that both kinds compare as strings in
  // the tables.
  return {isText, isText ? text.str() : GeneralText(number, kGeneralTextPrecision), rt.size - 1 - rt.pos,
          taken};
}

// Every case runs interpreted and then compiled. Both runs must stop on the trailing flag, give
// the listed kind and produce the same text. The instr and instrrev rows cover both layouts, with
// the start either last or first. For example, instr from 2 in "abab" for "a" gives 3, while
// instrrev from 2 gives 1. Positions are counted from 1.
TEST(Builtins, EveryFunctionReadsItsLayoutAndPushesItsKind) {
  struct Case { const char* call; bool text; const char* want; } cases[] = {
      {"fn val [lit str \"12.5\"]", false, "12.5"},
      {"fn str [lit double 0.125]", true, "0.125"},
      {"fn left [lit str \"abc\"] [lit long 2]", true, "ab"},
      {"fn right [lit str \"abc\"] [lit long 2]", true, "bc"},
      {"fn mid [lit str \"abcd\"] [lit long 2] [lit long 2]", true, "bc"},
      {"fn chr [lit long 97]", true, "a"},
      {"fn asc [lit str \"a\"]", false, "97"},
      {"fn len [lit str \"abcd\"]", false, "4"},
      {"fn ucase [lit str \"ab\"]", true, "AB"},
      {"fn lcase [lit str \"AB\"]", true, "ab"},
      {"fn ltrim [lit str \" a \"]", true, "a "},
      {"fn rtrim [lit str \" a \"]", true, " a"},
      {"fn instr [lit str \"abc\"] [lit str \"c\"] [lit long 0]", false, "3"},
      {"fn instr [lit long 2] [lit str \"abab\"] [lit str \"a\"]", false, "3"},
      {"fn abs [lit long -2]", false, "2"},
      {"fn cos [lit long 0]", false, "1"},
      {"fn sin [lit double 0.5]", false, "0.479425538604203"},
      {"fn tan [lit double 0.5]", false, "0.54630248984379"},
      {"fn atn [lit long 1]", false, "0.785398163397448"},
      {"fn sqr [lit long 9]", false, "3"},
      {"fn exp [lit long 0]", false, "1"},
      {"fn log [lit long 1]", false, "0"},
      {"fn int [lit double -1.5]", false, "-1"},
      {"fn string [lit long 2] [lit str \"xy\"]", true, "xx"},
      {"fn space [lit long 2]", true, "  "},
      {"fn rnd yes [lit long 1]", false, "0"},
      {"fn hex [lit long 26]", true, "0000001A"},
      {"fn 61, lit long 4", false, "4"},
      {"fn 62, lit long 4", false, "4"},
      {"fn delete [lit str \"abc\"] [lit long 2] [lit long 1]", true, "ac"},
      {"fn insert [lit str \"x\"] [lit str \"ab\"] [lit long 2]", true, "axb"},
      {"fn overwrite [lit str \"abc\"] [lit str \"x\"] [lit long 2]", true, "axc"},
      {"fn sgn [lit long -4]", false, "-1"},
      {"fn roundup [lit double 1.5]", false, "2"},
      {"fn fix [lit double 1.5]", false, "1"},
      {"fn frac [lit double 1.5]", false, "0.5"},
      {"fn bin [lit long 6]", true, "110"},
      {"fn base [lit str \"10\"] [lit long 16] [lit long 2]", true, "10000"},
      {"fn asin [lit long 0]", false, "0"},
      {"fn acos [lit long 1]", false, "0"},
      {"fn choose [lit long 1] [lit long 5] [lit str \"b\"]", false, "5"},
      {"fn rgb [lit long 1] [lit long 1] [lit long 1]", false, "65793"},
      {"fn fixedlen 2", false, "40"},
      {"fn field [lit str \"a;b\"] [lit str \";\"] [lit long 2]", true, "b"},
      {"fn num [lit double 1.25]", false, "1.25"},
      {"fn count [lit str \"aXaX\"] [lit str \"X\"]", false, "2"},
      {"fn replace [lit str \"aXa\"] [lit str \"X\"] [lit str \"yy\"]", true, "ayya"},
      {"fn formatnum [lit double 1.25] [lit long 2] [lit long 15] [lit long 1]", true, "1.3"},
      {"fn reverse [lit str \"ab\"]", true, "ba"},
      {"fn instrrev [lit str \"abab\"] [lit str \"a\"] [lit long 0]", false, "3"},
      {"fn instrrev [lit long 2] [lit str \"abab\"] [lit str \"a\"]", false, "1"},
      {"fn format [lit str \"%s=%d\"] yes [lit str \"n\"] yes [lit double 3.7] no", true, "n=3"},
      {"fn format [lit str \"-\"] no", true, "-"},
      {"fn ceil [lit double 1.5]", false, "2"},
      {"fn floor [lit double 1.5]", false, "1"},
  };
  for (const Case& c : cases) {
    // A failure carries the call text and " (compiled)" so that it shows which path disagreed.
    for (bool compiled : {false, true}) {
      Outcome got = Evaluate(c.call, compiled);
      EXPECT_EQ(got.left, 0) << c.call << (compiled ? " (compiled)" : "");
      EXPECT_EQ(got.text, c.text) << c.call << (compiled ? " (compiled)" : "");
      EXPECT_EQ(got.value, c.want) << c.call << (compiled ? " (compiled)" : "");
    }
  }
}

// Fixed-kind functions compile even when they are nested, as in chr of asc. The left and instr
// forms with a leading number compile as well.
TEST(Builtins, FunctionsOfFixedKindCompile) {
  for (const char* call : {"fn len [lit str \"ab\"]", "fn mid [lit str \"ab\"] [lit long 1] [lit long 1]",
                           "fn chr [fn asc [lit str \"a\"]]", "fn left [lit long 1] [lit str \"x\"]",
                           "fn instr [lit long 1] [lit str \"ab\"] [lit str \"b\"]"})
    EXPECT_TRUE(Evaluate(call).compiled) << call;
  // Their own operand readers, a result whose kind only the run decides,
  // and the generator's side effect stay with the token interpreter.
  for (const char* call : {"fn choose [lit long 1] [lit long 2] [lit long 3]", "fn rnd yes [lit long 4]",
                           "fn fixedlen 2", "fn format [lit str \"x\"] no", "fn 61"})
    EXPECT_FALSE(Evaluate(call).compiled) << call;
}

// With the generator state set to 0, the first draw is expected to be 1 scaled by 2^-32, about
// 2.33e-10. The `no` marker means no argument follows, so the marker is the only byte read.
TEST(Builtins, RandomNumberWithoutArgumentReadsOnlyItsMarker) {
  SetRandomState(0);
  Outcome got = Evaluate("fn rnd no");
  EXPECT_EQ(got.left, 0);
  EXPECT_EQ(got.value, GeneralText(1 * 0x1p-32, kGeneralTextPrecision));
}

// The message names the function that raised the error, even when it sits inside another
// function's argument, as sqr does inside mid. Both paths must give the same text.
TEST(Builtins, ErrorsNameTheFunctionNotTheArgument) {
  struct Case { const char* call; const char* want; } cases[] = {
      {"fn sqr [lit long -4]", "Invalid floating point operation (in function sqr)"},
      {"fn mid [lit str \"a\"] [fn sqr [lit long -1]] [lit long 1]",
       "Invalid floating point operation (in function sqr)"},
      {"fn hex [lit double 1e10]", "Invalid floating point operation (in function hex)"},
      {"fn floor [lit double -2147483648.5]", "Invalid floating point operation (in function floor)"},
      {"fn base [lit str \"1\"] [lit long 10] [lit long 1]", "Invalid number base 1 (in function base)"},
      {"fn format [lit str \"%d\"] yes [lit double 1e12] no", "Invalid floating point operation (in function format)"},
  };
  for (const Case& c : cases) {
    for (bool compiled : {false, true}) {
      // Stays empty when nothing is thrown, so a call that wrongly succeeds fails the comparison.
      std::string message;
      try {
        Evaluate(c.call, compiled);
      } catch (const RunError& e) {
        message = e.what();
      }
      EXPECT_EQ(message, c.want) << c.call << (compiled ? " (compiled)" : "");
    }
  }
}

// Each argument is introduced by `yes` and the list is closed by `no`. 51 arguments raise the
// error, and exactly 50 are accepted. With "%d" only the first argument is formatted, giving "1".
TEST(Builtins, FormatTakesAtMostFiftyArguments) {
  std::string call = "fn format [lit str \"%d\"]";
  for (int i = 0; i < 51; ++i) call += " yes [lit long 1]";
  std::string message;
  try {
    Evaluate(call + " no");
  } catch (const RunError& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "Too many arguments: function format takes at most 50");
  call = "fn format [lit str \"%d\"]";
  for (int i = 0; i < 50; ++i) call += " yes [lit long 1]";
  EXPECT_EQ(Evaluate(call + " no").value, "1");
}

}  // namespace
}  // namespace basil
