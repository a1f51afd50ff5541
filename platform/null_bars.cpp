// Simulated input on the null layer's bars: a scroll bar's arrows, track
// and thumb report scroll codes, a track bar's slider jumps to the point
// pressed and follows the mouse, a tab control's tab is chosen by a press,
// and keys move scroll bars. Geometry is shared with the Qt layer
// (platform/bar_geometry.h), so a point means the same on both.
#include <vector>

#include "platform/bar_geometry.h"
#include "platform/null_layer.h"
#include "platform/null_raster.h"

namespace basil::nulll {
namespace {

bool Vertical(const Node& n) { return n.numbers[BASIL_PROP_ORIENTATION] != 0; }

ScrollGeometry Scroll(const Node& n) {
  const bool v = Vertical(n);
  return {v ? n.h : n.w, v ? n.w : n.h, static_cast<int32_t>(n.numbers[BASIL_PROP_MIN]),
          static_cast<int32_t>(n.numbers[BASIL_PROP_MAX]), static_cast<int32_t>(n.numbers[BASIL_PROP_PAGE_SIZE]),
          static_cast<int32_t>(n.numbers[BASIL_PROP_POSITION])};
}

// Reports a scroll code; the bar shows the position the engine answers.
void ScrollBy(BasilHandle h, int32_t code, int32_t thumb) {
  BasilEvent e{};
  e.key = code, e.x = thumb;
  e = Raise(h, BASIL_EV_SCROLL, e);
  if (Node* n = At(h)) n->numbers[BASIL_PROP_POSITION] = e.answer;
}

void MoveSlider(BasilHandle h, int32_t x, int32_t y) {
  Node* n = At(h);
  const bool v = Vertical(*n);
  const int32_t p = TrackPositionAt(v ? n->h : n->w, static_cast<int32_t>(n->numbers[BASIL_PROP_MIN]),
                                    static_cast<int32_t>(n->numbers[BASIL_PROP_MAX]), v ? y : x);
  if (p == static_cast<int32_t>(n->numbers[BASIL_PROP_POSITION])) return;
  n->numbers[BASIL_PROP_POSITION] = p;
  BasilEvent e{};
  e.key = p;
  Raise(h, BASIL_EV_POSITION, e);
}

std::vector<int32_t> TabExtents(const Node& n) {
  std::vector<int32_t> extents;
  for (const Item& tab : n.rows) {
    int32_t w = 0, hh = 0;
    null_raster::TextExtent(nullptr, {tab.text.data(), tab.text.size()}, &w, &hh);
    extents.push_back(TabExtent(static_cast<int32_t>(n.numbers[BASIL_PROP_TAB_WIDTH]), w));
  }
  return extents;
}

void ChooseTab(BasilHandle h, int32_t x, int32_t y) {
  Node* n = At(h);
  int32_t w = 0, th = 0;
  null_raster::TextExtent(nullptr, {"0", 1}, &w, &th);
  const int32_t row = TabRowHeight(static_cast<int32_t>(n->numbers[BASIL_PROP_TAB_HEIGHT]), th);
  const auto position = static_cast<int32_t>(n->numbers[BASIL_PROP_TAB_POSITION]);
  int64_t along = x, across = int64_t{y} - kTabStart;
  if (position == 1) across = int64_t{n->h} - kTabStart - 1 - y;
  if (position >= 2) along = y, across = position == 2 ? int64_t{x} - kTabStart : int64_t{n->w} - kTabStart - 1 - x;
  if (across < 0 || across >= row) return;
  const int32_t tab = TabAt(TabExtents(*n), static_cast<int32_t>(along));
  if (tab < 0 || tab == static_cast<int32_t>(n->numbers[BASIL_PROP_ITEM_INDEX])) return;
  n->numbers[BASIL_PROP_ITEM_INDEX] = tab;
  BasilEvent e{};
  e.key = tab;
  Raise(h, BASIL_EV_TAB_CHANGE, e);
}

}  // namespace

void BarPress(BasilHandle h, int32_t x, int32_t y) {
  Node* n = At(h);
  switch (n->kind) {
    case BASIL_KIND_SCROLL_BAR: {
      const int32_t code = Scroll(*n).CodeAt(Vertical(*n) ? y : x);
      n->pressed = code < 0 ? (Vertical(*n) ? y : x) - Scroll(*n).ThumbStart() : -1;  // on the thumb: 0 or more
      if (code >= 0) ScrollBy(h, code, 0);
      break;
    }
    case BASIL_KIND_TRACK_BAR:
      n->pressed = 0;
      MoveSlider(h, x, y);
      break;
    case BASIL_KIND_TAB_CONTROL: ChooseTab(h, x, y); break;
    default: break;
  }
}

void BarMove(BasilHandle h, int32_t x, int32_t y) {
  Node* n = At(h);
  if (n->pressed < 0 || !(L.held & BASIL_LEFT)) return;
  if (n->kind == BASIL_KIND_TRACK_BAR) MoveSlider(h, x, y);
  if (n->kind == BASIL_KIND_SCROLL_BAR) {
    const int32_t p = Scroll(*n).PositionAt(int64_t{Vertical(*n) ? y : x} - n->pressed);
    ScrollBy(h, 5, p);
  }
}

// The release ends the scroll: the thumb dragged reports where it was let
// go, then the end of the scroll.
void BarRelease(BasilHandle h, int32_t x, int32_t y) {
  Node* n = At(h);
  if (n->kind == BASIL_KIND_TRACK_BAR) n->pressed = -1;
  if (n->kind != BASIL_KIND_SCROLL_BAR) return;
  if (n->pressed >= 0) ScrollBy(h, 4, Scroll(*n).PositionAt(int64_t{Vertical(*n) ? y : x} - n->pressed));
  n->pressed = -1;
  if (!L.stop) ScrollBy(h, 8, 0);
}

// Arrows move a scroll bar by a line, Page Up and Down by a page, Home and
// End to its ends; each press ends its scroll.
void BarKey(BasilHandle h, int32_t key) {
  Node* n = At(h);
  if (n->kind != BASIL_KIND_SCROLL_BAR) return;
  int32_t code = -1;
  switch (key) {
    case 0x25: case 0x26: code = 0; break;
    case 0x27: case 0x28: code = 1; break;
    case 0x21: code = 2; break;
    case 0x22: code = 3; break;
    case 0x24: code = 6; break;
    case 0x23: code = 7; break;
    default: return;
  }
  ScrollBy(h, code, 0);
  if (!L.stop) ScrollBy(h, 8, 0);
}

}  // namespace basil::nulll
