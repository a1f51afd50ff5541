// Layouts of the system, file-system, sound, memory and sort statements and
// of the program-state and platform built-in functions.
#include "tools/isa/tables.h"

namespace basil::isa {
namespace {

const Names kAddressMarkers = {{1, "global"}, {42, "local"}, {3, "element"}};
const Names kVariantMarkers = {{1, "var"}, {3, "element"}, {12, "param"}};

void None(Codec&) {}
void OneExpr(Codec& c) { c.Expr(); }
void TwoExprs(Codec& c) { c.Expr(); c.Expr(); }
void ThreeExprs(Codec& c) { for (int i = 0; i < 3; ++i) c.Expr(); }
void FourExprs(Codec& c) { for (int i = 0; i < 4; ++i) c.Expr(); }

// sort KIND NUMBER subs KIND NUMBER subs [direction]
void Sort(Codec& c) {
  for (int i = 0; i < 2; ++i) {
    c.U8(&kKinds);
    c.I16();
    Subscripts(c);
  }
  c.Expr();
}

// playresource NUMBER [flags]
void PlayResource(Codec& c) {
  c.I16();
  c.Expr();
}

// fn result BYTE: 0 the string result register, anything else the number.
void Result(Codec& c) { c.U8(); }

// fn addressof global|local|MARKER ID KIND [subs for elements]
void AddressOf(Codec& c) {
  int marker = c.U8(&kAddressMarkers);
  c.I16();
  c.U8(&kKinds);
  if (marker != 1 && marker != 42) Subscripts(c);
}

// fn vartype var ID | element ID subs | param PKIND SLOT [subs unless variant]
void VariantType(Codec& c) {
  switch (c.U8(&kVariantMarkers)) {
    case 1: c.I16(); break;
    case 3: c.I16(); Subscripts(c); break;
    case 12: {
      int kind = c.U8(&kParamKinds);
      c.U8();
      if (kind != 9) Subscripts(c);
      break;
    }
    default: break;
  }
}

// Library calls: library and function names, the argument count (0-2 the
// inline forms, 3-200 and 201-255 the general form), then the arguments.
const Names kLibraryArgKinds = {{0, "str"},    {1, "byte"},   {2, "short"},  {3, "long"},
                                {4, "word"},   {5, "dword"},  {6, "single"}, {7, "double"},
                                {68, "rect"},  {71, "notifyicon"}};

void LibraryArguments(Codec& c, int count) {
  const int n = count <= 200 ? count : 255 - count;
  for (int i = 0; i < n; ++i) {
    const int kind = c.U8(&kLibraryArgKinds);
    if (count <= 2 || kind < 30) {
      c.Expr();
    } else if (c.I16() == -1) {
      c.U8();  // the parameter whose id is passed on
    }
  }
}

// libcall.a "lib" "function" COUNT args...
void LibraryCallStatement(Codec& c) {
  c.Str16();
  c.Str16();
  LibraryArguments(c, c.U8());
}

// libcall.b "lib" "function" COUNT RESULTKIND args...
void LibraryCallResult(Codec& c) {
  c.Str16();
  c.Str16();
  const int count = c.U8();
  c.U8(&kKinds);
  LibraryArguments(c, count);
}

// dll KIND "lib" "function" COUNT RESULTKIND args... [copyback ... leave]
void LibraryCallToken(Codec& c) {
  const int kind = c.U8(&kKinds);
  if (kind != 0 && (kind < 2 || kind > 7)) return;
  LibraryCallResult(c);
  c.CopyBack();
}

// fn callback HANDLER ARITY
void CallbackAddress(Codec& c) {
  c.Abs();
  c.U8();
}

}  // namespace

void AddSystemOps(Isa& isa) {
  auto& s = isa.statements;
  for (const char* name : {"sleep", "screencursor", "chdir", "chdrive", "mkdir", "rmdir", "delete", "run",
                           "exec", "setenv", "forgetlib"})
    s.Describe(name, OneExpr);
  for (const char* name : {"rename", "playsound", "dropmessage", "portout.word", "saveresource", "setparam",
                           "portout.byte", "cursorimage", "tone"})
    s.Describe(name, TwoExprs);
  for (const char* name : {"memcopy", "memfill"}) s.Describe(name, ThreeExprs);
  for (const char* name : {"sendmessage", "postmessage"}) s.Describe(name, FourExprs);
  s.Describe("doevents", None);
  s.Describe("sort", Sort);
  s.Describe("playresource", PlayResource);
  s.Describe("libcall.a", LibraryCallStatement);
  s.Describe("libcall.b", LibraryCallResult);
  isa.tokens.Describe("dll", LibraryCallToken);

  auto& b = isa.builtins;
  for (const char* name : {"paramcount", "argcount.num", "argcount.str", "tempa", "tempb", "read",
                           "resource.count", "mousex", "mousey", "screenwidth", "screenheight",
                           "screencursor", "mouse.x", "mouse.y"})
    b.Describe(name, None);
  for (const char* name : {"paramstr", "arg.num", "arg.str", "callee.num", "callee.str", "resource.pos",
                           "peekstr", "cursorhandle", "environ", "inport.word", "inport.byte"})
    b.Describe(name, OneExpr);
  b.Describe("shell", TwoExprs);
  b.Describe("memcmp", ThreeExprs);
  b.Describe("result", Result);
  b.Describe("addressof", AddressOf);
  b.Describe("vartype", VariantType);
  b.Describe("callback", CallbackAddress);
  b.Describe("libhandle", OneExpr);
}

}  // namespace basil::isa
