// Layouts of the console, printer and dialog statements and of the console,
// file and time functions.
#include "tools/isa/tables.h"

namespace basil::isa {
namespace {

void None(Codec&) {}
void OneExpr(Codec& c) { c.Expr(); }
void TwoExprs(Codec& c) { c.Expr(); c.Expr(); }
void ThreeExprs(Codec& c) { c.Expr(); c.Expr(); c.Expr(); }
void FourExprs(Codec& c) { c.Expr(); c.Expr(); c.Expr(); c.Expr(); }
void ValueAndLineEnd(Codec& c) { c.Expr(); c.U8(&kFlags); }
void PageValueAndLineEnd(Codec& c) { c.Expr(); c.Expr(); c.U8(&kFlags); }
void RawByte(Codec& c) { c.U8(); }

// colour yes [fg] no | colour yes [fg] yes [bg] | colour no [bg]
void Colours(Codec& c) {
  if (c.U8(&kFlags) != 11) {
    c.Expr();
    if (c.U8(&kFlags) == 11) return;
  }
  c.Expr();
}

// cursor row [r] end | row [r] size [s] | row [r] col [c] end | row [r] col [c] size [s]
//      | samerow col [c] end | samerow col [c] size [s] | samerow size [s]
const Names kRowFlag = {{0, "row"}, {11, "samerow"}};
const Names kAfterRow = {{11, "end"}, {2, "size"}, {0, "col"}};
const Names kAfterSameRow = {{0, "col"}, {11, "size"}};
const Names kSizeFlag = {{11, "end"}, {0, "size"}};

void CursorPlace(Codec& c) {
  if (c.U8(&kRowFlag) != 11) {
    c.Expr();
    const int b = c.U8(&kAfterRow);
    if (b == 11) return;
    if (b != 2) {
      c.Expr();
      if (c.U8(&kSizeFlag) == 11) return;
    }
    c.Expr();
    return;
  }
  if (c.U8(&kAfterSameRow) != 11) {
    c.Expr();
    if (c.U8(&kSizeFlag) == 11) return;
  }
  c.Expr();
}

}  // namespace

void AddConsoleOps(Isa& isa) {
  auto& s = isa.statements;
  s.Describe("showtext", OneExpr);
  s.Describe("print", ValueAndLineEnd);
  s.Describe("colour", Colours);
  s.Describe("cursor", CursorPlace);
  s.Describe("cls", None);
  s.Describe("title", OneExpr);
  s.Describe("pages", TwoExprs);
  s.Describe("poke", TwoExprs);
  s.Describe("msgbox", ThreeExprs);
  s.Describe("msgdialog", FourExprs);
  s.Describe("print.page", PageValueAndLineEnd);
  s.Describe("poke.page", ThreeExprs);
  s.Describe("print.printer", ValueAndLineEnd);
  s.Describe("closeprinter", None);
  s.Describe("keymode", RawByte);

  auto& b = isa.builtins;
  for (const char* name : {"inkey", "input", "csrlin", "isconsole", "conwidth", "conheight",
                           "stdin.handle", "stdout.handle", "curdir", "dir.next", "dir.name",
                           "dir.time", "dir.size", "dir.attr", "dir.short", "dir.date",
                           "dir.stamp", "timer", "date", "time"}) {
    b.Describe(name, None);
  }
  for (const char* name : {"pos", "screen.peek", "rawinput", "fileexists", "direxists"}) {
    b.Describe(name, OneExpr);
  }
  b.Describe("page.peek", TwoExprs);
  b.Describe("dir.first", TwoExprs);
  b.Describe("screen.cell", ThreeExprs);
  b.Describe("msgbox", ThreeExprs);
  b.Describe("msgdialog", FourExprs);
}

}  // namespace basil::isa
