// A window's shape from a picture: the runs of pixels that differ from a
// transparent colour, row by row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace basil {

// Pixels are 0x00RRGGBB, rows top first; `transparent` a colour value
// (0x00BBGGRR). Returns rectangles as (left, top, right, bottom) with right
// and bottom exclusive, one per run.
std::vector<int32_t> ShapeRects(const uint32_t* pixels, int32_t width, int32_t height, int32_t transparent);

}  // namespace basil
