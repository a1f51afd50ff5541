// The arithmetic of the range controls: scroll-bar positions with the page
// inside the range and the scroll codes, gauge percentages, and the
// geometry both window layers share (scroll-bar parts, track-bar
// positions, tabs, the oval button's ellipse).
#include <gtest/gtest.h>

#include <climits>

#include "objects/bar_ranges.h"
#include "platform/bar_geometry.h"
#include "platform/ellipse_hit.h"
#include "platform/tab_layout.h"

namespace basil {
namespace {

TEST(ScrollRange, ThePageIsInsideTheRange) {
  struct Case {
    int32_t min, max, page, top;
  } cases[] = {
      {0, 100, 1, 100}, {0, 100, 0, 100},  {0, 100, 10, 91},  {0, 100, 101, 0},
      {0, 100, 500, 0}, {-50, 50, 20, 31}, {5, 5, 10, 5},     {0, 100, -3, 100},
      {INT_MIN, INT_MAX, 1, INT_MAX},      {INT_MIN, INT_MAX, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    ScrollRange r;
    r.min = c.min, r.max = c.max, r.page = c.page;
    EXPECT_EQ(r.Top(), c.top) << c.min << ".." << c.max << " page " << c.page;
    EXPECT_EQ(r.Clamp(int64_t{c.max} + 5), c.top);
    EXPECT_EQ(r.Clamp(int64_t{c.min} - 5), c.min);
  }
}

TEST(ScrollRange, ScrollCodesMoveWithinTheRange) {
  ScrollRange r;
  r.min = 0, r.max = 100, r.page = 10, r.small = 3, r.large = 25;
  struct Case {
    int32_t from, code, thumb, to;
  } cases[] = {
      {50, kScrollLineUp, 0, 47},     {1, kScrollLineUp, 0, 0},        {50, kScrollLineDown, 0, 53},
      {90, kScrollLineDown, 0, 91},   {50, kScrollPageUp, 0, 25},      {10, kScrollPageUp, 0, 0},
      {50, kScrollPageDown, 0, 75},   {80, kScrollPageDown, 0, 91},    {50, kScrollThumbPosition, 12, 12},
      {50, kScrollThumbTrack, 99, 91}, {50, kScrollTop, 0, 0},         {50, kScrollBottom, 0, 91},
      {50, kScrollEnd, 0, 50},        {50, 42, 0, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Scrolled(c.from, c.code, c.thumb), c.to) << "code " << c.code;
  // Steps as large as the type allows do not overflow.
  r.min = INT_MIN, r.max = INT_MAX, r.page = 1, r.large = 32767;
  EXPECT_EQ(r.Scrolled(INT_MAX - 1, kScrollPageDown, 0), INT_MAX);
  EXPECT_EQ(r.Scrolled(INT_MIN + 1, kScrollPageUp, 0), INT_MIN);
}

TEST(Gauge, PercentDone) {
  struct Case {
    int32_t min, max, progress, percent;
  } cases[] = {
      {0, 100, 0, 0},   {0, 100, 37, 37},     {0, 100, 100, 100}, {0, 3, 1, 33},     {0, 3, 2, 66},
      {50, 150, 100, 50}, {-10, 10, 0, 50},   {5, 5, 5, 0},       {10, 0, 5, 0},      {0, 100, 200, 100},
      {0, 100, -5, 0},  {INT_MIN, INT_MAX, INT_MAX, 100},         {INT_MIN, INT_MAX, 0, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(GaugePercent(c.min, c.max, c.progress), c.percent) << c.min << " " << c.max << " " << c.progress;
}

TEST(ScrollGeometry, PartsOfTheBar) {
  // 200 x 17, range 0-100 with a page of 10: arrows of 17, a thumb of 16.
  ScrollGeometry g{200, 17, 0, 100, 10, 20};
  EXPECT_EQ(g.Arrow(), 17);
  EXPECT_EQ(g.ThumbLength(), 16);
  EXPECT_EQ(g.ThumbStart(), 50);
  EXPECT_EQ(g.CodeAt(5), 0);
  EXPECT_EQ(g.CodeAt(195), 1);
  EXPECT_EQ(g.CodeAt(30), 2);
  EXPECT_EQ(g.CodeAt(55), -1);
  EXPECT_EQ(g.CodeAt(100), 3);
  // Dragging the thumb: its start maps back to the position.
  for (int32_t p : {0, 20, 46, 91}) {
    g.position = p;
    EXPECT_EQ(g.PositionAt(g.ThumbStart()), p);
  }
  EXPECT_EQ(g.PositionAt(-100), 0);
  EXPECT_EQ(g.PositionAt(1000), 91);
  // A bar too short for its arrows, and an empty range, stay sane.
  ScrollGeometry tiny{10, 17, 0, 0, 1, 0};
  EXPECT_EQ(tiny.Arrow(), 5);
  EXPECT_EQ(tiny.Track(), 0);
  EXPECT_EQ(tiny.PositionAt(3), 0);
}

TEST(TrackGeometry, PressesGoToTheNearestPosition) {
  EXPECT_EQ(TrackPositionAt(216, 0, 100, 58), 25);
  EXPECT_EQ(TrackPositionAt(216, 0, 100, 0), 0);
  EXPECT_EQ(TrackPositionAt(216, 0, 100, 999), 100);
  EXPECT_EQ(TrackPositionAt(216, 0, 10, 18), 1);   // 10 px = 0.5 positions: rounds up
  EXPECT_EQ(TrackPositionAt(16, 0, 10, 8), 0);     // no channel at all
  EXPECT_EQ(TrackPixelOf(216, 0, 100, 50), 108);
  EXPECT_EQ(TrackPixelOf(216, 5, 5, 5), kTrackInset);
  EXPECT_EQ(TrackPositionAt(216, INT_MIN, INT_MAX, 108), 0);
}

TEST(TabGeometry, TabsSideBySide) {
  const int32_t extents[] = {60, 60, 30};
  EXPECT_EQ(TabAt(extents, 0), -1);
  EXPECT_EQ(TabAt(extents, 2), 0);
  EXPECT_EQ(TabAt(extents, 61), 0);
  EXPECT_EQ(TabAt(extents, 62), 1);
  EXPECT_EQ(TabAt(extents, 151), 2);
  EXPECT_EQ(TabAt(extents, 152), -1);
  EXPECT_EQ(TabExtent(0, 20), 32);
  EXPECT_EQ(TabExtent(45, 20), 45);
  EXPECT_EQ(TabRowHeight(0, 14), 20);
  EXPECT_EQ(TabRowHeight(30, 14), 30);
}

// Five tabs of 60 pixels in a control 200 x 150, rows 20 pixels thick.
TabOptions FiveTabs(int32_t side, int32_t current, bool multiLine, bool opposite, bool buttons) {
  TabOptions o;
  o.width = 200, o.height = 150, o.side = side, o.row = 20, o.current = current;
  o.multiLine = multiLine, o.scrollOpposite = opposite, o.buttons = buttons;
  return o;
}
constexpr int32_t kFive[] = {60, 60, 60, 60, 60};

TEST(TabLayout, RowsOfTabsAroundTheArea) {
  struct Case {
    const char* what;
    int32_t side, current;
    bool multiLine, opposite, buttons;
    int32_t nearRows, farRows;
    int32_t firstY, lastY;  // where tab 0 and tab 4 start across (x for the sides)
  };
  const Case cases[] = {
      {"one row (E past the arrows, not shown)", 0, 0, false, false, false, 1, 0, 2, 0},
      {"the current row next to the area", 0, 0, true, false, false, 2, 0, 22, 2},
      {"the last row current", 0, 4, true, false, false, 2, 0, 2, 22},
      {"buttons keep their rows", 0, 0, true, false, true, 2, 0, 2, 22},
      {"rows before go to the far side", 0, 0, true, true, false, 1, 1, 2, 128},
      {"no row before the current one", 0, 4, true, true, false, 2, 0, 2, 22},
      {"bottom rows mirrored", 1, 0, true, false, false, 2, 0, 108, 128},
      {"the left side wraps by itself", 2, 4, false, false, false, 3, 0, 2, 42},
      {"the right side", 3, 4, false, false, false, 3, 0, 178, 138},
  };
  for (const Case& c : cases) {
    const TabLayout l = LayOutTabs(FiveTabs(c.side, c.current, c.multiLine, c.opposite, c.buttons), kFive);
    EXPECT_EQ(l.nearRows, c.nearRows) << c.what;
    EXPECT_EQ(l.farRows, c.farRows) << c.what;
    EXPECT_EQ(c.side >= 2 ? l.tabs[0].x : l.tabs[0].y, c.firstY) << c.what;
    EXPECT_EQ(c.side >= 2 ? l.tabs[4].x : l.tabs[4].y, c.lastY) << c.what;
  }
  // Tabs on more than one row stretch to the row's length; buttons do not.
  const TabLayout tabs = LayOutTabs(FiveTabs(0, 0, true, false, false), kFive);
  EXPECT_EQ(tabs.tabs[0].w + tabs.tabs[1].w + tabs.tabs[2].w, 196);
  EXPECT_EQ(tabs.tabs[3].x + tabs.tabs[3].w, tabs.tabs[4].x);
  EXPECT_EQ(tabs.tabs[4].x + tabs.tabs[4].w, 198);
  EXPECT_EQ(LayOutTabs(FiveTabs(0, 0, true, false, true), kFive).tabs[4].w, 60);
  EXPECT_EQ(tabs.nearDepth, 42);
  EXPECT_EQ(TabHit(tabs, 0, 80, 30), 1);
  EXPECT_EQ(TabHit(tabs, 0, 80, 10), 3);
  EXPECT_EQ(TabHit(tabs, 0, 80, 45), kTabNone);
}

TEST(TabLayout, ASingleRowScrolls) {
  TabOptions o = FiveTabs(0, 0, false, false, false);
  TabLayout l = LayOutTabs(o, kFive);
  ASSERT_TRUE(l.scrolls);
  EXPECT_EQ(l.stripEnd, 160);
  EXPECT_EQ(l.lastFirst, 3);
  EXPECT_EQ(TabHit(l, 0, 165, 10), kTabBack);
  EXPECT_EQ(TabHit(l, 0, 185, 10), kTabNext);
  EXPECT_EQ(TabHit(l, 0, 150, 10), 2);  // the part of C before the arrows
  o.first = 2;
  l = LayOutTabs(o, kFive);
  EXPECT_EQ(l.tabs[1].w, 0);
  EXPECT_EQ(TabHit(l, 0, 10, 10), 2);
  o.first = 99;
  EXPECT_EQ(LayOutTabs(o, kFive).first, 3);
  // The current tab is brought into view, moving no further than it must.
  o.first = 0;
  EXPECT_EQ(TabFirstShowing(o, kFive, 4), 3);
  EXPECT_EQ(TabFirstShowing(o, kFive, 1), 0);
  o.first = 3;
  EXPECT_EQ(TabFirstShowing(o, kFive, 1), 1);
  // Tabs that fit need no arrows; nor does a control without tabs.
  o.width = 400;
  EXPECT_FALSE(LayOutTabs(o, kFive).scrolls);
  EXPECT_FALSE(LayOutTabs(o, std::span<const int32_t>()).scrolls);
}

TEST(Ellipse, InsideTheBoundsOnly) {
  EXPECT_TRUE(InsideEllipse(75, 40, 37, 20));
  EXPECT_TRUE(InsideEllipse(75, 40, 37, 3));
  EXPECT_TRUE(InsideEllipse(75, 40, 0, 20));
  EXPECT_FALSE(InsideEllipse(75, 40, 2, 2));
  EXPECT_FALSE(InsideEllipse(75, 40, 73, 37));
  EXPECT_FALSE(InsideEllipse(75, 40, 75, 20));
  EXPECT_FALSE(InsideEllipse(75, 40, -1, 20));
  EXPECT_FALSE(InsideEllipse(0, 40, 0, 0));
  EXPECT_TRUE(InsideEllipse(1, 1, 0, 0));
}

}  // namespace
}  // namespace basil
