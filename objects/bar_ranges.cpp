/*
 * Scroll-bar and gauge arithmetic in 64 bits, so no range or step overflows; every scroll result
 * ends in Clamp, which stops at Top, the last position that still shows a whole page.
 */
#include "objects/bar_ranges.h"

#include <algorithm>

namespace basil {

int64_t ScrollRange::Page() const {
  const int64_t range = static_cast<int64_t>(max) - min + 1;
  return std::clamp<int64_t>(page, 1, std::max<int64_t>(range, 1));
}

int32_t ScrollRange::Top() const {
  // With min 0, max 100 and page 10, Top is 100 − 10 + 1 = 91; when max is below min, Top is min.
  return static_cast<int32_t>(std::max<int64_t>(min, static_cast<int64_t>(max) - Page() + 1));
}

int32_t ScrollRange::Clamp(int64_t position) const {
  return static_cast<int32_t>(std::clamp<int64_t>(position, min, Top()));
}

int32_t ScrollRange::Scrolled(int32_t position, int32_t code, int32_t thumb) const {
  int64_t p = position;
  switch (code) {
    case kScrollLineUp: p -= small; break;
    case kScrollLineDown: p += small; break;
    case kScrollPageUp: p -= large; break;
    case kScrollPageDown: p += large; break;
    case kScrollThumbPosition:
    case kScrollThumbTrack: p = thumb; break;
    case kScrollTop: p = min; break;
    case kScrollBottom: p = max; break;
    default: break;
  }
  return Clamp(p);
}

int32_t GaugePercent(int32_t min, int32_t max, int32_t progress) {
  const int64_t range = static_cast<int64_t>(max) - min;
  if (range <= 0) return 0;
  const int64_t done = std::clamp<int64_t>(static_cast<int64_t>(progress) - min, 0, range);
  // With min 10, max 30 and progress 25, done is 15, and 15 × 100 / 20 gives 75.
  return static_cast<int32_t>(done * 100 / range);
}

}  // namespace basil
