// Built-in functions that read the engine's own run-time state: command-line
// parameters, argument tables, parameter frames, result and temporary
// registers, resources, variant tags and the inline data items.
#include <cmath>

#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "eval/numtext.h"
#include "eval/values.h"
#include "objects/registry.h"

namespace basil {
namespace {

// 8: the number of command-line arguments (item 0 is the program's path).
void ParameterCount(Runtime& rt, EvalStack& s) { s.PushNum(static_cast<double>(rt.parameters.size()) - 1); }

// 9: item Trunc(n); any n that names no item gives "".
void ParameterText(Runtime& rt, EvalStack& s) {
  double n = std::trunc(EvaluateNumber(rt));
  if (n >= 0 && n < static_cast<double>(rt.parameters.size())) s.PushStr(rt.parameters[static_cast<size_t>(n)]);
  else s.PushStr(Str());
}

// 10, 11: the argument counts of the latest variable-argument call.
void NumericArgumentCount(Runtime& rt, EvalStack& s) { s.PushNum(rt.argNumCount); }
void StringArgumentCount(Runtime& rt, EvalStack& s) { s.PushNum(rt.argStrCount); }

// 12, 13: argument table entries; the index wraps to 0-255.
int ArgumentEntry(Runtime& rt) { return RoundInt32(EvaluateNumber(rt)) & 0xFF; }
void NumericArgument(Runtime& rt, EvalStack& s) { s.PushNum(rt.argNum[ArgumentEntry(rt)]); }
void StringArgument(Runtime& rt, EvalStack& s) { s.PushStr(rt.argStr[ArgumentEntry(rt)]); }

// 46, 47: parameter n of the frame one level deeper than the current call,
// the one the latest call made from here used (intact after its return).
void CalleeNumber(Runtime& rt, EvalStack& s) {
  int slot = RoundInt32(EvaluateNumber(rt));
  s.PushNum(rt.NumSlot(rt.depth, slot));
}
void CalleeString(Runtime& rt, EvalStack& s) {
  int slot = RoundInt32(EvaluateNumber(rt));
  s.PushStr(rt.StrSlot(rt.depth, slot));
}

// 112: one operand byte; non-zero reads the numeric result register.
void CurrentResult(Runtime& rt, EvalStack& s) {
  if (ReadByte(rt) != 0) s.PushNum(rt.resultNum);
  else s.PushStr(rt.resultStr);
}

// 51, 52: the temporary registers, typed by their one shared flag.
template <int Which> void Temporary(Runtime& rt, EvalStack& s) {
  if (rt.tempIsStr) s.PushStr(rt.tempStr[Which]);
  else s.PushNum(rt.tempNum[Which]);
}

// 90: the image position of resource n's length field; 0 when n names no
// resource.
void ResourcePosition(Runtime& rt, EvalStack& s) {
  double n = EvaluateNumber(rt);
  int32_t position = 0;
  if (n >= 0 && n < rt.resourceCount) {
    int32_t i = RoundInt32(n);
    if (i < rt.resourceCount) position = rt.resources[i];
  }
  s.PushNum(position);
}

void ResourceCount(Runtime& rt, EvalStack& s) { s.PushNum(rt.resourceCount); }

// 107: 0 integer, 1 real, 2 string. Marker 1: a variant variable; 3: a
// variant array element; 12: a by-reference parameter (kind 9 a variant,
// any other kind a variant array whose subscripts follow). Other markers
// name nothing and give 0.
void VariantType(Runtime& rt, EvalStack& s) {
  const VariantCell* cell = nullptr;
  switch (ReadByte(rt)) {
    case 1: cell = &rt.VariantVar(ReadI16(rt)); break;
    case 3: {
      int number = ReadI16(rt);
      cell = &VariantElement(rt, ResolveObjectElement(rt, kVariant, number));
      break;
    }
    case 12: {
      int kind = ReadByte(rt);
      int slot = ReadByte(rt);
      int id = rt.TypeId(rt.depth - 1, slot);
      cell = kind == kRefVariant ? &rt.VariantVar(id)
                                 : &VariantElement(rt, ResolveObjectElement(rt, kVariant, id));
      break;
    }
    default: break;
  }
  int type = 0;
  if (cell) type = cell->tag == VariantCell::kText ? 2 : cell->tag == VariantCell::kReal ? 1 : 0;
  s.PushNum(type);
}

void SetNumberOutput(EvalStack& s, double number) {
  if (s.outNum) *s.outNum = number;
}
void SetTextOutput(EvalStack& s, const Str& text) {
  if (s.outText) *s.outText = text;
}

// 69: the next inline data item, handed to the caller as both a number and
// a text (its evaluation's two outputs) with the kind flag saying which one
// the item is.
void NextDataItem(Runtime& rt, EvalStack& s) {
  int32_t resume = rt.pos;
  Seek(rt, rt.dataPointer);
  if (ReadByte(rt) == 2) {  // a text item: its number form when it is one
    int16_t length = ReadI16(rt);
    if (length < 0 || length > rt.size - rt.pos)
      Fail("Data item at image position %d is corrupt", rt.dataPointer);
    Str text(reinterpret_cast<const char*>(rt.code + rt.pos), static_cast<size_t>(length));
    rt.pos += length;
    s.PushStr(text);
    double number;
    if (TextToFloat(text, number)) {
      s.PushNum(number);
      SetNumberOutput(s, number);
    } else {
      s.kind = 1;
    }
    SetTextOutput(s, text);
  } else {  // a marker, then an expression
    double number;
    Str text;
    if (EvaluateExpression(rt, number, text)) {
      SetTextOutput(s, text);
      s.PushStr(text);
      if (TextToFloat(text, number)) {
        SetNumberOutput(s, number);
        s.PushNum(number);
      }
      s.kind = 1;
    } else {
      SetNumberOutput(s, number);
      s.PushNum(number);
      Str general(GeneralText(number, kGeneralTextPrecision));
      s.PushStr(general);
      SetTextOutput(s, general);
      s.kind = 0;
    }
  }
  rt.dataPointer = rt.pos;
  rt.pos = resume;
}

}  // namespace

void RegisterStateBuiltins() {
  gBuiltins[8] = ParameterCount;
  gBuiltins[9] = ParameterText;
  gBuiltins[10] = NumericArgumentCount;
  gBuiltins[11] = StringArgumentCount;
  gBuiltins[12] = NumericArgument;
  gBuiltins[13] = StringArgument;
  gBuiltins[46] = CalleeNumber;
  gBuiltins[47] = CalleeString;
  gBuiltins[51] = Temporary<0>;
  gBuiltins[52] = Temporary<1>;
  gBuiltins[69] = NextDataItem;
  gBuiltins[90] = ResourcePosition;
  gBuiltins[91] = ResourceCount;
  gBuiltins[107] = VariantType;
  gBuiltins[112] = CurrentResult;
}

}  // namespace basil
