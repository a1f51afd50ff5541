#include "objects/splitter_sizes.h"

namespace basil {

int32_t SplitterMaxSize(int32_t parentExtent, int32_t minSize, std::span<const int32_t> alignedExtents,
                        int32_t controlExtent) {
  int64_t max = int64_t{parentExtent} - minSize;
  for (int32_t e : alignedExtents) max -= e;
  max += controlExtent;
  return static_cast<int32_t>(max);
}

int32_t SplitterNewSize(uint8_t align, int32_t controlExtent, int32_t travel, int32_t minSize, int32_t maxSize) {
  const bool far = align == 2 || align == 4;  // bottom, right
  const int64_t size = int64_t{controlExtent} + (far ? -int64_t{travel} : travel);
  int64_t fit = size < minSize ? minSize : size > maxSize ? maxSize : size;
  // With no room left at all the control shrinks to nothing, never below.
  return static_cast<int32_t>(fit < 0 ? 0 : fit);
}

}  // namespace basil
