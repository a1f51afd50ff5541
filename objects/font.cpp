/*
 * Converts font sizes between points and negative pixel heights at the font's pixelsPerInch, and
 * turns a font value into the layer's BasilFont. It also gives equal font values one shared
 * numeric handle, taken from a table private to this file that the code only appends to.
 * FontOfHandle maps such a handle back to its value.
 */
#include "objects/font.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/colours.h"

namespace basil {
namespace {

// MulDiv of the platform: the product divided, rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  const int64_t p = int64_t{a} * b;
  // The 64-bit product cannot overflow. Adding half the divisor with the product's sign, then
  // truncating, rounds half away from zero; for example, (12, 96, 72) gives (1152 + 36) / 72 = 16.
  const int64_t q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return static_cast<int32_t>(q);
}

// Handles step by 4 from this base: the first value gets it, and the second gets it plus 4.
constexpr int32_t kFirstFontHandle = 0x0A000010;

std::vector<FontValue>& Handles() {
  static std::vector<FontValue> handles;
  return handles;
}

}  // namespace

// For example, height -16 at 96 ppi gives -MulDiv(-16, 72, 96) = -((-1152 - 48) / 96) = 12 points.
int32_t FontValue::Size() const { return -MulDiv(height, 72, pixelsPerInch); }

void FontValue::SetSize(int32_t points) { height = -MulDiv(points, pixelsPerInch, 72); }

// The font keeps its own pixelsPerInch and keeps the other's point size. For example, 12 points
// copied from 96 to 120 ppi gives height -MulDiv(12, 120, 72) = -20.
void FontValue::AssignFrom(const FontValue& other) {
  const int32_t ppi = pixelsPerInch;
  *this = other;
  if (other.pixelsPerInch == ppi) return;
  pixelsPerInch = ppi;
  SetSize(other.Size());
}

BasilFont FontValue::ForLayer() const {
  BasilFont f{};
  // f starts zeroed, so the copied name always ends with a zero byte.
  const size_t n = std::min(name.size(), sizeof f.name - 1);
  std::memcpy(f.name, name.data(), n);
  // The layer takes a positive pixel height, so negative, point-derived heights are flipped.
  f.height = height < 0 ? -height : height;
  f.color = ResolveColour(color);
  f.style = style;
  f.charset = charset;
  f.pitch = pitch;
  return f;
}

int32_t FontHandle(const FontValue& font) {
  auto& handles = Handles();
  // A linear search by equality gives equal values the same handle.
  auto it = std::find(handles.begin(), handles.end(), font);
  if (it == handles.end()) it = handles.insert(handles.end(), font);
  return kFirstFontHandle + static_cast<int32_t>(it - handles.begin()) * 4;
}

const FontValue* FontOfHandle(int32_t handle) {
  const int64_t i = (int64_t{handle} - kFirstFontHandle);
  auto& handles = Handles();
  // Values below the base, values off the step of 4, or past the table's end give nullptr.
  if (i < 0 || i % 4 || i / 4 >= static_cast<int64_t>(handles.size())) return nullptr;
  return &handles[static_cast<size_t>(i / 4)];
}

}  // namespace basil
