// Mnemonics of every statement, expression token, operator and built-in
// function, and the layouts of the foundation's own statements and tokens.
// Families describe the layouts of theirs in their own files.
#include "tools/isa/tables.h"

namespace basil::isa {
namespace {

// A layout that reads no operand bytes. It differs from a null layout: the disassembler writes a
// statement or token whose layout is null as raw bytes, while one with None decodes as its bare
// mnemonic.
void None(Codec&) {}

// Token 2: kind byte, then the value in that kind's encoding.
void Literal(Codec& c) {
  // The kind byte, printed through kKinds, picks how many value bytes follow. Kinds 2 and 4 take
  // 16 bits, kinds 3 and 5 take 32 bits, and kinds 6 and 7 take a float and a double. Any kind
  // above 7 reads nothing more, so the next byte is taken as the next token.
  switch (c.U8(&kKinds)) {
    case 0: c.Str16(); break;
    case 1: c.U8(); break;
    case 2: c.I16(); break;
    case 3: case 5: c.I32(); break;
    case 4: c.I16(); break;
    case 6: c.F32(); break;
    case 7: c.F64(); break;
    default: break;
  }
}

// PrintToStdOut and the other print statements: expression, line-end flag.
void ValueAndLineEnd(Codec& c) {
  // The flag byte comes after the expression and prints through kFlags, so its known values appear
  // as names and any other value as a number.
  c.Expr();
  c.U8(&kFlags);
}

// Token 6: function number, then that function's operands.
void BuiltinCall(Codec& c) {
  // The function number is printed by name from builtinNames, then looked up as a one-byte prefix
  // in the builtins table. A function with no entry, or no described layout, consumes only its
  // number, so the token that follows starts right after it.
  int number = c.U8(&TheIsa().builtinNames);
  const Op* fn = TheIsa().builtins.FindPrefix({static_cast<uint8_t>(number)});
  if (fn && fn->operands) fn->operands(c);
}

// Pairs a code with its mnemonic; the tables below are only read by AddCoreOps.
struct Named { int code; const char* name; };

// Opcodes other than 0.
const Named kOpcodes[] = {
    {1, "assign.global"}, {3, "assign.element"}, {8, "member"},       {11, "endsub"},
    {12, "assign.param"}, {14, "setresult"},     {29, "member.element"}, {33, "copyback"},
    {34, "leave"},        {37, "record"},        {38, "record.element"}, {40, "copyrecord"},
    {41, "copyrecord.element"}, {42, "assign.local"},
};

// Sub-opcodes of opcode 0.
const Named kKeywords[] = {
    {0, "declare"},       {1, "showtext"},      {2, "print"},          {3, "call"},
    {4, "jz"},            {5, "jump"},          {6, "return"},         {7, "for"},
    {8, "next"},          {10, "colour"},       {11, "cursor"},        {12, "cls"},
    {13, "sleep"},        {14, "end"},          {15, "call.varargs"},  {16, "exitfor"},
    {17, "gosub"},        {18, "gosub.return"}, {19, "libcall.a"},     {20, "libcall.b"},
    {21, "select"},       {22, "case"},         {23, "endselect"},     {24, "randomize"},
    {25, "title"},        {26, "screencursor"}, {27, "chdir"},         {28, "chdrive"},
    {29, "mkdir"},        {30, "rmdir"},        {31, "delete"},        {32, "run"},
    {33, "exec"},         {34, "rename"},       {35, "pages"},         {36, "poke"},
    {37, "playsound"},    {38, "doevents"},     {41, "msgbox"},        {42, "dropmessage"},
    {43, "memcopy"},      {44, "msgdialog"},    {45, "settemp.a"},     {46, "settemp.b"},
    {47, "sendmessage"},  {48, "postmessage"},  {49, "print.page"},    {50, "poke.page"},
    {51, "portout.word"}, {52, "call.at"},      {53, "call.varargs.at"}, {54, "print.printer"},
    {55, "closeprinter"}, {56, "redim"},        {57, "restore"},       {58, "setenv"},
    {59, "print.stdout"}, {60, "setdecimal"},   {61, "saveresource"},  {62, "setparam"},
    {64, "sort"},         {65, "portout.byte"}, {66, "fillarray"},     {67, "cursorimage"},
    {68, "keymode"},      {69, "tone"},         {70, "forgetlib"},     {71, "playresource"},
    {72, "memfill"},
};

// Expression tokens.
const Named kTokens[] = {
    {1, "var"},        {2, "lit"},        {3, "elem"},         {6, "fn"},
    {8, "member"},     {12, "param"},     {13, "call"},        {15, "call.varargs"},
    {17, "dll"},       {27, "call.at"},   {28, "call.varargs.at"}, {29, "member.element"},
    {37, "field"},     {38, "elemfield"}, {39, "recsize"},     {40, "recaddr"},
    {41, "elemaddr"},  {42, "local"},
    {50, "and"},  {51, "or"},  {52, "xor"}, {53, "not"}, {54, "add"}, {55, "sub"},
    {56, "mul"},  {57, "div"}, {58, "pow"}, {59, "mod"}, {60, "eq"},  {61, "ne"},
    {62, "gt"},   {63, "lt"},  {64, "ge"},  {65, "le"},  {70, "shl"}, {71, "shr"},
    {72, "modinv"}, {73, "neg"}, {74, "idiv"}, {75, "charat"},
};

// Built-in functions (the byte after token 6).
const Named kBuiltins[] = {
    {0, "val"},          {1, "str"},          {2, "left"},         {3, "right"},
    {4, "mid"},          {5, "chr"},          {6, "asc"},          {7, "inkey"},
    {8, "paramcount"},   {9, "paramstr"},     {10, "argcount.num"}, {11, "argcount.str"},
    {12, "arg.num"},     {13, "arg.str"},     {14, "len"},         {15, "ucase"},
    {16, "lcase"},       {17, "ltrim"},       {18, "rtrim"},       {19, "instr"},
    {20, "mousex"},      {21, "mousey"},      {22, "fileexists"},  {23, "direxists"},
    {24, "abs"},         {25, "cos"},         {26, "sin"},         {27, "tan"},
    {28, "atn"},         {29, "sqr"},         {30, "exp"},         {31, "log"},
    {32, "int"},         {33, "string"},      {34, "space"},       {35, "input"},
    {36, "rnd"},         {37, "timer"},       {38, "screenwidth"}, {39, "screenheight"},
    {40, "screencursor"}, {41, "curdir"},     {42, "hex"},         {43, "pos"},
    {44, "csrlin"},      {45, "screen.peek"}, {46, "callee.num"},  {47, "callee.str"},
    {48, "msgbox"},      {49, "msgdialog"},   {50, "stdin.handle"}, {51, "tempa"},
    {52, "tempb"},       {53, "isconsole"},   {54, "lbound"},      {55, "ubound"},
    {56, "date"},        {57, "time"},        {58, "conwidth"},    {59, "conheight"},
    {60, "page.peek"},   {63, "delete"},      {64, "insert"},      {65, "overwrite"},
    {66, "sgn"},         {67, "roundup"},     {68, "stdout.handle"}, {69, "read"},
    {70, "shell"},       {71, "fix"},         {72, "frac"},        {73, "bin"},
    {74, "base"},        {75, "environ"},     {76, "dir.first"},   {77, "dir.next"},
    {78, "dir.name"},    {79, "dir.time"},    {80, "dir.size"},    {81, "dir.attr"},
    {82, "dir.short"},   {83, "dir.date"},    {84, "dir.stamp"},   {85, "asin"},
    {86, "acos"},        {87, "rawinput"},    {88, "choose"},      {89, "rgb"},
    {90, "resource.pos"}, {91, "resource.count"}, {92, "fixedlen"}, {93, "addressof"},
    {94, "peekstr"},     {95, "field"},       {96, "num"},         {97, "inport.word"},
    {98, "count"},       {99, "inport.byte"}, {100, "replace"},    {101, "formatnum"},
    {102, "reverse"},    {103, "instrrev"},   {104, "format"},     {105, "cursorhandle"},
    {106, "callback"},   {107, "vartype"},    {108, "libhandle"},  {109, "ceil"},
    {110, "floor"},      {111, "memcmp"},     {112, "result"},     {113, "mouse.x"},
    {114, "mouse.y"},    {115, "screen.cell"},
};

}  // namespace

// Registers every mnemonic with a null layout and fills builtinNames. Only the Describe calls at
// the end, and those in the family files, give layouts to some of these names. Until then a
// statement or non-operator token decodes as raw bytes.
void AddCoreOps(Isa& isa) {
  // Opcodes other than 0 are one-byte prefixes, for example {42} for assign.local.
  for (auto& o : kOpcodes) isa.statements.Add({static_cast<uint8_t>(o.code)}, o.name, nullptr);
  // Keywords sit behind opcode 0 as two-byte prefixes, for example {0, 2} for print. This matches
  // the way DecodeOne reads a second byte whenever the first is 0.
  for (auto& k : kKeywords) isa.statements.Add({0, static_cast<uint8_t>(k.code)}, k.name, nullptr);
  // Token codes 50 and up are operators with no operand bytes, so they get None and print as bare
  // words such as "add" inside the brackets. Lower codes stay null until a family describes them.
  for (auto& t : kTokens) isa.tokens.Add({static_cast<uint8_t>(t.code)}, t.name, t.code >= 50 ? None : nullptr);
  for (auto& b : kBuiltins) {
    isa.builtins.Add({static_cast<uint8_t>(b.code)}, b.name, nullptr);
    // Also kept as a name table, so that BuiltinCall prints the byte after token 6 as a mnemonic
    // rather than a number.
    isa.builtinNames.entries.emplace_back(b.code, b.name);
  }
  // These statements end right after their opcode bytes.
  for (const char* name : {"leave", "end", "copyback", "endsub", "return"})
    isa.statements.Describe(name, None);
  // Shares the expression-plus-flag layout of the other print statements.
  isa.statements.Describe("print.stdout", ValueAndLineEnd);
  isa.tokens.Describe("lit", Literal);
  // Token 6 (fn) is followed by a function number whose own layout decides what comes next; see
  // BuiltinCall.
  isa.tokens.Describe("fn", BuiltinCall);
}

}  // namespace basil::isa
