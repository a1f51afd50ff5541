// Built-in functions with plain arguments, described by table rows.
//
// Most built-in functions take a fixed list of arguments, each one
// expression, read in order. A row names the function number, the name that
// error messages use, the result kind ('N' number, 'S' text, 'V' decided at
// run time), one letter per argument and the computation:
//   'N'  a number: the evaluation's number output (0 when it yields text);
//   'S'  a text: the evaluation's text output (empty when it yields a number);
//   'V'  either: both outputs and whether the result was text, for the
//        functions whose rule depends on an argument's kind.
// The computation runs once every argument is read and pushes one result. A
// run-time error it raises names the function; errors raised while the
// arguments are evaluated belong to those expressions and pass unchanged.
#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "eval/evaluate.h"

namespace basil {

inline constexpr int kMaxPlainArguments = 4;

struct BuiltinArgs {
  double num[kMaxPlainArguments] = {};
  Str text[kMaxPlainArguments];
  bool isText[kMaxPlainArguments] = {};
};

using BuiltinCompute = void (*)(BuiltinArgs& a, EvalStack& s);

struct PlainBuiltin {
  uint8_t number;
  const char* name;
  char result;
  const char* arguments;
  BuiltinCompute compute;
};

// Reads the row's arguments and runs its computation.
void RunPlainBuiltin(const PlainBuiltin& row, Runtime& rt, EvalStack& s);
// Runs the computation on arguments already evaluated.
void ComputePlainBuiltin(const PlainBuiltin& row, BuiltinArgs& a, EvalStack& s);

// The row of a function number, for compiled expressions; nullptr for the
// functions that read their own operands.
const PlainBuiltin* PlainBuiltinRow(int number);
void SetPlainBuiltinRow(const PlainBuiltin& row);

// Rethrows a run-time error raised by function `name` with the name added.
[[noreturn]] void FailIn(const char* name, const RunError& error);

// Runs `compute` and names `name` in any run-time error it raises.
template <class F> decltype(auto) In(const char* name, F&& compute) {
  try {
    return compute();
  } catch (const RunError& e) {
    FailIn(name, e);
  }
}

// Pushes a part of `whole` (a view into its bytes): the same shared string
// when the part is all of it, a new one otherwise.
void PushPart(EvalStack& s, Str& whole, std::string_view part);
// Pushes argument i with its own kind.
void PushArgument(EvalStack& s, BuiltinArgs& a, int i);

// Fills gBuiltins from a table of rows: one small function per row, so the
// dispatcher needs no lookup.
template <const auto& Table, size_t I> void CallRow(Runtime& rt, EvalStack& s) {
  RunPlainBuiltin(Table[I], rt, s);
}
template <const auto& Table, size_t... I> void RegisterRows(std::index_sequence<I...>) {
  ((gBuiltins[Table[I].number] = CallRow<Table, I>, SetPlainBuiltinRow(Table[I])), ...);
}
template <const auto& Table> void RegisterPlainBuiltins() {
  RegisterRows<Table>(std::make_index_sequence<std::size(Table)>());
}

}  // namespace basil
