// Layouts of the numeric, string and conversion built-in functions and of
// the statements that set the random seed and the decimal separator.
#include "tools/isa/tables.h"

namespace basil::isa {
namespace {

void OneExpression(Codec& c) { c.Expr(); }
void TwoExpressions(Codec& c) { c.Expr(); c.Expr(); }
void ThreeExpressions(Codec& c) { c.Expr(); c.Expr(); c.Expr(); }
void FourExpressions(Codec& c) { c.Expr(); c.Expr(); c.Expr(); c.Expr(); }

// rnd: "no" (byte 11) for a float in [0, 1), otherwise a marker byte and n.
// randomize reads the same shape: "no" for the clock alone, or a seed.
void OptionalExpression(Codec& c) {
  if (c.U8(&kFlags) != 11) c.Expr();
}

// fixedlen: a fixed-string variable index, not an expression.
void VariableIndex(Codec& c) { c.I16(); }

// format: the format text, then "yes [argument]" ... "no".
void FormatCall(Codec& c) {
  c.Expr();
  FlagList(c);
}

struct Layout {
  OperandFn operands;
  std::initializer_list<const char*> names;
};

const Layout kBuiltinLayouts[] = {
    {OneExpression, {"val", "str", "chr", "asc", "len", "ucase", "lcase", "ltrim", "rtrim",
                     "abs", "cos", "sin", "tan", "atn", "sqr", "exp", "log", "int", "space", "hex",
                     "sgn", "roundup", "fix", "frac", "bin", "asin", "acos", "num", "reverse",
                     "ceil", "floor"}},
    {TwoExpressions, {"left", "right", "string", "count"}},
    {ThreeExpressions, {"mid", "instr", "delete", "insert", "overwrite", "base", "choose", "rgb",
                        "field", "replace", "instrrev"}},
    {FourExpressions, {"formatnum"}},
    {OptionalExpression, {"rnd"}},
    {VariableIndex, {"fixedlen"}},
    {FormatCall, {"format"}},
};

}  // namespace

void AddBuiltinOps(Isa& isa) {
  for (const Layout& layout : kBuiltinLayouts)
    for (const char* name : layout.names) isa.builtins.Describe(name, layout.operands);
  isa.statements.Describe("randomize", OptionalExpression);
  isa.statements.Describe("setdecimal", OneExpression);
}

}  // namespace basil::isa
