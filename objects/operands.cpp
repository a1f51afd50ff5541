// Member operands: reading each kind of operand the member tables name.
#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/records.h"
#include "objects/object.h"
#include "objects/registry.h"

namespace basil {

// For kind 12, a slot byte selects the type slot of the running routine's frame. For any other
// kind, a 16-bit id follows; kind 29 resolves that id as an element of class cls, and any other
// kind uses the id as it stands.
int32_t ReadObjectIndex(Runtime& rt, int kind, int cls) {
  if (kind == 12) {  // a parameter of the running routine (the main code: frame 0)
    const int slot = ReadByte(rt);
    return rt.TypeId(rt.depth > 0 ? rt.depth - 1 : 0, slot);
  }
  const int16_t id = ReadI16(rt);
  if (kind == 29) return ResolveObjectElement(rt, cls, id);
  return id;
}

namespace {

// The array number a by-reference array parameter of the running routine
// carries in its type slot.
int32_t ParameterArray(Runtime& rt) {
  // Same frame rule as ReadObjectIndex: depth - 1, or frame 0 at the top level.
  const int slot = ReadByte(rt);
  return rt.TypeId(rt.depth > 0 ? rt.depth - 1 : 0, slot);
}

// Truncates, then keeps the low 8 bits: 257.9 gives 1, and -1 gives 255.
int32_t LowByte(double v) { return TruncInt32(v) & 0xFF; }

void ReadOne(MemberCall& call, Opd opd, Operand& out) {
  Runtime& rt = call.rt;
  switch (opd) {
    case Opd::kEnd: return;
    case Opd::kNum: out.num = TruncInt32(EvaluateNumber(rt)); return;
    case Opd::kRound: out.num = RoundInt32(EvaluateNumber(rt)); return;
    case Opd::kReal: out.num = EvaluateNumber(rt); return;
    // Only the low byte is tested, so 256 reads as false.
    case Opd::kBool: out.num = LowByte(EvaluateNumber(rt)) != 0; return;
    case Opd::kEnum: out.num = LowByte(EvaluateNumber(rt)); return;
    case Opd::kText: out.text = EvaluateString(rt); out.isText = true; return;
    case Opd::kValue: out.isText = EvaluateExpression(rt, out.num, out.text); return;
    case Opd::kDiscard: EvaluateExpression(rt, out.num, out.text); return;
    case Opd::kObject: {
      // kObject reads the kind byte before the class byte; kListed reads them in the opposite
      // order.
      const int kind = ReadByte(rt);
      out.ref.cls = ReadByte(rt);
      out.ref.index = ReadObjectIndex(rt, kind, out.ref.cls);
      return;
    }
    case Opd::kListed: {
      out.ref.cls = ReadByte(rt);
      const int kind = ReadByte(rt);
      out.ref.index = ReadObjectIndex(rt, kind, out.ref.cls);
      return;
    }
    case Opd::kListedList:
      // A class byte of 11 ends the list. These references go to call.refs, not to args.
      for (int cls = ReadByte(rt); cls != 11; cls = ReadByte(rt)) {
        const int kind = ReadByte(rt);
        call.refs.push_back(ObjRef{static_cast<uint8_t>(cls), ReadObjectIndex(rt, kind, cls)});
      }
      return;
    case Opd::kHandler: out.num = ReadI32(rt); return;
    case Opd::kResource:
    case Opd::kByte: out.num = ReadByte(rt); return;
    case Opd::kItems:
      // Each item comes after a byte that is not 11; an 11 ends the list. The items go to
      // call.items.
      while (ReadByte(rt) != 11) {
        Operand& item = call.items.emplace_back();
        item.isText = EvaluateExpression(rt, item.num, item.text);
      }
      return;
    case Opd::kSameClass: {
      const int kind = ReadByte(rt);
      // Only the kind byte is read; the class is the class of the calling object.
      out.ref.cls = call.self.cls;
      out.ref.index = ReadObjectIndex(rt, kind, out.ref.cls);
      return;
    }
    case Opd::kShapeSource:
      out.num = ReadByte(rt);
      // A byte of 18 means a resource number follows; any other byte means a text expression
      // follows.
      if (out.num == 18) out.ref.index = ReadByte(rt);  // a resource number
      else out.text = EvaluateString(rt), out.isText = true;
      return;
    case Opd::kArrayStart: {
      const int marker = ReadByte(rt);
      const int kind = ReadByte(rt);
      // Marker 3 means a 16-bit array number follows; any other marker means a by-reference
      // parameter array. Value kinds above kVariant fail.
      const int32_t number = marker == 3 ? ReadI16(rt) : ParameterArray(rt);
      if (kind > kVariant) Fail("An array of value kind %d has no elements to transfer", kind);
      out.ref.cls = static_cast<uint8_t>(kind);
      out.ref.index = number;
      out.num = static_cast<double>(ElementPosition(rt, kind, number));
      return;
    }
    case Opd::kRecordField: {
      const int marker = ReadByte(rt);
      const int32_t id = ReadI16(rt);
      int64_t element = -1;
      int32_t record = id;
      // Only marker 38 resolves an element, and element stays -1 otherwise. The class is set only
      // for markers 37 and 38, and is 0 for any other marker.
      if (marker == 38) record = RecordElementForStore(rt, id, &element);
      const int fieldKind = ReadByte(rt);
      out.extra = ReadI16(rt);
      out.ref.cls = marker == 37 || marker == 38 ? static_cast<uint8_t>(fieldKind) : 0;
      out.ref.index = record;
      out.num = static_cast<double>(element);
      return;
    }
    case Opd::kPutValue: {
      // A byte of 1 means a value follows, and it is appended to call.items after any items read
      // before it.
      out.num = ReadByte(rt) == 1;
      if (out.num != 0) {
        Operand& value = call.items.emplace_back();
        value.isText = EvaluateExpression(rt, value.num, value.text);
      }
      return;
    }
    // The kItem kinds skip the byte before each list item, then read the item as the matching
    // plain kind does.
    case Opd::kItemNum: ReadByte(rt); out.num = TruncInt32(EvaluateNumber(rt)); return;
    case Opd::kItemRound: ReadByte(rt); out.num = RoundInt32(EvaluateNumber(rt)); return;
    case Opd::kItemReal: ReadByte(rt); out.num = EvaluateNumber(rt); return;
    case Opd::kItemText: ReadByte(rt); out.text = EvaluateString(rt); out.isText = true; return;
    case Opd::kByteArray: {
      const int32_t id = ReadI16(rt);
      // An id of -1 means the array comes from a parameter slot.
      out.num = id == -1 ? ParameterArray(rt) : id;
      return;
    }
  }
}

}  // namespace

void ReadOperands(MemberCall& call, const Operands& ops) {
  // Reads operand i into args[i], stopping at the first kEnd or after kMaxOperands operands.
  for (int i = 0; i < kMaxOperands && ops[i] != Opd::kEnd; ++i) ReadOne(call, ops[i], call.args[i]);
}

}  // namespace basil
