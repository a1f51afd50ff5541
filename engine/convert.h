// Reading and storing values by kind: the read conversions of the stores and
// the conversion on store that every assignment applies.
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/bytestore.h"
#include "engine/runtime.h"

namespace basil {

// Truncation toward zero and rounding half to even into a signed 32-bit
// integer; outside that range (or NaN) they fail like the processor's
// conversion: "Invalid floating point operation".
[[noreturn]] void InvalidOperation();
inline int32_t TruncInt32(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) InvalidOperation();
  return static_cast<int32_t>(v);
}
inline int32_t RoundInt32(double v) {
  if (v >= -2147483648.0 && v <= 2147483647.0) {  // the usual case: already whole
    int32_t i = static_cast<int32_t>(v);
    if (i == v) return i;
  }
  double r = std::nearbyint(v);  // the default rounding mode: half to even
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) InvalidOperation();
  return static_cast<int32_t>(r);
}

// The number held at `offset` of a numeric store of kind 1-7.
inline double LoadNumber(const ByteStore& store, int kind, int64_t offset) {
  switch (kind) {
    case kByte: return store.Get<uint8_t>(offset);
    case kShort: return store.Get<int16_t>(offset);
    case kLong: case kDword: return store.Get<int32_t>(offset);
    case kWord: return store.Get<uint16_t>(offset);
    case kSingle: return store.Get<float>(offset);
    default: return store.Get<double>(offset);
  }
}

// A double converted as a store of `kind` converts it, kept as a double
// (what a parameter slot of that kind holds).
double ConvertForKind(int kind, double v);
// Rounds to single precision; a finite value beyond its range overflows.
float ToSingle(double v);

// Conversion on store into a numeric store of kind 1-7.
inline void StoreNumber(ByteStore& store, int kind, int64_t offset, double v) {
  switch (kind) {
    case kByte: store.Put<uint8_t>(offset, static_cast<uint8_t>(TruncInt32(v))); break;
    case kShort: store.Put<int16_t>(offset, static_cast<int16_t>(TruncInt32(v))); break;
    case kLong: case kDword: store.Put<int32_t>(offset, TruncInt32(v)); break;
    case kWord: store.Put<uint16_t>(offset, static_cast<uint16_t>(TruncInt32(v))); break;
    case kSingle: store.Put<float>(offset, ToSingle(v)); break;
    default: store.Put<double>(offset, v); break;
  }
}

// Fixed strings: stores keep the first declared-length characters without
// padding; reads pad with spaces up to the declared length.
void StoreFixed(FixStr& f, const Str& s);
Str LoadFixed(const FixStr& f);

// Variants: a string gives tag 6, a number with a fraction tag 3, any other
// number tag 0 with its truncation.
void StoreVariant(VariantCell& cell, bool isString, double v, const Str& s);

}  // namespace basil
