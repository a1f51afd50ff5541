// Operand tokens: literals, variables, array elements, locals, parameters
// and records push their values onto the evaluation's stacks.
#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/records.h"
#include "eval/values.h"
#include "objects/registry.h"

namespace basil {

inline constexpr int kMaxLiteral = 2048;

// Token 2: kind byte, then the value in the kind's own encoding.
static void Literal(Runtime& rt, EvalStack& s) {
  switch (ReadByte(rt)) {
    case kString: {
      int16_t length = ReadI16(rt);
      if (length < 0 || length > kMaxLiteral)
        Fail("String literal of %d bytes is outside 0-2048", length);
      int32_t at = rt.pos;
      if (length > rt.size - at) Fail("String literal runs past the end of the program");
      rt.pos += length;
      s.PushStr(Str(reinterpret_cast<const char*>(rt.code + at), length));
      return;
    }
    case kByte: s.PushNum(ReadByte(rt)); return;
    case kShort: s.PushNum(ReadI16(rt)); return;
    case kLong:
    case kDword: s.PushNum(ReadI32(rt)); return;
    case kWord: s.PushNum(ReadRaw<uint16_t>(rt)); return;
    case kSingle: s.PushNum(ReadRaw<float>(rt)); return;
    case kDouble: s.PushNum(ReadRaw<double>(rt)); return;
    default: return;  // kinds 8 and up push nothing
  }
}

// Token 1: a global scalar of kind 0-9.
static void Variable(Runtime& rt, EvalStack& s) {
  int kind = ReadByte(rt);
  int index = ReadI16(rt);
  if (kind <= kVariant) PushGlobal(rt, s, kind, index);
}

// Token 42: a local scalar of the current call depth, kinds 0-8.
static void Local(Runtime& rt, EvalStack& s) {
  int kind = ReadByte(rt);
  int index = ReadI16(rt);
  if (kind <= kFixed) PushLocal(rt, s, kind, index);
}

// Token 3: an array element of kind 0-9.
static void Element(Runtime& rt, EvalStack& s) {
  int kind = ReadByte(rt);
  int number = ReadI16(rt);
  if (kind > kVariant) return;
  PushElement(rt, s, kind, ElementPosition(rt, kind, number));
}

// Token 12: a parameter of the running routine (frame depth - 1).
static void Parameter(Runtime& rt, EvalStack& s) {
  int kind = ReadByte(rt);
  int slot = ReadByte(rt);
  int64_t frame = rt.depth - 1;
  switch (kind) {
    case kString: s.PushStr(rt.StrSlot(frame, slot)); return;
    case kByte: s.PushNum(static_cast<uint8_t>(RoundInt32(rt.NumSlot(frame, slot)))); return;
    case kShort: s.PushNum(static_cast<int16_t>(RoundInt32(rt.NumSlot(frame, slot)))); return;
    case kLong: case kDword: s.PushNum(RoundInt32(rt.NumSlot(frame, slot))); return;
    case kWord: s.PushNum(static_cast<uint16_t>(RoundInt32(rt.NumSlot(frame, slot)))); return;
    case kSingle: case kDouble: s.PushNum(rt.NumSlot(frame, slot)); return;
    case kVariant: PushVariant(s, rt.VariantVar(rt.TypeId(frame, slot))); return;
    case 29: {  // a record: byte 37, then a field kind and number
      int record = rt.TypeId(frame, slot);
      if (ReadByte(rt) != 37) return;
      int fieldKind = ReadByte(rt);
      int field = ReadI16(rt);
      PushField(rt, s, record, fieldKind, field, -1);
      return;
    }
    default:
      if ((kind >= 13 && kind <= 20) || kind == 22) {  // an array: subscripts follow
        int element = kind - 13;
        PushElement(rt, s, element, ElementPosition(rt, element, rt.TypeId(frame, slot)));
        return;
      }
      // Any other kind names an object class; a member code follows.
      int32_t index = rt.TypeId(frame, slot);
      MemberQuery(rt, kind, index, ReadByte(rt), s);
  }
}

// Token 8: member query on an object; token 29: on an object-array element.
static void Member(Runtime& rt, EvalStack& s) {
  int code = ReadByte(rt);
  int32_t index = ReadI16(rt);
  MemberQuery(rt, code, index, ReadByte(rt), s);
}

static void ElementMember(Runtime& rt, EvalStack& s) {
  int code = ReadByte(rt);
  int number = ReadI16(rt);
  int32_t index = static_cast<int16_t>(ResolveObjectElement(rt, code, number));
  MemberQuery(rt, code, index, ReadByte(rt), s);
}

// Token 37: record index, the byte 1, field kind, field number.
static void RecordField(Runtime& rt, EvalStack& s) {
  int record = ReadI16(rt);
  if (ReadByte(rt) != 1) return;
  int fieldKind = ReadByte(rt);
  int field = ReadI16(rt);
  PushField(rt, s, record, fieldKind, field, -1);
}

// Token 38: record-array number, subscripts, field kind, field number.
static void ElementField(Runtime& rt, EvalStack& s) {
  int number = ReadI16(rt);
  int64_t flat;
  int32_t record = RecordElementForRead(rt, number, &flat);
  int fieldKind = ReadByte(rt);
  int field = ReadI16(rt);
  PushField(rt, s, record, fieldKind, field, flat);
}

// Token 39: size of a record (marker 37) or of a record-array element.
static void RecordSize(Runtime& rt, EvalStack& s) {
  int marker = ReadByte(rt);
  int id = ReadI16(rt);
  int64_t flat;
  int32_t record = marker == 37 ? id : RecordElementForRead(rt, id, &flat);
  s.PushNum(rt.Record(record).totalSize);
}

// Tokens 40 and 41: the memory address of a record's bytes.
static double AddressOf(RecordInstance& r) {
  return static_cast<double>(reinterpret_cast<uintptr_t>(r.bytes.data()));
}

static void RecordAddress(Runtime& rt, EvalStack& s) { s.PushNum(AddressOf(rt.Record(ReadI16(rt)))); }

static void ElementAddress(Runtime& rt, EvalStack& s) {
  int number = ReadI16(rt);
  int64_t flat;
  s.PushNum(AddressOf(rt.Record(RecordElementForRead(rt, number, &flat))));
}

void RegisterOperandTokens() {
  gTokens[1] = Variable;
  gTokens[2] = Literal;
  gTokens[3] = Element;
  gTokens[8] = Member;
  gTokens[12] = Parameter;
  gTokens[29] = ElementMember;
  gTokens[37] = RecordField;
  gTokens[38] = ElementField;
  gTokens[39] = RecordSize;
  gTokens[40] = RecordAddress;
  gTokens[41] = ElementAddress;
  gTokens[42] = Local;
}

}  // namespace basil
