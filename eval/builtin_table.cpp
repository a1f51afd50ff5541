/*
 * Runs rows of the plain built-in table: RunPlainBuiltin reads arguments from the image as each
 * row's letters say, and ComputePlainBuiltin runs the row, adding the function name to any
 * RunError it throws. Rows are kept by number in a 256-entry table.
 */
#include "eval/builtin_table.h"

#include <string>

namespace basil {

void RunPlainBuiltin(const PlainBuiltin& row, Runtime& rt, EvalStack& s) {
  BuiltinArgs a;
  // Each value is copied out of the evaluation's outputs before the next
  // argument is evaluated.
  for (int i = 0; row.arguments[i]; ++i) {
    // 'N' and 'S' force a number or text; any other letter takes whichever the expression yields
    // and records which in isText.
    switch (row.arguments[i]) {
      case 'N': a.num[i] = EvaluateNumber(rt); break;
      case 'S': a.text[i] = EvaluateString(rt); break;
      default: a.isText[i] = EvaluateExpression(rt, a.num[i], a.text[i]); break;
    }
  }
  ComputePlainBuiltin(row, a, s);
}

void ComputePlainBuiltin(const PlainBuiltin& row, BuiltinArgs& a, EvalStack& s) {
  try {
    row.compute(a, s);
  } catch (const RunError& e) {
    FailIn(row.name, e);
  }
}

namespace {
const PlainBuiltin* g_rows[256];
}  // namespace

const PlainBuiltin* PlainBuiltinRow(int number) { return number >= 0 && number < 256 ? g_rows[number] : nullptr; }
void SetPlainBuiltinRow(const PlainBuiltin& row) { g_rows[row.number] = &row; }

void FailIn(const char* name, const RunError& error) {
  throw RunError(std::string(error.what()) + " (in function " + name + ")");
}

void PushPart(EvalStack& s, Str& whole, std::string_view part) {
  // A part as long as the whole is taken to be the whole, so its block is moved instead of copied.
  if (part.size() == whole.size()) s.PushStr(std::move(whole));
  else s.PushStr(Str(part));
}

void PushArgument(EvalStack& s, BuiltinArgs& a, int i) {
  if (a.isText[i]) s.PushStr(std::move(a.text[i]));
  else s.PushNum(a.num[i]);
}

}  // namespace basil
