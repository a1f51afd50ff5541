// Records: declarations (scalar and array form), field assignment and
// whole-record copies.
#include <algorithm>

#include "engine/convert.h"
#include "engine/limits.h"
#include "engine/reader.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/records.h"
#include "eval/values.h"
#include "interp/assign.h"
#include "interp/declare.h"
#include "interp/dispatch.h"

namespace basil {
namespace {

const int kFieldBytes[8] = {0, 1, 2, 4, 2, 4, 4, 8};

// Reads a field list into `r`, resetting it. Array fields declare their
// global arrays with room for `elements` record elements (1 for a record
// variable) and record the per-element stride.
void BuildFields(Runtime& rt, RecordInstance& r, int32_t elements) {
  // The instance is reused when a record index is declared again, so every list and the byte image
  // are cleared first; without this a redeclaration would append its fields after the old ones.
  r.bytes.Truncate(0);
  r.fieldSizes.clear();
  r.fieldArrays.clear();
  r.fieldStrides.clear();
  for (;;) {
    int kind = ReadByte(rt);
    // A kind byte of 11 ends the field list; each other kind adds one entry to all three per-field
    // lists, keeping them the same length.
    if (kind == 11) break;
    int32_t size = 0, stride = 0;
    int16_t array = 0;
    if (kind >= kByte && kind <= kDouble) {
      size = kFieldBytes[kind];
      r.bytes.GrowTo(r.bytes.size() + size);
    } else if (kind == kFixed) {
      // A fixed-text field takes its length from an expression, clamped so a negative length gives
      // 0 bytes, and starts as that many spaces.
      size = std::max(FixedLength(EvaluateNumber(rt)), 0);
      std::vector<char> spaces(static_cast<size_t>(size), ' ');
      r.bytes.Append(spaces.data(), size);
    } else {  // an array field
      Bounds b = ReadBounds(rt);
      // Array-field element kinds arrive offset by 13, the same offset AssignField removes from
      // field kinds 14 to 21.
      int elementKind = ReadByte(rt) - 13;
      array = ReadI16(rt);
      int32_t length = elementKind == kFixed ? FixedLength(EvaluateNumber(rt)) : 0;
      int32_t count = b.Count();
      // Each record element needs its own run, so a 5-element field in a 10-element record array
      // reserves 50 elements. The total is checked against the per-array limit and the remaining
      // budget before being taken from it.
      int64_t room = int64_t{count} * std::max(elements, 1);
      if (room > gMaxElements) Fail("Record array field of %lld elements is too large", static_cast<long long>(room));
      if (room > gElementsLeft) Fail("Out of memory: arrays of too many elements");
      gElementsLeft -= room;
      int32_t first = 0;
      // An element kind outside 0 to kVariant still uses up budget but creates no array, leaving
      // the field's stored value and stride at 0.
      if (elementKind >= 0 && elementKind <= kVariant) {
        AppendArrayRun(rt, elementKind, array, b, static_cast<int32_t>(room), length);
        Descriptor& d = KindDescriptor(rt, elementKind, array);
        if (IsNumericKind(elementKind)) {
          // The field holds the address of the first element, so that the
          // record can be handed to library functions.
          first = static_cast<int32_t>(reinterpret_cast<uintptr_t>(rt.arrays[elementKind].data() + d.d[0]));
          // Numeric strides are in bytes: a field of 5 elements of a 4-byte kind gives 20 bytes
          // between consecutive record elements. Other kinds count elements instead.
          stride = count * kKindWidth[elementKind];
        } else {
          first = d.d[0];
          stride = count;
        }
      }
      // Every array field takes 4 bytes in the record image, holding the value in `first`.
      size = 4;
      r.bytes.Append(&first, 4);
    }
    r.fieldSizes.push_back(size);
    r.fieldArrays.push_back(array);
    r.fieldStrides.push_back(stride);
  }
  // The record's size is the sum of its field sizes, summed in 64 bits before narrowing.
  int64_t total = 0;
  for (int32_t s : r.fieldSizes) total += s;
  r.totalSize = static_cast<int32_t>(total);
}

void DeclareRecord(Runtime& rt) {
  ReadByte(rt);  // the keep byte is not used
  int form = ReadByte(rt);
  // Form 1 declares one record variable by index; any other form declares a record array.
  if (form == 1) {
    int index = ReadI16(rt);
    if (index < 0) Fail("Record index %d is negative", index);
    while (static_cast<int>(rt.records.size()) <= index) rt.records.push_back(rt.NewRecord());
    BuildFields(rt, *rt.records[index], 1);
    return;
  }
  Bounds b = ReadBounds(rt);
  int number = ReadI16(rt);
  if (number < 0 || number >= kMaxRefArrays) Fail("Record array number %d is outside 0-50", number);
  int32_t count = b.Count();
  while (rt.records.size() < 51) rt.records.push_back(rt.NewRecord());
  int64_t base = static_cast<int64_t>(rt.records.size());
  // The field layout is built once on a model record at index `base`; the descriptor is set from
  // `base` and the bounds.
  RecordInstance* model = rt.NewRecord();
  rt.records.push_back(model);
  BuildFields(rt, *model, count);
  // Each element starts as a copy of the model, so all elements share field array numbers and
  // strides and differ only by their element position.
  for (int32_t i = 0; i < count; ++i) rt.records.push_back(&(*rt.NewRecord() = *model));
  auto& slot = rt.recordArrays[number];
  if (!slot) slot = std::make_unique<Descriptor>();
  SetDescriptor(*slot, b, base);
}

// Opcode 37: byte 0 declares, byte 63 assigns a field.
bool RecordStatement(Runtime& rt) {
  int what = ReadByte(rt);
  // Any other byte leaves the statement doing nothing.
  if (what == 0) {
    DeclareRecord(rt);
  } else if (what == 63) {
    int record = ReadI16(rt);
    int fieldKind = ReadByte(rt);
    int field = ReadI16(rt);
    AssignField(rt, record, fieldKind, field, -1);
  }
  return true;
}

// Opcode 38 then byte 63: a field of a record-array element.
bool ElementFieldStatement(Runtime& rt) {
  if (ReadByte(rt) != 63) return true;
  int number = ReadI16(rt);
  int64_t flat;
  // Besides the record index, the element's flat position is returned, which AssignField uses to
  // pick this element's run in array fields.
  int32_t record = RecordElementForStore(rt, number, &flat);
  int fieldKind = ReadByte(rt);
  int field = ReadI16(rt);
  AssignField(rt, record, fieldKind, field, flat);
  return true;
}

// The source of a record copy: a record parameter, a record or an element.
RecordInstance& CopySource(Runtime& rt) {
  int marker = ReadByte(rt);
  // Marker 12 names a record parameter of the current invocation, 37 a record by index; anything
  // else is an element of a record array.
  if (marker == 12) return rt.Record(rt.TypeId(rt.depth - 1, ReadByte(rt)));
  int id = ReadI16(rt);
  if (marker == 37) return rt.Record(id);
  int64_t flat;
  return rt.Record(RecordElementForStore(rt, id, &flat));
}

// Copies as many bytes and field-array entries as the destination holds.
void CopyInto(RecordInstance& to, const RecordInstance& from) {
  // The size check runs before the self-copy test, so copying a record onto itself still fails
  // when the check fails.
  if (from.bytes.size() < to.bytes.size() || from.fieldArrays.size() < to.fieldArrays.size())
    Fail("Stream read error: the source record is shorter than the destination");
  if (&to == &from) return;
  if (to.bytes.size() > 0) std::memcpy(to.bytes.data(), from.bytes.data(), static_cast<size_t>(to.bytes.size()));
  // Only the leading field array numbers are copied; field sizes and strides of the destination
  // stay as they were.
  std::copy_n(from.fieldArrays.begin(), to.fieldArrays.size(), to.fieldArrays.begin());
}

bool CopyRecord(Runtime& rt) {
  ReadByte(rt);
  int destination = ReadI16(rt);
  RecordInstance& to = rt.Record(destination);
  CopyInto(to, CopySource(rt));
  return true;
}

bool CopyRecordToElement(Runtime& rt) {
  ReadByte(rt);
  int number = ReadI16(rt);
  int64_t flat;
  int32_t destination = RecordElementForStore(rt, number, &flat);
  RecordInstance& to = rt.Record(destination);
  CopyInto(to, CopySource(rt));
  return true;
}

}  // namespace

void AssignField(Runtime& rt, int record, int fieldKind, int field, int64_t element) {
  double v;
  Str s;
  if (fieldKind >= 14 && fieldKind <= 21) {
    RecordInstance& r = rt.Record(record);
    if (field < 0 || field >= static_cast<int>(r.fieldArrays.size())) Fail("Record field %d is not an array", field);
    int kind = fieldKind - 13;
    int number = r.fieldArrays[field];
    // Element 3 with a 20-byte stride adds 60 to the position; element 0 and the plain-record
    // value -1 use the first run.
    int64_t stride = element > 0 ? element * r.fieldStrides[field] : 0;
    if (kind != kFixed) {
      int64_t position = ElementPosition(rt, kind, number) + stride;
      bool isString = EvaluateExpression(rt, v, s);
      StoreElement(rt, kind, position, isString, v, s);
      return;
    }
    // A fixed-string element is padded to its declared length; any error
    // here abandons the statement silently.
    try {
      int64_t position = ElementPosition(rt, kind, number) + stride;
      EvaluateExpression(rt, v, s);
      FixStr& f = FixedElement(rt, position);
      // The text is cut, then padded to the declared length: with 5, "ab" becomes "ab   " and
      // "abcdefg" becomes "abcde".
      std::string text(s.view().substr(0, static_cast<size_t>(std::max(f.declared, 0))));
      text.resize(static_cast<size_t>(std::max(f.declared, 0)), ' ');
      f.text = Str(text);
    } catch (const RunError&) {
    }
    return;
  }
  // Field kinds outside 1 to 8 leave the statement without evaluating its value.
  if (fieldKind < 1 || fieldKind > 8) return;
  int64_t offset = FieldOffset(rt.Record(record), field);
  EvaluateExpression(rt, v, s);
  RecordInstance& r = rt.Record(record);  // the evaluation may have added records
  if (fieldKind == kFixed) {
    if (field >= static_cast<int>(r.fieldSizes.size())) Fail("Record field %d does not exist", field);
    int32_t n = r.fieldSizes[field];
    if (!r.bytes.Holds(offset, n)) Fail("Record field %d lies outside the record", field);
    // A zero-length fixed field receives nothing.
    if (n <= 0) return;
    size_t copy = std::min<size_t>(s.size(), static_cast<size_t>(n));
    std::memcpy(r.bytes.data() + offset, s.data(), copy);
    std::memset(r.bytes.data() + offset + copy, ' ', static_cast<size_t>(n) - copy);
    return;
  }
  // Numeric fields are written into the record image at their offset in their kind's format.
  StoreNumber(r.bytes, fieldKind, offset, v);
}

void RegisterRecordDeclarations() {
  gOpcodes[37] = RecordStatement;
  gOpcodes[38] = ElementFieldStatement;
  gOpcodes[40] = CopyRecord;
  gOpcodes[41] = CopyRecordToElement;
}

}  // namespace basil
