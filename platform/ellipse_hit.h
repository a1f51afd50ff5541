// Hit testing of elliptic controls (oval buttons take the mouse only
// inside the ellipse their bounds enclose), shared by the window layers.
#pragma once
#include <cstdint>

namespace basil {

// Whether pixel (x, y) of a w x h box has its centre inside the ellipse
// the box bounds: ((2x+1-w)/w)^2 + ((2y+1-h)/h)^2 <= 1.
inline bool InsideEllipse(int32_t w, int32_t h, int32_t x, int32_t y) {
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x >= w || y >= h) return false;
  const double dx = (2.0 * x + 1 - w) / w, dy = (2.0 * y + 1 - h) / h;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace basil
