// Where a tab control's tabs lie: one row along a side, or rows of tabs
// wrapped to the control's length, and the arrows that scroll a single row
// too long for it. Shared by the engine (the display area its aligned
// children fill) and both window layers (what is drawn and what a point
// hits), so all three agree. Plain arithmetic on integers, no toolkit.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/bar_geometry.h"

namespace basil {

struct TabBox {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool Contains(int32_t px, int32_t py) const {
    return w > 0 && h > 0 && px >= x && py >= y && int64_t{px} < int64_t{x} + w && int64_t{py} < int64_t{y} + h;
  }
};

struct TabOptions {
  int32_t width = 0, height = 0;  // the control's
  int32_t side = 0;               // 0 top, 1 bottom, 2 left, 3 right
  int32_t row = 0;                // a row's thickness
  int32_t current = -1;           // the current tab, -1 none
  int32_t first = 0;              // the first tab a scrolled single row shows
  bool multiLine = false, scrollOpposite = false, buttons = false;
};

struct TabLayout {
  std::vector<TabBox> tabs;  // w 0: scrolled out of a single row
  std::vector<bool> far;     // the tab lies on the side opposite the control's own
  int32_t nearRows = 1, farRows = 0;
  // How deep the rows reach in from the control's side and from the
  // opposite side (0 without rows there).
  int32_t nearDepth = 0, farDepth = 0;
  // A single row too long: the arrows at its end, the tabs cut off
  // before `stripEnd` pixels along, and the range of the first tab shown.
  bool scrolls = false;
  TabBox back, next;
  int32_t stripEnd = 0, first = 0, lastFirst = 0;
};

inline constexpr int32_t kMaxTabRow = 1 << 20;

// What a point hits besides a tab: nothing, or one of the arrows.
inline constexpr int32_t kTabNone = -1, kTabBack = -2, kTabNext = -3;

namespace tab_layout_detail {
inline int32_t Opposite(int32_t side) { return side ^ 1; }
// A tab `extent` pixels long at `along` pixels down the side, its row's
// outer edge `depth` pixels in from that side.
inline TabBox Place(int32_t side, int32_t along, int32_t extent, int32_t depth, int32_t row, int32_t w, int32_t h) {
  switch (side) {
    case 1: return {along, h - depth - row, extent, row};
    case 2: return {depth, along, row, extent};
    case 3: return {w - depth - row, along, row, extent};
    default: return {along, depth, extent, row};
  }
}
}  // namespace tab_layout_detail

// Tabs on the left or right always wrap into rows: a side has no room
// for a scrolled row's arrows.
inline bool TabsWrap(const TabOptions& o) { return o.multiLine || o.side >= 2; }

inline TabLayout LayOutTabs(const TabOptions& o, std::span<const int32_t> extents) {
  using namespace tab_layout_detail;
  TabLayout out;
  const size_t n = extents.size();
  out.tabs.resize(n);
  out.far.assign(n, false);
  const int32_t length = o.side >= 2 ? o.height : o.width;
  // Rows no thicker than 2^20 pixels and depths within 2^28, so that no
  // sum below passes 32 bits.
  const int32_t row = std::clamp(o.row, 1, kMaxTabRow);
  auto depthOf = [&](int64_t rows) { return static_cast<int32_t>(std::min<int64_t>(kTabStart + rows * row, 1 << 28)); };
  if (!TabsWrap(o)) {
    // One row from `first` on; the arrows take the row's end when the tabs
    // are longer than the control.
    int64_t total = kTabStart;
    for (int32_t e : extents) total += e;
    const int32_t arrow = row;
    out.scrolls = n > 0 && total > length;
    out.stripEnd = out.scrolls ? std::max(kTabStart, length - 2 * arrow) : length;
    if (out.scrolls) {
      int64_t tail = kTabStart;
      int32_t f = static_cast<int32_t>(n);
      while (f > 0 && tail + extents[static_cast<size_t>(f - 1)] <= out.stripEnd) tail += extents[static_cast<size_t>(--f)];
      out.lastFirst = std::min<int32_t>(f, static_cast<int32_t>(n) - 1);
      out.first = std::clamp(o.first, 0, out.lastFirst);
      out.back = Place(o.side, out.stripEnd, arrow, kTabStart, row, o.width, o.height);
      out.next = Place(o.side, out.stripEnd + arrow, arrow, kTabStart, row, o.width, o.height);
    }
    int64_t along = kTabStart;
    for (size_t i = static_cast<size_t>(out.first); i < n; ++i) {
      if (along < out.stripEnd || !out.scrolls)
        out.tabs[i] = Place(o.side, static_cast<int32_t>(std::min<int64_t>(along, INT32_MAX)), extents[i], kTabStart,
                            row, o.width, o.height);
      along += extents[i];
    }
    out.nearDepth = kTabStart + row;
    return out;
  }
  // Rows: each tab goes on the row so far unless it would pass the end.
  const int64_t room = std::max(1, length - 2 * kTabStart);
  std::vector<int32_t> rowOf(n), offset(n);
  std::vector<std::vector<size_t>> rows(1);
  int64_t used = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!rows.back().empty() && used + extents[i] > room) rows.emplace_back(), used = 0;
    rows.back().push_back(i);
    used += extents[i];
  }
  const auto count = static_cast<int32_t>(rows.size());
  // Tabs (not buttons) on more than one row stretch to fill each row.
  std::vector<int32_t> size(extents.begin(), extents.end());
  for (int32_t r = 0; r < count; ++r) {
    const std::vector<size_t>& tabs = rows[static_cast<size_t>(r)];
    int64_t along = kTabStart, sum = 0;
    for (size_t i : tabs) sum += extents[i];
    const int64_t spare = count > 1 && !o.buttons ? std::max<int64_t>(0, room - sum) : 0;
    const auto k = static_cast<int64_t>(tabs.size());
    for (int64_t j = 0; j < k; ++j) {
      const size_t i = tabs[static_cast<size_t>(j)];
      size[i] = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, extents[i] + spare / k + (j < spare % k ? 1 : 0)));
      rowOf[i] = r;
      offset[i] = static_cast<int32_t>(std::min<int64_t>(along, INT32_MAX));
      along += size[i];
    }
  }
  // Which slot each row takes, counted from the display area outwards.
  // Buttons keep their rows in order (the first row furthest out). Tabs
  // bring the current tab's row next to the area: the rows that were
  // between move out by one, or, scrolling opposite, go round to the far
  // side of the area in the same order.
  const int32_t current = o.current >= 0 && o.current < static_cast<int32_t>(n) ? rowOf[static_cast<size_t>(o.current)]
                                                                                : count - 1;
  const int32_t s = o.buttons ? count - 1 : current;
  const bool opposite = o.scrollOpposite && !o.buttons;
  out.nearRows = opposite ? s + 1 : count;
  out.farRows = count - out.nearRows;
  std::vector<int32_t> slot(static_cast<size_t>(count));
  std::vector<bool> farRow(static_cast<size_t>(count), false);
  for (int32_t r = 0; r < count; ++r) {
    if (opposite) {
      farRow[static_cast<size_t>(r)] = r > s;
      slot[static_cast<size_t>(r)] = r <= s ? s - r : r - s - 1;
    } else {
      slot[static_cast<size_t>(r)] = r == s ? 0 : (r > s ? count - r : count - 1 - r);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const auto r = static_cast<size_t>(rowOf[i]);
    const int32_t rowsThere = farRow[r] ? out.farRows : out.nearRows;
    const int32_t depth = depthOf(int64_t{rowsThere} - 1 - slot[r]);
    out.far[i] = farRow[r];
    out.tabs[i] = Place(farRow[r] ? Opposite(o.side) : o.side, offset[i], size[i], depth, row, o.width, o.height);
  }
  out.nearDepth = depthOf(out.nearRows);
  out.farDepth = out.farRows > 0 ? depthOf(out.farRows) : 0;
  return out;
}

// The tab at a point, or kTabBack / kTabNext on a scrolled row's arrows,
// or kTabNone.
inline int32_t TabHit(const TabLayout& l, int32_t side, int32_t x, int32_t y) {
  if (l.scrolls) {
    if (l.back.Contains(x, y)) return kTabBack;
    if (l.next.Contains(x, y)) return kTabNext;
    if ((side >= 2 ? y : x) >= l.stripEnd) return kTabNone;
  }
  for (size_t i = 0; i < l.tabs.size(); ++i)
    if (l.tabs[i].Contains(x, y)) return static_cast<int32_t>(i);
  return kTabNone;
}

// The first tab a scrolled single row shows once `tab` is brought into
// view (from `first`, moving no further than it must).
inline int32_t TabFirstShowing(const TabOptions& o, std::span<const int32_t> extents, int32_t tab) {
  TabLayout l = LayOutTabs(o, extents);
  if (!l.scrolls || tab < 0 || tab >= static_cast<int32_t>(extents.size())) return l.first;
  int32_t first = l.first;
  if (tab < first) return tab;
  auto end = [&](int32_t f) {
    int64_t along = kTabStart;
    for (int32_t i = f; i <= tab; ++i) along += extents[static_cast<size_t>(i)];
    return along;
  };
  while (first < tab && first < l.lastFirst && end(first) > l.stripEnd) ++first;
  return first;
}

}  // namespace basil
