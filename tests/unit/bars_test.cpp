// The arithmetic of the range controls: scroll-bar positions with the page
// inside the range and the scroll codes, gauge percentages, and the
// geometry both window layers share (scroll-bar parts, track-bar
// positions, tabs, the oval button's ellipse).
#include <gtest/gtest.h>

#include <climits>

#include "objects/bar_ranges.h"
#include "platform/bar_geometry.h"
#include "platform/ellipse_hit.h"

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
