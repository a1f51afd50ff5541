/*
 * Finds record fields by summing the sizes of the fields before them. It reads scalar and
 * fixed-length fields from a record's bytes, and reads array-field elements through the array
 * code. It also works out which record-array element an access selects, rounding for reads and
 * truncating for stores.
 */
#include "eval/records.h"

#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/values.h"

namespace basil {

int64_t FieldOffset(const RecordInstance& r, int field) {
  if (field < 0 || field >= static_cast<int>(r.fieldSizes.size()))
    Fail("Record field %d does not exist (the record has %zu)", field, r.fieldSizes.size());
  int64_t offset = 0;
  // With fields of sizes 4, 8 and 10, field 2 starts at 4 + 8 = 12.
  for (int i = 0; i < field; ++i) offset += r.fieldSizes[i];
  return offset;
}

// Where element (subscripts) of an array field lies, for record-array
// element `element` (-1: a record variable).
static int64_t ArrayFieldPosition(Runtime& rt, int record, int elementKind, int field, int64_t element) {
  RecordInstance& r = rt.Record(record);
  if (field < 0 || field >= static_cast<int>(r.fieldArrays.size())) Fail("Record field %d is not an array", field);
  int number = r.fieldArrays[field];
  // Each record-array element owns a slice of the field's array: element e
  // starts e strides in (the stride counts bytes for numeric kinds).
  int64_t stride = field < static_cast<int>(r.fieldStrides.size()) ? r.fieldStrides[field] : 0;
  // Element 0 and the record-variable marker -1 both start at the array's own position; element 3
  // with stride 16 starts 48 bytes in.
  int64_t offset = element > 0 ? element * stride : 0;
  return ElementPosition(rt, elementKind, number) + offset;
}

void PushField(Runtime& rt, EvalStack& s, int record, int fieldKind, int field, int64_t element) {
  // Kinds 14-21 become element kinds 1-8 by subtracting 13, so 15 becomes 2.
  if (fieldKind >= 14 && fieldKind <= 21) {
    int kind = fieldKind - 13;
    PushElement(rt, s, kind, ArrayFieldPosition(rt, record, kind, field, element));
    return;
  }
  // Any other kind outside 1-8 pushes nothing.
  if (fieldKind < 1 || fieldKind > 8) return;
  RecordInstance& r = rt.Record(record);
  int64_t offset = FieldOffset(r, field);
  if (fieldKind == kFixed) {
    int32_t length = r.fieldSizes[field];
    // Fails instead of reading past the record's bytes when the fixed field's span does not fit.
    if (!r.bytes.Holds(offset, length)) Fail("Record field %d lies outside the record", field);
    s.PushStr(Str(reinterpret_cast<const char*>(r.bytes.data() + offset), static_cast<size_t>(length)));
    return;
  }
  s.PushNum(LoadNumber(r.bytes, fieldKind, offset));
}

int32_t RecordElementForRead(Runtime& rt, int number, int64_t* flat) {
  const Descriptor d = rt.RecordArray(number);
  double f;
  double total = FloatElement(rt, d, &f);
  int32_t index = RoundInt32(total);
  *flat = index - d.d[0];
  return index;
}

int32_t RecordElementForStore(Runtime& rt, int number, int64_t* flat) {
  const Descriptor d = rt.RecordArray(number);
  double f;
  double total = FloatElement(rt, d, &f);
  *flat = TruncInt32(f);
  return TruncInt32(total);
}

}  // namespace basil
