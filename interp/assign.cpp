// Assignment statements: globals, locals, array elements, parameters, the
// result and temporary registers.
#include "interp/assign.h"

#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/values.h"
#include "interp/dispatch.h"
#include "objects/registry.h"

namespace basil {

// Global scalars are kept per kind in rt.scalars. Locals use the numeric stores of the current
// depth's frame.
static ByteStore& ScalarStore(Runtime& rt, bool global, int kind) {
  return global ? rt.scalars[kind] : rt.Locals().numeric[kind];
}

[[noreturn]] static void Undeclared(bool global, int kind, int index) {
  Fail("%s %s variable %d was never declared", global ? "Global" : "Local", kKindNames[kind], index);
}

void StoreScalarNumber(Runtime& rt, bool global, int kind, int index, double v) {
  ByteStore& store = ScalarStore(rt, global, kind);
  // The index is scaled by the kind's width. Index 3 of a kind 4 bytes wide covers bytes 12 to 15,
  // and if the store does not hold them the run fails as undeclared.
  int64_t offset = int64_t{index} * kKindWidth[kind];
  if (!store.Holds(offset, kKindWidth[kind])) Undeclared(global, kind, index);
  StoreNumber(store, kind, offset, v);
}

// String, fixed and variant elements have their own stores. Every other kind is written as a
// number into the byte store for that kind, at the given position.
void StoreElement(Runtime& rt, int kind, int64_t position, bool isString, double v, const Str& s) {
  switch (kind) {
    case kString: StringElement(rt, position) = s; return;
    case kFixed: StoreFixed(FixedElement(rt, position), s); return;
    case kVariant: StoreVariant(VariantElement(rt, position), isString, v, s); return;
    default: StoreNumber(rt.arrays[kind], kind, position, v); return;
  }
}

void StoreGlobal(Runtime& rt, int kind, int index, bool isString, double v, const Str& s) {
  switch (kind) {
    case kString: rt.StringVar(index) = s; return;
    case kFixed: StoreFixed(rt.FixedVar(index), s); return;
    case kVariant: StoreVariant(rt.VariantVar(index), isString, v, s); return;
    default: StoreScalarNumber(rt, true, kind, index, v); return;
  }
}

void StoreLocal(Runtime& rt, int kind, int index, double v, const Str& s) {
  LocalStores& l = rt.Locals();
  switch (kind) {
    case kString:
      // Local strings and fixed strings are checked against the frame's own vectors, not against a
      // byte store.
      if (index < 0 || index >= static_cast<int>(l.strings.size())) Undeclared(false, kind, index);
      l.strings[index] = s;
      return;
    case kFixed:
      if (index < 0 || index >= static_cast<int>(l.fixed.size())) Undeclared(false, kind, index);
      StoreFixed(l.fixed[index], s);
      return;
    default: StoreScalarNumber(rt, false, kind, index, v); return;
  }
}

namespace {

// Opcode 1: kind, index, value.
bool AssignGlobal(Runtime& rt) {
  int kind = ReadByte(rt);
  int index = ReadI16(rt);
  double v;
  Str s;
  bool isString = EvaluateExpression(rt, v, s);
  // For a kind above kVariant the value is still evaluated, so the read position moves past it,
  // but nothing is stored.
  if (kind <= kVariant) StoreGlobal(rt, kind, index, isString, v, s);
  return true;
}

// Opcode 42: kind, index, value into a local of the current depth.
bool AssignLocal(Runtime& rt) {
  int kind = ReadByte(rt);
  int index = ReadI16(rt);
  double v;
  Str s;
  EvaluateExpression(rt, v, s);
  // In the same way, a local of a kind above kFixed has its value read and then dropped.
  if (kind <= kFixed) StoreLocal(rt, kind, index, v, s);
  return true;
}

// Opcode 3: kind, array number, subscripts (evaluated first), value.
bool AssignElement(Runtime& rt) {
  int kind = ReadByte(rt);
  int number = ReadI16(rt);
  if (kind > kVariant) return true;
  // The subscripts come before the value in the image, so the position must be worked out first.
  int64_t position = ElementPosition(rt, kind, number);
  double v;
  Str s;
  bool isString = EvaluateExpression(rt, v, s);
  StoreElement(rt, kind, position, isString, v, s);
  return true;
}

// Opcode 12: parameter kind, slot, then what the kind needs.
bool AssignParameter(Runtime& rt) {
  int kind = ReadByte(rt);
  int slot = ReadByte(rt);
  // Parameters belong to the frame of the routine now running, which is depth - 1.
  int64_t frame = rt.depth - 1;
  double v;
  Str s;
  if (kind == kString) {
    EvaluateExpression(rt, v, s);
    rt.StrSlot(frame, slot) = s;
  } else if (IsNumericKind(kind)) {
    EvaluateExpression(rt, v, s);
    // The value is converted to the parameter's kind before it is stored, so the slot keeps the
    // value in the form that kind holds.
    rt.NumSlot(frame, slot) = ConvertForKind(kind, v);
  } else if (kind == kVariant) {
    // The slot holds the id of the caller's variant, so the store goes straight to that variable.
    int index = rt.TypeId(frame, slot);
    bool isString = EvaluateExpression(rt, v, s);
    StoreVariant(rt.VariantVar(index), isString, v, s);
  } else if (kind >= 13 && kind <= 22) {
    if (kind == 21) return true;  // fixed-string arrays read nothing further
    // Kinds 13 to 22 are arrays whose element kind is kind - 13. For example, kind 15 is an array
    // of kind 2, and the slot's id gives the array number.
    int element = kind - 13;
    int64_t position = ElementPosition(rt, element, rt.TypeId(frame, slot));
    bool isString = EvaluateExpression(rt, v, s);
    StoreElement(rt, element, position, isString, v, s);
  } else if (kind == 29) {
    int record = rt.TypeId(frame, slot);
    // Only bytes 37 and then 63 lead to a field store. Any other pair ends the statement without
    // storing anything.
    if (ReadByte(rt) != 37 || ReadByte(rt) != 63) return true;
    int fieldKind = ReadByte(rt);
    int field = ReadI16(rt);
    AssignField(rt, record, fieldKind, field, -1);
  } else {  // an object parameter: a member statement on it
    int32_t index = rt.TypeId(frame, slot);
    // Any other kind is an object parameter, and the next byte chooses the member statement.
    MemberStatement(rt, kind, index, ReadByte(rt));
  }
  return true;
}

// Opcode 14: the result registers of a user function.
bool SetResult(Runtime& rt) {
  double v;
  Str s;
  // The flag tells which register holds the latest result. The other register keeps its old value.
  rt.resultIsStr = EvaluateExpression(rt, v, s);
  if (rt.resultIsStr) rt.resultStr = s;
  else rt.resultNum = v;
  return true;
}

// Sub-opcodes 45 and 46: temporary registers A and B, one shared flag.
template <int Which> bool SetTemp(Runtime& rt) {
  double v;
  Str s;
  // Registers A and B share this one flag, so setting B replaces the flag that A last set.
  rt.tempIsStr = EvaluateExpression(rt, v, s);
  if (rt.tempIsStr) rt.tempStr[Which] = s;
  else rt.tempNum[Which] = v;
  return true;
}

}  // namespace

void RegisterAssignments() {
  gOpcodes[1] = AssignGlobal;
  gOpcodes[3] = AssignElement;
  gOpcodes[12] = AssignParameter;
  gOpcodes[14] = SetResult;
  gOpcodes[42] = AssignLocal;
  gKeywords[45] = SetTemp<0>;
  gKeywords[46] = SetTemp<1>;
}

}  // namespace basil
