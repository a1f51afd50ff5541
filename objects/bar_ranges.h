// The arithmetic of the range controls, apart from any window: scroll-bar
// positions (the class library's range includes the page), the scroll
// codes, and gauge percentages.
#pragma once
#include <cstdint>

namespace basil {

// Scroll codes, in the platform's order.
enum ScrollCode : int32_t {
  kScrollLineUp, kScrollLineDown, kScrollPageUp, kScrollPageDown, kScrollThumbPosition,
  kScrollThumbTrack, kScrollTop, kScrollBottom, kScrollEnd,
};

struct ScrollRange {
  int32_t min = 0, max = 100;
  int32_t page = 1;  // the page size field (0 and 1 both mean a page of one)
  int32_t small = 1, large = 1;

  // The page the thumb shows: within 1 and the whole range.
  int64_t Page() const;
  // The highest position the thumb reaches: the range includes the page.
  int32_t Top() const;
  // A position kept within Min and Top.
  int32_t Clamp(int64_t position) const;
  // Where a scroll code moves the thumb from `position`; `thumb` is the
  // position the user dragged it to (thumb codes).
  int32_t Scrolled(int32_t position, int32_t code, int32_t thumb) const;
};

// The share of the way from min to max that progress has come, in whole
// percent (0 for an empty range).
int32_t GaugePercent(int32_t min, int32_t max, int32_t progress);

}  // namespace basil
