// Layouts of control flow and calls.
#include "tools/isa/tables.h"

namespace basil::isa {
namespace {

const Names kScope = {{1, "global"}, {0, "local"}};
const Names kCaseItems = {{2, "is"}, {19, "when"}, {9, "range"}};
const Names kRangeTo = {{9, "to"}};
const Names kElementMarker = {{3, "element"}, {0, "whole"}};

void None(Codec&) {}
// A bare relative offset, as used by jump, next, exitfor and gosub.
void Offset(Codec& c) { c.Rel(); }
void ValueOffset(Codec& c) { c.Expr(); c.Rel(); }

// Reads a scope byte, a kind byte, a 16-bit id, three expressions, and then the relative offset.
void ForStart(Codec& c) {
  c.U8(&kScope);
  c.U8(&kKinds);
  c.I16();
  c.Expr();
  c.Expr();
  c.Expr();
  c.Rel();
}

void SelectBegin(Codec& c) { c.U8(); c.Expr(); }

// Items of kind 2 or 19 take one expression. Any other kind is a range: a "to" byte and a second
// expression, and it uses up two of the count. For example, a count of 3 holding a range and then
// a plain item reads three expressions.
void SelectCase(Codec& c) {
  int count = c.U8();
  for (int i = 1; i <= count; ++i) {
    int kind = c.U8(&kCaseItems);
    c.Expr();
    if (kind != 2 && kind != 19) {
      c.U8(&kRangeTo);
      ++i;
      c.Expr();
    }
  }
  c.Rel();
}

void RestoreData(Codec& c) { c.I32(); }

// Call arguments: by value an expression; by reference a kind and an id
// (an element's subscripts, or the caller's parameter slot for id -1).
void Arguments(Codec& c, int count) {
  for (int i = 0; i < count; ++i) {
    int kind = c.U8(&kParamKinds);
    if (kind >= 13 || kind == 9) {
      int id = c.I16();
      if (id != -1) {
        if (kind >= 29 || kind == 9) {
          int marker = c.U8(&kElementMarker);
          if (marker == 29 || marker == 3 || marker == 38) Subscripts(c);
        }
      } else {
        c.U8();
      }
    } else {
      c.Expr();
    }
  }
}

void CallSub(Codec& c) { int n = c.U8(); c.Abs(); Arguments(c, n); }
void CallSubAt(Codec& c) { int n = c.U8(); c.Expr(); Arguments(c, n); }
void CallVarArgs(Codec& c) { c.U8(); c.Abs(); FlagList(c); }
void CallVarArgsAt(Codec& c) { c.U8(); c.Expr(); FlagList(c); }

// A token with any other result kind reads nothing after its kind byte.
bool ValidResult(int kind) { return kind == 0 || (kind >= 2 && kind <= 9); }

void CallToken(Codec& c) {
  if (!ValidResult(c.U8(&kKinds))) return;
  int n = c.U8();
  c.Abs();
  Arguments(c, n);
  // Only the fixed-argument call tokens may carry a copy-back tail.
  c.CopyBack();
}
void CallAtToken(Codec& c) {
  if (!ValidResult(c.U8(&kKinds))) return;
  int n = c.U8();
  c.Expr();
  Arguments(c, n);
  c.CopyBack();
}
void CallVarArgsToken(Codec& c) {
  if (!ValidResult(c.U8(&kKinds))) return;
  c.U8();
  c.Abs();
  FlagList(c);
}
void CallVarArgsAtToken(Codec& c) {
  if (!ValidResult(c.U8(&kKinds))) return;
  c.U8();
  c.Expr();
  FlagList(c);
}

}  // namespace

void AddFlowOps(Isa& isa) {
  auto& s = isa.statements;
  s.Describe("jz", ValueOffset);
  s.Describe("jump", Offset);
  s.Describe("for", ForStart);
  s.Describe("next", Offset);
  s.Describe("exitfor", Offset);
  s.Describe("gosub", Offset);
  s.Describe("gosub.return", None);
  s.Describe("select", SelectBegin);
  s.Describe("case", SelectCase);
  s.Describe("endselect", None);
  s.Describe("restore", RestoreData);
  s.Describe("call", CallSub);
  s.Describe("call.at", CallSubAt);
  s.Describe("call.varargs", CallVarArgs);
  s.Describe("call.varargs.at", CallVarArgsAt);
  auto& t = isa.tokens;
  t.Describe("call", CallToken);
  t.Describe("call.at", CallAtToken);
  t.Describe("call.varargs", CallVarArgsToken);
  t.Describe("call.varargs.at", CallVarArgsAtToken);
}

}  // namespace basil::isa
