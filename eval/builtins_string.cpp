// The string and conversion built-in functions: parts, searching, case,
// repetition, number <-> text conversions and formatting.
#include <vector>

#include "engine/reader.h"
#include "eval/builtin_table.h"
#include "eval/numeric.h"
#include "eval/numtext.h"
#include "eval/strfuncs.h"

namespace basil {
namespace {

using A = BuiltinArgs;

void PushText(EvalStack& s, const std::string& text) { s.PushStr(Str(text)); }

// The functions used most (length, parts, characters) work on the engine's
// string itself: a part that is the whole string is the same shared string,
// and a case change writes in place unless the string is shared.
void Left(A& a, EvalStack& s) { PushPart(s, a.text[0], LeftPart(a.text[0], a.num[1])); }
void Right(A& a, EvalStack& s) { PushPart(s, a.text[0], RightPart(a.text[0], a.num[1])); }
void Middle(A& a, EvalStack& s) { PushPart(s, a.text[0], MiddlePart(a.text[0], a.num[1], a.num[2])); }
void TrimStart(A& a, EvalStack& s) { PushPart(s, a.text[0], TrimLeft(a.text[0])); }
void TrimEnd(A& a, EvalStack& s) { PushPart(s, a.text[0], TrimRight(a.text[0])); }
void Length(A& a, EvalStack& s) { s.PushNum(double(a.text[0].size())); }
void Code(A& a, EvalStack& s) { s.PushNum(CharacterCode(a.text[0])); }
void Character(A& a, EvalStack& s) {
  char c = CharacterByte(a.num[0]);
  s.PushStr(Str(&c, 1));
}
template <void (*Change)(char*, size_t)> void Case(A& a, EvalStack& s) {
  Str& t = a.text[0];
  Change(t.MutableData(), t.size());
  s.PushStr(std::move(t));
}

// Find and find last: three expressions; a text third argument selects the
// form (start, s, t), anything else the form (s, t, filler).
void Find(A& a, EvalStack& s) {
  s.PushNum(a.isText[2] ? FindTextFrom(a.num[0], a.text[1], a.text[2]) : FindText(a.text[0], a.text[1]));
}
void FindLast(A& a, EvalStack& s) {
  s.PushNum(a.isText[2] ? FindLastTextWithin(a.num[0], a.text[1], a.text[2])
                        : FindLastText(a.text[0], a.text[1]));
}

// Repeated character: a text second argument gives its first character, a
// number the character with that code.
void Repeated(A& a, EvalStack& s) {
  PushText(s, a.isText[1] ? RepeatedChar(a.num[0], a.text[1]) : RepeatedCharCode(a.num[0], a.num[1]));
}

constexpr PlainBuiltin kStrings[] = {
    {0, "val", 'N', "S", [](A& a, EvalStack& s) { s.PushNum(NumberFromText(a.text[0])); }},
    {1, "str", 'S', "N", [](A& a, EvalStack& s) { PushText(s, GeneralText(a.num[0], kTextFunctionPrecision)); }},
    {2, "left", 'S', "SN", Left},
    {3, "right", 'S', "SN", Right},
    {4, "mid", 'S', "SNN", Middle},
    {5, "chr", 'S', "N", Character},
    {6, "asc", 'N', "S", Code},
    {14, "len", 'N', "S", Length},
    {15, "ucase", 'S', "S", Case<UpperCaseInPlace>},
    {16, "lcase", 'S', "S", Case<LowerCaseInPlace>},
    {17, "ltrim", 'S', "S", TrimStart},
    {18, "rtrim", 'S', "S", TrimEnd},
    {19, "instr", 'N', "VVV", Find},
    {33, "string", 'S', "NV", Repeated},
    {34, "space", 'S', "N", [](A& a, EvalStack& s) { PushText(s, Spaces(a.num[0])); }},
    {42, "hex", 'S', "N", [](A& a, EvalStack& s) { PushText(s, HexText(a.num[0])); }},
    {63, "delete", 'S', "SNN", [](A& a, EvalStack& s) { PushText(s, DeleteText(a.text[0], a.num[1], a.num[2])); }},
    {64, "insert", 'S', "SSN", [](A& a, EvalStack& s) { PushText(s, InsertText(a.text[0], a.text[1], a.num[2])); }},
    {65, "overwrite", 'S', "SSN", [](A& a, EvalStack& s) { PushText(s, OverwriteText(a.text[0], a.text[1], a.num[2])); }},
    {73, "bin", 'S', "N", [](A& a, EvalStack& s) { PushText(s, BinaryText(a.num[0])); }},
    {74, "base", 'S', "SNN", [](A& a, EvalStack& s) { PushText(s, ConvertBase(a.text[0], a.num[1], a.num[2])); }},
    {95, "field", 'S', "SSN", [](A& a, EvalStack& s) { PushText(s, FieldText(a.text[0], a.text[1], a.num[2])); }},
    {98, "count", 'N', "SS", [](A& a, EvalStack& s) { s.PushNum(CountOccurrences(a.text[0], a.text[1])); }},
    {100, "replace", 'S', "SSS", [](A& a, EvalStack& s) { PushText(s, ReplaceAll(a.text[0], a.text[1], a.text[2])); }},
    {101, "formatnum", 'S', "NNNN",
     [](A& a, EvalStack& s) { PushText(s, FormattedNumberText(a.num[0], a.num[1], a.num[2], a.num[3])); }},
    {102, "reverse", 'S', "S", [](A& a, EvalStack& s) { PushText(s, ReversedText(a.text[0])); }},
    {103, "instrrev", 'N', "VVV", FindLast},
};

// Function 92: a fixed-string variable index (int16) straight from the
// image; its declared length.
void FixedLength(Runtime& rt, EvalStack& s) {
  int index = ReadI16(rt);
  s.PushNum(In("fixedlen", [&] { return rt.FixedVar(index).declared; }));
}

// Function 104: the format text, then a flag-byte list of arguments. The
// format decides each argument's kind before the arguments are evaluated:
// floating point takes the number, integer its truncation, text the string.
// Arguments beyond the format's conversions are kept as they come; the
// formatter ignores them.
void Format(Runtime& rt, EvalStack& s) {
  Str format = EvaluateString(rt);
  std::vector<FormatArgKind> kinds = FormatArgumentKinds(format);
  std::vector<FormatArg> args;
  while (ReadByte(rt) != 11) {
    double number;
    Str text;
    bool isText = EvaluateExpression(rt, number, text);
    if (args.size() == kMaxFormatArguments)
      Fail("Too many arguments: function format takes at most %zu", kMaxFormatArguments);
    FormatArgKind kind = args.size() < kinds.size() ? kinds[args.size()]
                         : isText                   ? FormatArgKind::Text
                                                    : FormatArgKind::Float;
    switch (kind) {
      case FormatArgKind::Float: args.emplace_back(number); break;
      case FormatArgKind::Integer: args.emplace_back(In("format", [number] { return Trunc(number); })); break;
      case FormatArgKind::Text: args.emplace_back(text.str()); break;
    }
  }
  PushText(s, In("format", [&] { return FormatText(format, args); }));
}

}  // namespace

void RegisterStringBuiltins() {
  RegisterPlainBuiltins<kStrings>();
  gBuiltins[92] = FixedLength;
  gBuiltins[104] = Format;
}

}  // namespace basil
