// User-defined records: field offsets, reading fields onto the evaluation
// stacks, selecting record-array elements.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

struct EvalStack;

// Byte offset of field `field`: the sum of the sizes of the fields before it.
int64_t FieldOffset(const RecordInstance& r, int field);

// Pushes field `field` of kind `fieldKind` (1-8, or 14-21 for an element of
// an array field, whose subscripts follow in the image). `element` is the
// flat element number for a record-array element (array fields are offset
// by element x stride), -1 for a record variable.
void PushField(Runtime& rt, EvalStack& s, int record, int fieldKind, int field, int64_t element);

// Record-array element selection when reading: the floating-point total
// rounded half to even. Returns the record index; `flat` gets the element
// number within the array.
int32_t RecordElementForRead(Runtime& rt, int number, int64_t* flat);
// When storing: the total truncated (the element number likewise).
int32_t RecordElementForStore(Runtime& rt, int number, int64_t* flat);

}  // namespace basil
