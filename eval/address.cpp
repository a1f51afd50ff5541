// Built-in functions on raw memory: the address of a variable or array
// element, the text at an address and the comparison of two memory ranges.
// Addresses are below 2 GiB (engine/lowmem.h), so they fit the signed 32-bit
// integers programs keep them in; reads through them are checked.
#include "engine/convert.h"
#include "engine/rawmem.h"
#include "engine/reader.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/values.h"

namespace basil {
namespace {

double Address(const void* p) { return static_cast<double>(reinterpret_cast<uintptr_t>(p)); }

// A string's own characters (the string stops sharing them, so a write
// through the address changes this string alone); 0 for an empty string.
double CharactersOf(Str& s) { return s.empty() ? 0 : Address(s.MutableData()); }

// A fixed string is padded to its declared length first, which reads the
// same, so that the whole declared length lies behind its address.
double CharactersOf(FixStr& f) {
  if (f.declared > 0 && f.text.size() < static_cast<size_t>(f.declared)) f.text = LoadFixed(f);
  return CharactersOf(f.text);
}

double NumberAddress(ByteStore& store, int kind, int64_t offset, const char* what) {
  if (!store.Holds(offset, kKindWidth[kind]))
    Fail("Address of a %s %s outside its store", what, kKindNames[kind]);
  return Address(store.data() + offset);
}

double ScalarAddress(Runtime& rt, bool global, int id, int kind) {
  if (IsNumericKind(kind)) {
    ByteStore& store = global ? rt.scalars[kind] : rt.Locals().numeric[kind];
    return NumberAddress(store, kind, int64_t{id} * kKindWidth[kind], "variable");
  }
  if (kind == kString) {
    if (global) return CharactersOf(rt.StringVar(id));
    auto& strings = rt.Locals().strings;
    if (id < 0 || id >= static_cast<int>(strings.size())) Fail("Local string variable %d was never declared", id);
    return CharactersOf(strings[id]);
  }
  if (kind == kFixed) {
    if (global) return CharactersOf(rt.FixedVar(id));
    auto& fixed = rt.Locals().fixed;
    if (id < 0 || id >= static_cast<int>(fixed.size())) Fail("Local fixed-length string variable %d was never declared", id);
    return CharactersOf(fixed[id]);
  }
  return -1;
}

// Array elements: the subscripts are always read; kinds without an address
// (variants, anything above) give -1.
double ElementAddress(Runtime& rt, int number, int kind) {
  if (kind > kVariant) {
    FlatIndex(rt, Descriptor{});
    return -1;
  }
  int64_t position = ElementPosition(rt, kind, number);
  if (IsNumericKind(kind)) return NumberAddress(rt.arrays[kind], kind, position, "element of");
  if (kind == kString) return CharactersOf(StringElement(rt, position));
  if (kind == kFixed) return CharactersOf(FixedElement(rt, position));
  return -1;
}

// 93: marker (1 global scalar, 42 local scalar, anything else an array
// element), id, value kind, and for elements the subscripts.
void AddressOf(Runtime& rt, EvalStack& s) {
  int marker = ReadByte(rt);
  int id = ReadI16(rt);
  int kind = ReadByte(rt);
  if (marker == 1 || marker == 42) s.PushNum(ScalarAddress(rt, marker == 1, id, kind));
  else s.PushNum(ElementAddress(rt, id, kind));
}

// 94: the zero-terminated text at Round(address); "" for address 0.
void TextAt(Runtime& rt, EvalStack& s) {
  int32_t address = RoundInt32(EvaluateNumber(rt));
  s.PushStr(address == 0 ? Str() : TextAtAddress(ProgramAddress(address)));
}

// 111: -1 when the Trunc(length) bytes at the two addresses are equal.
void CompareMemory(Runtime& rt, EvalStack& s) {
  int32_t a = TruncInt32(EvaluateNumber(rt));
  int32_t b = TruncInt32(EvaluateNumber(rt));
  int32_t length = TruncInt32(EvaluateNumber(rt));
  bool equal = length <= 0 || EqualMemory(ProgramAddress(a), ProgramAddress(b), static_cast<size_t>(length));
  s.PushNum(equal ? -1 : 0);
}

}  // namespace

void RegisterAddressBuiltins() {
  gBuiltins[93] = AddressOf;
  gBuiltins[94] = TextAt;
  gBuiltins[111] = CompareMemory;
}

}  // namespace basil
