// Array element addressing: subscripts from the image to store positions.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

// Reads a subscript list (count byte, then that many expressions; 0 or 1
// means one) and returns the flat element number within the array, each
// subscript truncated: sum of (trunc(s_k) + offset_k) * stride_k.
int64_t FlatIndex(Runtime& rt, Descriptor d);

// The element's position: a byte offset into the kind's array store for
// kinds 1-7, an entry number for kinds 0, 8 and 9.
int64_t ElementPosition(Runtime& rt, int kind, int number);

// The descriptor of array `number` of value kind 0-9.
Descriptor& KindDescriptor(Runtime& rt, int kind, int number);

// The floating-point selection of variant, record and object arrays:
// base + sum of (s_k + offset_k) * stride_k over untruncated subscripts.
double FloatElement(Runtime& rt, const Descriptor& d, double* flatOut = nullptr);

// A bounds list of a declaration: the descriptor's offsets and products and
// the total element count (product of the extents, in double precision).
struct Bounds {
  Descriptor d;
  double total = 0;
  int32_t Count() const;  // the total truncated, checked against store limits
};
Bounds ReadBounds(Runtime& rt);

// The string array store entry `position`, grown with empty strings when
// it lies beyond the end (reads and stores of string elements do that).
Str& StringElement(Runtime& rt, int64_t position);

void RegisterArrayBuiltins();

}  // namespace basil
