/*
 * Moves runs of array elements, record array fields and resource bytes between the program's value
 * stores and a stream. WriteElements and ReadElements branch on the value kind: numeric kinds move
 * raw bytes straight from the kind's byte store after a bounds check, variable strings move their
 * current bytes one element after another, and fixed-length strings move at the width of the run's
 * first element. Record fields first resolve to such a run through FieldRunOf and then take the
 * same path. String reads stop at the first element the stream cannot fill.
 */
#include "objects/stream_transfers.h"

#include <algorithm>
#include <string>

#include "engine/convert.h"
#include "engine/resource.h"
#include "eval/arrays.h"
#include "eval/values.h"

namespace basil {
namespace {

// The bytes of `count` numeric elements at byte `position` of the store.
uint8_t* NumberRun(Runtime& rt, int kind, int64_t position, int64_t count) {
  ByteStore& store = rt.arrays[kind];
  const int64_t width = kKindWidth[kind];
  // The first test keeps count * width from overflowing for widths up to 8 before the store checks
  // the span.
  if (count > (INT64_MAX / 8) || !store.Holds(position, count * width))
    Fail("Array elements from byte %lld on (%lld of kind %s) lie outside their store", static_cast<long long>(position),
         static_cast<long long>(count), kKindNames[kind]);
  return store.data() + position;
}

// The declared length of a run of fixed-length strings: its first
// element's. The whole run must lie in the store.
size_t FixedWidth(Runtime& rt, int64_t position, int64_t count) {
  // Written as a subtraction so that position + count cannot overflow; e.g. 10 elements, position
  // 8, count 3 fails because 3 > 2.
  if (position < 0 || count > static_cast<int64_t>(rt.fixedArray.size()) - position)
    Fail("Fixed-length string elements %lld to %lld lie outside their store", static_cast<long long>(position),
         static_cast<long long>(position + count - 1));
  // Callers return on a count of 0 first, so the first element exists here; a negative declared
  // length counts as 0.
  return static_cast<size_t>(std::max(FixedElement(rt, position).declared, 0));
}

// A fixed-length string's text cut or padded with spaces to `width`.
std::string FixedBytes(const FixStr& f, size_t width) {
  std::string text = LoadFixed(f).str();
  text.resize(width, ' ');
  return text;
}

void CheckKind(int kind) {
  if (kind < kString || kind > kFixed) Fail("Elements of value kind %d cannot move through a stream", kind);
}

}  // namespace

void WriteElements(Runtime& rt, Stream& s, int kind, int64_t position, int64_t count) {
  CheckKind(kind);
  if (count <= 0) return;
  if (IsNumericKind(kind)) {
    s.Write(NumberRun(rt, kind, position, count), count * kKindWidth[kind]);
  } else if (kind == kString) {
    if (position < 0) Fail("String array position %lld is negative", static_cast<long long>(position));
    // Elements past the end of the string array are left out without an error.
    const int64_t end = std::min<int64_t>(position + count, static_cast<int64_t>(rt.stringArray.size()));
    for (int64_t i = position; i < end; ++i) WriteBytes(s, rt.stringArray[static_cast<size_t>(i)].view());
  } else {
    const size_t width = FixedWidth(rt, position, count);
    for (int64_t i = 0; i < count; ++i) WriteBytes(s, FixedBytes(FixedElement(rt, position + i), width));
  }
}

void ReadElements(Runtime& rt, Stream& s, int kind, int64_t position, int64_t count) {
  CheckKind(kind);
  if (count <= 0) return;
  if (IsNumericKind(kind)) {
    s.Read(NumberRun(rt, kind, position, count), count * kKindWidth[kind]);
  } else if (kind == kString) {
    if (position < 0) Fail("String array position %lld is negative", static_cast<long long>(position));
    const int64_t end = std::min<int64_t>(position + count, static_cast<int64_t>(rt.stringArray.size()));
    for (int64_t i = position; i < end; ++i) {
      Str& element = rt.stringArray[static_cast<size_t>(i)];
      // An element is read at its current length, so an empty one takes no bytes from the stream.
      if (element.empty()) continue;
      // Read into a copy: the element's characters may be shared.
      std::string bytes(element.view());
      const int64_t got = s.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
      if (got > 0) element = Str(bytes);
      // A short read ends the whole run; the rest of the elements keep their texts.
      if (got < static_cast<int64_t>(bytes.size())) return;
    }
  } else {
    const size_t width = FixedWidth(rt, position, count);
    std::string bytes;
    for (int64_t i = 0; i < count; ++i) {
      FixStr& element = FixedElement(rt, position + i);
      // The buffer starts as the element's own padded text, so on a short read the bytes not read
      // keep the old characters.
      bytes = FixedBytes(element, width);
      const int64_t got = s.Read(bytes.data(), static_cast<int64_t>(width));
      if (got > 0) StoreFixed(element, Str(bytes));
      if (got < static_cast<int64_t>(width)) return;
    }
  }
}

namespace {

struct FieldRun {
  int kind = 0;
  int64_t position = 0;
  int64_t count = 0;
};

// Where a record's array field lies: the field array's first element, for
// a record-array element moved on by its slice (the stride counts bytes
// for numbers, elements for fixed-length strings).
bool FieldRunOf(Runtime& rt, int fieldKind, int32_t record, int64_t element, int32_t field, FieldRun& run) {
  // Only field kinds 14 to 21 are array fields; any other kind makes the caller move nothing.
  if (fieldKind < 14 || fieldKind > 21) return false;
  RecordInstance& r = rt.Record(record);
  if (field < 0 || field >= static_cast<int32_t>(r.fieldArrays.size())) Fail("Record field %d is not an array", field);
  // Maps the field kind onto the element kind, e.g. 14 gives 1.
  run.kind = fieldKind - 13;
  const Descriptor& d = KindDescriptor(rt, run.kind, r.fieldArrays[field]);
  // A field with no stride recorded gets 0, so every record element then lands on the same run.
  const int64_t stride = field < static_cast<int32_t>(r.fieldStrides.size()) ? r.fieldStrides[field] : 0;
  // E.g. first element at 100, stride 24, record element 2: the run starts at 148. Element 0 or
  // below uses the first element unmoved.
  run.position = int64_t{d.d[0]} + (element > 0 ? element * stride : 0);
  run.count = d.d[6];
  return true;
}

}  // namespace

void WriteRecordField(Runtime& rt, Stream& s, int fieldKind, int32_t record, int64_t element, int32_t field) {
  FieldRun run;
  if (FieldRunOf(rt, fieldKind, record, element, field, run)) WriteElements(rt, s, run.kind, run.position, run.count);
}

void ReadRecordField(Runtime& rt, Stream& s, int fieldKind, int32_t record, int64_t element, int32_t field) {
  FieldRun run;
  if (FieldRunOf(rt, fieldKind, record, element, field, run)) ReadElements(rt, s, run.kind, run.position, run.count);
}

void WriteResource(Runtime& rt, Stream& s, int64_t position) { WriteBytes(s, ResourceAt(rt, position)); }

}  // namespace basil
