/*
 * Scans each row from left to right, skipping transparent pixels and emitting one rectangle one
 * pixel tall for each maximal run of other pixels; the top byte of each pixel is ignored.
 */
#include "objects/shape.h"

namespace basil {

std::vector<int32_t> ShapeRects(const uint32_t* pixels, int32_t width, int32_t height, int32_t transparent) {
  const uint32_t t = static_cast<uint32_t>(transparent);
  // The transparent colour in the pixels' channel order.
  const uint32_t key = (t & 0xFF) << 16 | (t & 0xFF00) | (t >> 16 & 0xFF);
  std::vector<int32_t> rects;
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width;) {
      if ((row[x] & 0xFFFFFF) == key) {
        ++x;
        continue;
      }
      const int32_t start = x;
      while (x < width && (row[x] & 0xFFFFFF) != key) ++x;
      rects.insert(rects.end(), {start, y, x, y + 1});
    }
  }
  return rects;
}

}  // namespace basil
