// Declarations: scalars, arrays, objects, records; redeclaring arrays and
// filling them from value lists. Declarations run every time control
// reaches them and only ever grow the stores.
#include <algorithm>

#include "engine/convert.h"
#include "engine/limits.h"
#include "engine/lowmem.h"
#include "engine/reader.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/values.h"
#include "interp/assign.h"
#include "interp/declare.h"
#include "interp/dispatch.h"
#include "objects/registry.h"

namespace basil {
namespace {

// Codes that end a scalar declaration before its index (not classes, or
// platform objects that are never declared).
bool NoScalarObject(int code) {
  // These codes make DeclareScalar return right after the kind byte, so their declaration carries
  // no index. Codes from 30 up that are not listed here and not above kLastClass go on to read an
  // index and create objects.
  return (code >= 10 && code <= 29) || code == 67 || code == 73 || code == 77 || code == 78 ||
         code == 81 || code == 82 || code == 85 || (code >= 87 && code <= 99) || code == 103;
}

// Codes whose array declaration ends after the array number.
bool NoObjectArray(int code) {
  // Any object code in this list or in the ranges below ends DeclareArray after the array number,
  // with nothing created.
  static const int none[] = {36, 46, 52, 55, 65, 67, 68, 71, 72, 73, 77, 78, 81, 82, 85, 106};
  return (code >= 10 && code <= 29) || (code >= 87 && code <= 103) || (code >= 108 && code <= 112) ||
         std::find(std::begin(none), std::end(none), code) != std::end(none);
}

void CheckIndex(int index) {
  if (index < 0) Fail("Variable index %d is negative", index);
}

// Appends made entries until index is valid and leaves existing ones alone. A list of 3 with index
// 5 gains entries 3, 4 and 5.
template <class List, class Make> void ExtendTo(List& list, int index, Make make) {
  while (static_cast<int>(list.size()) <= index) list.push_back(make());
}

// A scalar is global at depth 0 or when kept; otherwise it lives in the running depth's locals.
// Only a global unkept declaration resets its value, so a local keeps whatever its depth last
// held. DeclareNumber in the statement cache repeats the numeric branch and has to match it.
void DeclareScalar(Runtime& rt, bool keep) {
  int kind = ReadByte(rt);
  if (kind >= 30 || NoScalarObject(kind)) {
    if (NoScalarObject(kind) || kind > kLastClass) return;
    CreateScalarObjects(rt, kind, ReadI16(rt));
    return;
  }
  int index = ReadI16(rt);
  CheckIndex(index);
  bool global = rt.depth < 1 || keep;
  if (IsNumericKind(kind)) {
    ByteStore& store = global ? rt.scalars[kind] : rt.Locals().numeric[kind];
    // Index 3 of a kind w bytes wide gives offset 3w, and the store grows to hold at least 4w
    // bytes.
    int64_t offset = int64_t{index} * kKindWidth[kind];
    store.GrowTo(offset + kKindWidth[kind]);
    if (global && !keep) std::memset(store.data() + offset, 0, kKindWidth[kind]);
  } else if (kind == kString) {
    auto& list = global ? rt.strings : rt.Locals().strings;
    ExtendTo(list, index, [] { return Str(); });
    if (global && !keep) list[index].Clear();
  } else if (kind == kFixed) {
    auto& list = global ? rt.fixedStrings : rt.Locals().fixed;
    ExtendTo(list, index, [] { return FixStr(); });
    // The length expression is read even when the existing string is kept, so the read position
    // always ends past it. A negative length gives an empty text.
    int32_t n = FixedLength(EvaluateNumber(rt));
    FixStr& f = list[index];
    // A kept global whose text is at least its declared length long is left untouched, contents
    // included.
    if (global && keep && f.text.size() >= static_cast<size_t>(std::max(f.declared, 0))) return;
    f.text = Str::Repeat(' ', std::max(n, 0));
    f.declared = n;
  } else if (kind == kVariant) {  // variants are always global
    ExtendTo(rt.variants, index, [&] { return rt.NewVariant(); });
    if (!keep) *rt.variants[index] = VariantCell();
  }
}

}  // namespace

// Fills descriptor fields from the bounds and sets the base.
void SetDescriptor(Descriptor& d, const Bounds& b, int64_t base) {
  // The bounds supply every field. Field 0 is then replaced by where the array's first element
  // sits in its kind's store: a byte offset for numeric kinds, an entry index for the others.
  d = b.d;
  d.d[0] = static_cast<int32_t>(base);
}

// Every declaration appends a fresh run at the end of its kind's store and points the descriptor
// at it. The previous run stays in the store.
void AppendArrayRun(Runtime& rt, int kind, int number, const Bounds& b, int32_t count, int32_t length) {
  switch (kind) {
    case kString: {
      Descriptor& d = rt.ArrayDescriptor(kind, number);
      SetDescriptor(d, b, static_cast<int64_t>(rt.stringArray.size()));
      rt.stringArray.resize(rt.stringArray.size() + count);
      return;
    }
    case kFixed: {
      Descriptor& d = rt.ArrayDescriptor(kind, number);
      SetDescriptor(d, b, static_cast<int64_t>(rt.fixedArray.size()));
      for (int32_t i = 0; i < count; ++i) rt.fixedArray.push_back(rt.NewFixed(length));
      return;
    }
    case kVariant: {
      if (number < 0 || number >= kMaxRefArrays) Fail("Variant array number %d is outside 0-50", number);
      if (!rt.variantArrays[number]) rt.variantArrays[number] = std::make_unique<Descriptor>();
      while (rt.variants.size() < 101) rt.variants.push_back(rt.NewVariant());
      // After the padding above, a variant array never starts below entry 101.
      SetDescriptor(*rt.variantArrays[number], b, static_cast<int64_t>(rt.variants.size()));
      for (int32_t i = 0; i <= count; ++i) rt.variants.push_back(rt.NewVariant());
      return;
    }
    default: {
      Descriptor& d = rt.ArrayDescriptor(kind, number);
      ByteStore& store = rt.arrays[kind];
      SetDescriptor(d, b, store.size());
      // A count of 10 at width w grows the store by 10w bytes, starting from base = the old size.
      store.GrowTo(store.size() + int64_t{count} * kKindWidth[kind]);
    }
  }
}

namespace {

void DeclareArray(Runtime& rt) {
  Bounds b = ReadBounds(rt);
  int kind = ReadByte(rt);
  int number = ReadI16(rt);
  // Fixed strings read their length expression here, after the array number.
  if (kind <= kVariant) {
    int32_t length = kind == kFixed ? FixedLength(EvaluateNumber(rt)) : 0;
    AppendArrayRun(rt, kind, number, b, b.Count(), length);
  } else if (kind >= 30 && kind <= kLastClass && !NoObjectArray(kind)) {
    DeclareObjectArray(rt, kind, number, b);
  }
}

// Sub-opcode 0: keep byte, form byte (1 scalar, 3 array).
bool Declare(Runtime& rt) {
  // A form other than 1 or 3 reads nothing more. Returning true lets the statement loop continue.
  bool keep = ReadByte(rt) != 0;
  int form = ReadByte(rt);
  if (form == 1) DeclareScalar(rt, keep);
  else if (form == 3) DeclareArray(rt);
  return true;
}

void RedeclareNumeric(Runtime& rt, int kind, int number, const Bounds& b, bool keep) {
  Descriptor& d = rt.ArrayDescriptor(kind, number);
  ByteStore& store = rt.arrays[kind];
  int64_t width = kKindWidth[kind];
  int64_t fresh = int64_t{b.Count()} * width;
  // The kept bytes are copied aside before the store grows, since GrowTo may move store.data() and
  // leave a pointer into the old region invalid.
  ByteStore& saved = rt.scratch;
  saved.Truncate(0);
  if (keep) {
    // Clamping keeps the copy inside the store. With old base 40, store size 100 and 32 fresh
    // bytes, the 32 bytes from offset 40 are saved; a base at or past the end saves none.
    int64_t from = std::clamp<int64_t>(d.d[0], 0, store.size());
    saved.Append(store.data() + from, std::min(store.size() - from, fresh));
  }
  int64_t base = store.size();
  store.GrowTo(base + fresh);
  SetDescriptor(d, b, base);
  if (keep && saved.size()) std::memcpy(store.data() + base, saved.data(), static_cast<size_t>(saved.size()));
}

void RedeclareStrings(Runtime& rt, int number, const Bounds& b, bool keep) {
  Descriptor& d = rt.ArrayDescriptor(kString, number);
  int64_t count = b.Count();
  int64_t base = static_cast<int64_t>(rt.stringArray.size());
  // Keeping copies every string from the old base to the store's end, then pads when fewer than
  // count were copied. The descriptor points at the copies.
  if (keep) {
    int64_t from = std::clamp<int64_t>(d.d[0], 0, base);
    int64_t kept = base - from;
    for (int64_t i = 0; i < kept; ++i) rt.stringArray.push_back(rt.stringArray[from + i]);
    if (kept < count) rt.stringArray.resize(rt.stringArray.size() + (count - kept + 1));
  } else {
    rt.stringArray.resize(rt.stringArray.size() + count);
  }
  SetDescriptor(d, b, base);
}

void RedeclareFixed(Runtime& rt, int number, const Bounds& b, bool keep, int32_t length) {
  Descriptor& d = rt.ArrayDescriptor(kFixed, number);
  int64_t count = b.Count();
  int64_t base = static_cast<int64_t>(rt.fixedArray.size());
  if (keep) {
    int64_t from = std::clamp<int64_t>(d.d[0], 0, base);
    int64_t kept = base - from;
    for (int64_t i = 0; i < kept; ++i) {
      // An old entry whose declared length matches is shared between the old and new runs as the
      // same pointer. Any other entry is replaced by a new blank one of the new length.
      FixStr* old = rt.fixedArray[from + i];
      rt.fixedArray.push_back(old->declared == length ? old : rt.NewFixed(length));
    }
    if (kept < count)
      for (int64_t i = 0; i < count - kept + 1; ++i) rt.fixedArray.push_back(rt.NewFixed(length));
  } else {
    for (int64_t i = 0; i < count; ++i) rt.fixedArray.push_back(rt.NewFixed(length));
  }
  SetDescriptor(d, b, base);
}

void RedeclareVariants(Runtime& rt, int number, const Bounds& b) {
  if (number < 0 || number >= kMaxRefArrays) Fail("Variant array number %d is outside 0-50", number);
  auto& slot = rt.variantArrays[number];
  if (!slot) slot = std::make_unique<Descriptor>();
  // Keep is not passed here. The new run always takes the old cells first, as pointers to the same
  // cells, then appends fresh ones. With 3 old cells and a count of 5, it pushes 3 old entries and
  // 3 fresh ones.
  int64_t oldBase = slot->d[0], oldTotal = std::max(slot->d[6], 0);
  int64_t count = b.Count();
  int64_t base = static_cast<int64_t>(rt.variants.size());
  auto old = [&](int64_t i) { return &VariantElement(rt, oldBase + i); };
  if (oldTotal >= count) {
    for (int64_t i = 0; i < count; ++i) rt.variants.push_back(old(i));
  } else {
    for (int64_t i = 0; i < oldTotal; ++i) rt.variants.push_back(old(i));
    for (int64_t i = 0; i < count - oldTotal + 1; ++i) rt.variants.push_back(rt.NewVariant());
  }
  SetDescriptor(*slot, b, base);
}

// Sub-opcode 56: ignored byte, bounds, keep byte (11 = do not keep), kind,
// array number, and for fixed strings a length.
bool Redeclare(Runtime& rt) {
  // The first byte is read and discarded.
  ReadByte(rt);
  Bounds b = ReadBounds(rt);
  bool keep = ReadByte(rt) != 11;
  int kind = ReadByte(rt);
  int number = ReadI16(rt);
  switch (kind) {
    case kString: RedeclareStrings(rt, number, b, keep); break;
    case kFixed: RedeclareFixed(rt, number, b, keep, FixedLength(EvaluateNumber(rt))); break;
    case kVariant: RedeclareVariants(rt, number, b); break;
    default:
      if (IsNumericKind(kind)) RedeclareNumeric(rt, kind, number, b, keep);
      else if (kind >= 30 && kind <= kLastClass) ResizeObjectArray(rt, kind, number, b);
  }
  return true;
}

// Sub-opcode 66: kind (0-7), array number, then (flag, value) pairs.
bool FillArray(Runtime& rt) {
  int kind = ReadByte(rt);
  int number = ReadI16(rt);
  if (kind > kDouble) return true;  // the list is not read
  // Values go to consecutive elements starting at the array's first. The loop stops only at flag
  // 11, not at the array's count.
  int64_t position = rt.ArrayDescriptor(kind, number).d[0];
  // Strings advance one entry per value; numbers advance one element width in bytes.
  int64_t step = kind == kString ? 1 : kKindWidth[kind];
  while (ReadByte(rt) != 11) {
    double v;
    Str s;
    EvaluateExpression(rt, v, s);
    StoreElement(rt, kind, position, false, v, s);
    position += step;
  }
  return true;
}

}  // namespace

// Installs the three handlers in the keyword table by sub-opcode; record declarations register
// their own.
void RegisterDeclarations() {
  gKeywords[0] = Declare;
  gKeywords[56] = Redeclare;
  gKeywords[66] = FillArray;
  RegisterRecordDeclarations();
}

}  // namespace basil
