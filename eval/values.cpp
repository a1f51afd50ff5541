/*
 * Pushes stored values onto an evaluation stack by kind: strings as text, fixed-length strings
 * through LoadFixed, variants through PushVariant, and other kinds as numbers loaded from byte
 * stores. PushElement reads arrays by position, and PushGlobal and PushLocal read scalars, the
 * latter from the current depth's stores.
 */
#include "eval/values.h"

#include <cstdio>

#include "engine/convert.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/numtext.h"

namespace basil {

void PushVariant(EvalStack& s, const VariantCell& cell) {
  if (cell.tag == VariantCell::kText) {
    // With a stack kind of 1 the text goes on unchanged; otherwise the lenient scan reads it as a
    // number, and text with no number characters gives 0.
    if (s.kind == 1) s.PushStr(cell.text);
    else s.PushNum(NumberFromText(cell.text));
    return;
  }
  // A number becomes text only when the kind is 1 and ns is positive: reals in the general form,
  // integers in decimal.
  if (s.kind == 1 && s.ns > 0) {
    if (cell.tag == VariantCell::kReal) {
      s.PushStr(Str(GeneralText(cell.real, kGeneralTextPrecision)));
    } else {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%d", cell.integer);
      s.PushStr(Str(digits));
    }
    return;
  }
  // In every other case an integer cell is widened to a double.
  s.PushNum(cell.tag == VariantCell::kReal ? cell.real : cell.integer);
}

FixStr& FixedElement(Runtime& rt, int64_t position) {
  // Negative positions fail too, so the cast to size_t below cannot wrap.
  if (position < 0 || position >= static_cast<int64_t>(rt.fixedArray.size()))
    Fail("Fixed-length string element %lld is outside its array store", static_cast<long long>(position));
  return *rt.fixedArray[static_cast<size_t>(position)];
}

VariantCell& VariantElement(Runtime& rt, int64_t position) {
  if (position < 0 || position >= static_cast<int64_t>(rt.variants.size()))
    Fail("Variant element %lld is outside the variant list", static_cast<long long>(position));
  return *rt.variants[static_cast<size_t>(position)];
}

void PushElement(Runtime& rt, EvalStack& s, int kind, int64_t position) {
  switch (kind) {
    case kString: s.PushStr(StringElement(rt, position)); return;
    case kFixed: s.PushStr(LoadFixed(FixedElement(rt, position))); return;
    case kVariant: PushVariant(s, VariantElement(rt, position)); return;
    default: s.PushNum(LoadNumber(rt.arrays[kind], kind, position)); return;
  }
}

[[noreturn]] static void Undeclared(int kind, int index, const char* where) {
  Fail("%s %s variable %d was never declared", where, kKindNames[kind], index);
}

void PushGlobal(Runtime& rt, EvalStack& s, int kind, int index) {
  switch (kind) {
    case kString: s.PushStr(rt.StringVar(index)); return;
    case kFixed: s.PushStr(LoadFixed(rt.FixedVar(index))); return;
    case kVariant: PushVariant(s, rt.VariantVar(index)); return;
    default: {
      const ByteStore& store = rt.scalars[kind];
      // Offsets are in bytes, so index 3 of a kind 8 bytes wide starts at 24. Holds must cover all
      // of its bytes, or the variable counts as never declared.
      int64_t offset = int64_t{index} * kKindWidth[kind];
      if (!store.Holds(offset, kKindWidth[kind])) Undeclared(kind, index, "Global");
      s.PushNum(LoadNumber(store, kind, offset));
    }
  }
}

void PushLocal(Runtime& rt, EvalStack& s, int kind, int index) {
  LocalStores& l = rt.Locals();
  switch (kind) {
    case kString:
      // Local strings and fixed strings are checked against the sizes of their vectors rather than
      // against a byte store.
      if (index < 0 || index >= static_cast<int>(l.strings.size())) Undeclared(kind, index, "Local");
      s.PushStr(l.strings[index]);
      return;
    case kFixed:
      if (index < 0 || index >= static_cast<int>(l.fixed.size())) Undeclared(kind, index, "Local");
      s.PushStr(LoadFixed(l.fixed[index]));
      return;
    default: {
      const ByteStore& store = l.numeric[kind];
      int64_t offset = int64_t{index} * kKindWidth[kind];
      if (!store.Holds(offset, kKindWidth[kind])) Undeclared(kind, index, "Local");
      s.PushNum(LoadNumber(store, kind, offset));
    }
  }
}

}  // namespace basil
