// Simulated input on the null layer's bars: a scroll bar's arrows, track
// and thumb report scroll codes, a track bar's slider jumps to the point
// pressed and follows the mouse, a tab control's tab is chosen by a press,
// and keys move scroll bars. Geometry is shared with the Qt layer
// (platform/bar_geometry.h), so a point means the same on both.
#include <algorithm>
#include <vector>

#include "platform/bar_geometry.h"
#include "platform/tab_layout.h"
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
  BasilFont font{};
  font.height = n.fontHeight;
  for (const Item& tab : n.rows) {
    int32_t w = 0, hh = 0;
    null_raster::TextExtent(&font, {tab.text.data(), tab.text.size()}, &w, &hh);
    extents.push_back(TabExtent(static_cast<int32_t>(n.numbers[BASIL_PROP_TAB_WIDTH]), w));
  }
  return extents;
}

TabOptions Tabs(const Node& n) {
  BasilFont font{};
  font.height = n.fontHeight;
  int32_t w = 0, th = 0;
  null_raster::TextExtent(&font, {"0", 1}, &w, &th);
  TabOptions o;
  o.width = n.w, o.height = n.h;
  o.side = static_cast<int32_t>(n.numbers[BASIL_PROP_TAB_POSITION]);
  o.row = TabRowHeight(static_cast<int32_t>(n.numbers[BASIL_PROP_TAB_HEIGHT]), th);
  o.current = static_cast<int32_t>(n.numbers[BASIL_PROP_ITEM_INDEX]);
  o.first = static_cast<int32_t>(n.numbers[BASIL_PROP_TOP_INDEX]);
  o.multiLine = n.numbers[BASIL_PROP_MULTI_LINE] != 0;
  o.scrollOpposite = n.numbers[BASIL_PROP_SCROLL_OPPOSITE] != 0;
  o.buttons = n.numbers[BASIL_PROP_BUTTON_STYLE] != 0;
  return o;
}

// The user makes a tab current: the layer shows it and reports it.
void ChooseTab(BasilHandle h, int32_t tab) {
  Node* n = At(h);
  if (tab < 0 || tab >= static_cast<int32_t>(n->rows.size()) ||
      tab == static_cast<int32_t>(n->numbers[BASIL_PROP_ITEM_INDEX]))
    return;
  n->numbers[BASIL_PROP_ITEM_INDEX] = tab;
  TabsChanged(*n);
  BasilEvent e{};
  e.key = tab;
  Raise(h, BASIL_EV_TAB_CHANGE, e);
}

// A press on a tab chooses it; on a scrolled row's arrows it shows the
// tab before or after the first one shown.
void PressTabs(BasilHandle h, int32_t x, int32_t y) {
  Node* n = At(h);
  const TabOptions o = Tabs(*n);
  const TabLayout l = LayOutTabs(o, TabExtents(*n));
  const int32_t hit = TabHit(l, o.side, x, y);
  if (hit == kTabBack || hit == kTabNext)
    n->numbers[BASIL_PROP_TOP_INDEX] = std::clamp(l.first + (hit == kTabBack ? -1 : 1), 0, l.lastFirst);
  else
    ChooseTab(h, hit);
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
    case BASIL_KIND_TAB_CONTROL: PressTabs(h, x, y); break;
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
  if (n->kind == BASIL_KIND_TAB_CONTROL) {
    // The arrows choose the tab before or after the current one.
    const auto current = static_cast<int32_t>(n->numbers[BASIL_PROP_ITEM_INDEX]);
    if (key == 0x25 || key == 0x26) ChooseTab(h, current - 1);
    if (key == 0x27 || key == 0x28) ChooseTab(h, current + 1);
    return;
  }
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

namespace basil::nulll {

void TabsChanged(Node& n) {
  const TabOptions o = Tabs(n);
  n.numbers[BASIL_PROP_TOP_INDEX] = TabFirstShowing(o, TabExtents(n), o.current);
}

}  // namespace basil::nulll
