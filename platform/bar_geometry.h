// Where the parts of the bars lie, shared by the window layers so that a
// point means the same part on both: a scroll bar's arrows, track and
// thumb; a track bar's channel; a tab control's row of tabs. Plain
// arithmetic on integers, no toolkit.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>

namespace basil {

// a * b / c (c > 0), rounded to nearest when `round`, without overflow:
// pixel counts times ranges can pass 2^63.
inline int64_t ScaleBy(int64_t a, int64_t b, int64_t c, bool round = false) {
  const __int128 p = static_cast<__int128>(a) * b + (round ? c / 2 : 0);
  return static_cast<int64_t>(p / c);
}

// A scroll bar of `length` pixels along its direction and `thickness`
// across: square arrow buttons at both ends, the thumb in the track
// between them, its length the page's share of the range (at least 8
// pixels). Positions run from min to top (max less the page, plus one).
struct ScrollGeometry {
  int32_t length, thickness;
  int32_t min, max, page, position;

  int32_t Arrow() const { return std::min(thickness, length / 2); }
  int32_t Track() const { return std::max(0, length - 2 * Arrow()); }
  int64_t Range() const { return std::max<int64_t>(1, int64_t{max} - min + 1); }
  int64_t PageOf() const { return std::clamp<int64_t>(page, 1, Range()); }
  int32_t Top() const { return static_cast<int32_t>(std::max<int64_t>(min, int64_t{max} - PageOf() + 1)); }
  int32_t ThumbLength() const {
    return static_cast<int32_t>(std::min<int64_t>(Track(), std::max<int64_t>(8, ScaleBy(Track(), PageOf(), Range()))));
  }
  int32_t ThumbStart() const {
    const int64_t span = int64_t{Top()} - min;
    const int64_t room = Track() - ThumbLength();
    const int64_t at = span > 0 ? ScaleBy(room, std::clamp<int64_t>(position, min, Top()) - min, span, true) : 0;
    return Arrow() + static_cast<int32_t>(at);
  }
  // The position whose thumb starts at `start` pixels.
  int32_t PositionAt(int64_t start) const {
    const int64_t room = Track() - ThumbLength();
    if (room <= 0) return min;
    const int64_t at = std::clamp<int64_t>(start - Arrow(), 0, room);
    return static_cast<int32_t>(min + ScaleBy(at, int64_t{Top()} - min, room, true));
  }
  // The scroll code of a press at `at` pixels along the bar (0 line up,
  // 1 line down, 2 page up, 3 page down), or -1 on the thumb.
  int32_t CodeAt(int32_t at) const {
    if (at < Arrow()) return 0;
    if (at >= length - Arrow()) return 1;
    if (at < ThumbStart()) return 2;
    if (at >= ThumbStart() + ThumbLength()) return 3;
    return -1;
  }
};

// A track bar's channel runs from `kTrackInset` pixels after its start to
// as many before its end; a press puts the slider at the nearest position.
inline constexpr int32_t kTrackInset = 8;
inline int32_t TrackPositionAt(int32_t length, int32_t min, int32_t max, int32_t at) {
  const int64_t span = std::max<int64_t>(1, length - 2 * kTrackInset);
  const int64_t off = std::clamp<int64_t>(int64_t{at} - kTrackInset, 0, span);
  return static_cast<int32_t>(min + ScaleBy(off, int64_t{max} - min, span, true));
}
inline int32_t TrackPixelOf(int32_t length, int32_t min, int32_t max, int32_t position) {
  const int64_t span = std::max<int64_t>(1, length - 2 * kTrackInset);
  const int64_t range = int64_t{max} - min;
  if (range <= 0) return kTrackInset;
  return kTrackInset + static_cast<int32_t>(ScaleBy(span, std::clamp<int64_t>(position, min, max) - min, range));
}

// A tab control's tabs: side by side from 2 pixels in, each the program's
// tab width or its text's width and 12 pixels of margin.
inline constexpr int32_t kTabMargin = 12, kTabStart = 2;
inline int32_t TabExtent(int32_t tabWidth, int32_t textWidth) { return tabWidth > 0 ? tabWidth : textWidth + kTabMargin; }
// The tab at `at` pixels along the row, -1 none; `extents` per tab.
inline int32_t TabAt(std::span<const int32_t> extents, int32_t at) {
  int64_t x = kTabStart;
  for (size_t i = 0; i < extents.size(); ++i) {
    if (at >= x && at < x + extents[i]) return static_cast<int32_t>(i);
    x += extents[i];
  }
  return -1;
}
// The row's thickness: the program's tab height or the text's height and 6.
inline int32_t TabRowHeight(int32_t tabHeight, int32_t textHeight) { return tabHeight > 0 ? tabHeight : textHeight + 6; }

}  // namespace basil
