/*
 * Defines the limit globals and the out-of-line conversions. Every integer kind passes through
 * TruncInt32 first, so values outside the signed 32-bit range fail even for byte or word stores.
 */
#include "engine/convert.h"

#include <cfloat>

#include "engine/limits.h"

namespace basil {

int64_t gMaxElements = int64_t{1} << 28;
int64_t gMaxObjects = int64_t{1} << 20;
int32_t gMaxFixedLength = 1 << 24;
// Unlimited by default.
int64_t gElementsLeft = INT64_MAX;

int32_t FixedLength(double length) {
  int32_t n = TruncInt32(length);
  // Negative lengths pass unchanged; StoreFixed treats a negative declared length as no limit.
  if (n > gMaxFixedLength) Fail("Fixed-length string of %d bytes is too long", n);
  return n;
}

void InvalidOperation() { Fail("Invalid floating point operation"); }

float ToSingle(double v) {
  float f = static_cast<float>(v);
  // 1e39 becomes infinite and fails, while an infinite input stays infinite.
  if (std::isinf(f) && std::isfinite(v)) Fail("Floating point overflow");
  return f;
}

double ConvertForKind(int kind, double v) {
  switch (kind) {
    // Integer kinds wrap after truncation: 300 gives 44 as a byte, and -1 gives 255 as a byte and
    // 65535 as a word.
    case kByte: return static_cast<uint8_t>(TruncInt32(v));
    case kShort: return static_cast<int16_t>(TruncInt32(v));
    case kLong: case kDword: return TruncInt32(v);
    case kWord: return static_cast<uint16_t>(TruncInt32(v));
    default: return v;
  }
}

void StoreFixed(FixStr& f, const Str& s) {
  if (f.declared >= 0 && s.size() > static_cast<size_t>(f.declared))
    f.text = Str(s.data(), static_cast<size_t>(f.declared));
  else
    f.text = s;
}

Str LoadFixed(const FixStr& f) {
  // For declared 5, "ab" loads as "ab" followed by three spaces.
  if (f.declared <= 0 || f.text.size() >= static_cast<size_t>(f.declared)) return f.text;
  Str padded = f.text;
  size_t n = padded.size();
  padded.Resize(static_cast<size_t>(f.declared));
  std::memset(padded.MutableData() + n, ' ', static_cast<size_t>(f.declared) - n);
  return padded;
}

void StoreVariant(VariantCell& cell, bool isString, double v, const Str& s) {
  if (isString) {
    cell.tag = VariantCell::kText;
    cell.text = s;
  } else if (v != std::trunc(v)) {
    cell.tag = VariantCell::kReal;
    cell.real = v;
    cell.text.Clear();
  } else {
    // The integer is assigned before the tag, so a failing conversion such as 3e9 leaves the
    // cell's tag unchanged.
    cell.integer = TruncInt32(v);
    cell.tag = VariantCell::kInteger;
    cell.text.Clear();
  }
}

}  // namespace basil
