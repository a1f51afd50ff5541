// Value kinds and the records that hold non-numeric values.
#pragma once
#include <cstdint>

#include "engine/str.h"

namespace basil {

// One byte names the type of a scalar, an array element or a by-value
// parameter. Codes 30-115 are object class codes.
enum Kind : uint8_t {
  kString = 0, kByte = 1, kShort = 2, kLong = 3, kWord = 4, kDword = 5,
  kSingle = 6, kDouble = 7, kFixed = 8, kVariant = 9,
};

// Reference kinds in parameter type slots.
enum RefKind : uint8_t {
  kRefVariant = 9, kRefArray = 13,  // 13 + element kind
  kRefRecord = 29, kFirstClass = 30, kLastClass = 115,
};

// Width of a numeric kind in its store; 0 for the others.
inline constexpr int kKindWidth[10] = {0, 1, 2, 4, 2, 4, 4, 8, 0, 0};
inline bool IsNumericKind(int kind) { return kind >= kByte && kind <= kDouble; }

extern const char* const kKindNames[10];

// A fixed-length string variable: its text and declared length. Reading
// pads with spaces up to the declared length; storing keeps the first
// declared-length characters and does not pad.
struct FixStr {
  Str text;
  int32_t declared = 1;
};

// A variant cell: tag 0 integer, 3 real, 6 string.
struct VariantCell {
  enum : uint8_t { kInteger = 0, kReal = 3, kText = 6 };
  uint8_t tag = kInteger;
  int32_t integer = 0;
  double real = 0;
  Str text;
};

// Array descriptor: d[0] base, d[1..5] negated lower bounds, d[6..10] the
// products of the extents of dimensions k..5 (d[6] is the element count).
struct Descriptor {
  int32_t d[11] = {};
};

}  // namespace basil
