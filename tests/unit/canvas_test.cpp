// The canvas's pixel algorithms on plain buffers, and the null layer's
// shapes: the rules every window layer must give the same pixels for.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "objects/pixel_ops.h"
#include "objects/pixels.h"
#include "platform/null_raster.h"

namespace basil {
namespace {

// A small picture drawn as text: one character a pixel, '.' = 0.
struct Grid {
  int32_t w, h;
  std::vector<uint32_t> px;
  Grid(int32_t width, int32_t height, uint32_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}
  // The width comes from the first row, and px is filled row after row, so every row must have
  // that same length.
  Grid(std::initializer_list<const char*> rows) : w(int32_t(std::string(*rows.begin()).size())), h(int32_t(rows.size())) {
    for (const char* r : rows)
      for (const char* c = r; *c; ++c) px.push_back(*c == '.' ? 0 : uint32_t(*c));
  }
  PixelView View() { return PixelView{px.data(), w, h, w}; }
  BasilSurface Surface() { return BasilSurface{px.data(), w, h, w, 0, 0}; }
  // kPixelMask hides the top byte, so pixels that differ only there read and print alike.
  uint32_t At(int x, int y) const { return px[size_t(y) * w + x] & kPixelMask; }
  std::string Text() const {
    std::string s;
    for (int y = 0; y < h; ++y) {
      // A nonzero pixel prints as the character with its code, so expected pictures use the same
      // letters the test drew with.
      for (int x = 0; x < w; ++x) s += At(x, y) ? char(At(x, y)) : '.';
      s += '\n';
    }
    return s;
  }
};

// Builds the same newline-ended form that Grid::Text produces, so the two compare directly.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) s += std::string(r) + "\n";
  return s;
}

// Corners may arrive in any order; the result has the smaller x and y first. The INT32 extremes
// come back unchanged, so they pass through without overflow.
TEST(CanvasRects, NormalisedWhicheverCornersComeFirst) {
  const struct {
    int32_t x1, y1, x2, y2;
    Rect want;
  } cases[] = {
      {10, 20, 50, 40, {10, 20, 50, 40}},
      {50, 40, 10, 20, {10, 20, 50, 40}},
      {50, 20, 10, 40, {10, 20, 50, 40}},
      {-5, 7, -9, 3, {-9, 3, -5, 7}},
      {INT32_MIN, 0, INT32_MAX, 0, {INT32_MIN, 0, INT32_MAX, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Normalised(c.x1, c.y1, c.x2, c.y2), c.want);
}

// Clipping uses [0,w) by [0,h), with right and bottom exclusive. A rectangle wholly to the right
// keeps left 20 and has its right brought down to 20, which leaves zero width.
TEST(CanvasRects, ClippedToThePicture) {
  EXPECT_EQ(Clipped({-100, -100, 100, 100}, 10, 5), (Rect{0, 0, 10, 5}));
  EXPECT_EQ(Clipped({20, 1, 30, 2}, 10, 5), (Rect{20, 1, 20, 2}));  // beyond the right: empty
  EXPECT_EQ(Clipped({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 3, 3), (Rect{0, 0, 3, 3}));
}

// The fill starts at (1,1) and replaces surface colour 0 with 'o', stepping only left, right, up
// and down. That is why the enclosed centre cell and the diagonal gap at the corner stay
// untouched.
TEST(FloodFill, StopsAtTheFrameAndOnlyCrossesEdges) {
  Grid g{
      "#######",
      "#.....#",
      "#.###.#",
      "#.#.#.#",
      "#.###.#",
      "######.",
      "......#",
  };
  FloodFill(g.View(), 1, 1, 0, 'o');
  // The frame's inside fills; the cell walled in by the inner box and the
  // area beyond the corner (reached only diagonally) do not.
  EXPECT_EQ(g.Text(), Rows({
                          "#######",
                          "#ooooo#",
                          "#o###o#",
                          "#o#.#o#",
                          "#o###o#",
                          "######.",
                          "......#",
                      }));
}

// Each case leaves the grid unchanged. The start can lie off the picture, even at the INT32
// extremes. The start pixel can differ from the surface colour. The fill colour can equal the
// surface colour, which would otherwise refill the same pixels without end.
TEST(FloodFill, DoesNothingWhereItCannotStart) {
  const struct {
    int32_t x, y;
    uint32_t surface, fill;
  } cases[] = {
      {-1, 0, 0, 'o'},             // left of the picture
      {0, 5, 0, 'o'},              // below it
      {INT32_MAX, INT32_MIN, 0, 'o'},
      {0, 0, 'x', 'o'},            // the start is not of the surface colour
      {0, 0, 0, 0},                // the fill colour is the surface colour
  };
  for (const auto& c : cases) {
    Grid g(4, 4);
    FloodFill(g.View(), c.x, c.y, c.surface, c.fill);
    EXPECT_EQ(g.Text(), Rows({"....", "....", "....", "...."}));
  }
}

// A million pixels of one colour are filled from the centre, and every one of them must change.
TEST(FloodFill, FillsALargeAreaWholly) {
  Grid g(1000, 1000, 7);
  FloodFill(g.View(), 500, 500, 7, 9);
  for (uint32_t p : g.px) ASSERT_EQ(p & kPixelMask, 9u);
}

// The three pixels differ only in their top byte, yet all count as colour 5 and all become 6.
TEST(FloodFill, IgnoresTheTopByteOfPixels) {
  Grid g(3, 1);
  g.px = {0xFF000005, 0x00000005, 0x7F000005};
  FloodFill(g.View(), 1, 0, 5, 6);
  EXPECT_EQ(g.Text(), Rows({"\x06\x06\x06"}));
}

// P, S and D have the bytes F0, CC and AA, the three truth-table columns. For any function f,
// f(F0,CC,AA) therefore equals the op byte itself: 0xCC yields S, and 0x66 yields CC^AA = 0x66.
// Results that negate are masked with kPixelMask because ~ also sets the top byte.
TEST(RasterOperations, TruthTablesOfTheCopyModes) {
  const uint32_t P = 0xF0F0F0, S = 0xCCCCCC, D = 0xAAAAAA;
  const struct {
    uint8_t op;
    uint32_t want;
  } cases[] = {
      {0xCC, S},                          // source copy
      {0x66, S ^ D},                      // source invert
      {0x88, S & D},                      // source and
      {0xEE, S | D},                      // source paint
      {0x44, S & ~D & kPixelMask},        // source erase
      {0x33, ~S & kPixelMask},            // not source copy
      {0x11, ~(S | D) & kPixelMask},      // not source erase
      {0xC0, P & S},                      // merge copy
      {0xBB, (~S | D) & kPixelMask},      // merge paint
      {0xF0, P},                          // pattern copy
      {0xFB, (P | ~S | D) & kPixelMask},  // pattern paint
      {0x5A, P ^ D},                      // pattern invert
      {0x55, ~D & kPixelMask},            // destination invert
      {0x00, 0},                          // blackness
      {0xFF, kPixelMask},                 // whiteness
  };
  for (const auto& c : cases) EXPECT_EQ(Rop3(c.op, P, S, D), c.want) << std::hex << int(c.op);
}

// Rectangles are {left, top, right, bottom} with right and bottom exclusive. A reversed x or y
// range in the destination mirrors the copy. A transparent value of -1 copies every pixel, while
// 'a' leaves the a's out. A source reaching past the picture copies only the pixel inside it, and
// a zero-width source copies nothing. For the huge destination, the visible 4x4 lies just past the
// stretched image's midpoint, so every pixel takes the source's lower-right 'd'.
TEST(StretchCopy, ClipsScalesMirrorsAndLeavesOutTransparentPixels) {
  Grid src{"ab", "cd"};
  const struct {
    Rect to, from;
    int64_t transparent;
    std::string want;
  } cases[] = {
      {{1, 1, 3, 3}, {0, 0, 2, 2}, -1, Rows({"....", ".ab.", ".cd.", "...."})},
      {{-1, -1, 1, 1}, {0, 0, 2, 2}, -1, Rows({"d...", "....", "....", "...."})},
      {{0, 0, 4, 4}, {0, 0, 2, 2}, -1, Rows({"aabb", "aabb", "ccdd", "ccdd"})},
      {{2, 0, 0, 2}, {0, 0, 2, 2}, -1, Rows({"ba..", "dc..", "....", "...."})},
      {{0, 2, 2, 0}, {0, 0, 2, 2}, -1, Rows({"cd..", "ab..", "....", "...."})},
      {{0, 0, 2, 2}, {0, 0, 2, 2}, 'a', Rows({".b..", "cd..", "....", "...."})},
      {{0, 0, 2, 2}, {1, 1, 3, 3}, -1, Rows({"d...", "....", "....", "...."})},
      {{0, 0, 4, 4}, {0, 0, 0, 2}, -1, Rows({"....", "....", "....", "...."})},
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 2, 2}, -1, Rows({"dddd", "dddd", "dddd", "dddd"})},
  };
  for (const auto& c : cases) {
    Grid dst(4, 4);
    StretchCopy(dst.View(), c.to, src.View(), c.from, CopyStyle{0x00CC0020, 0, c.transparent});
    EXPECT_EQ(dst.Text(), c.want);
  }
}

// Source invert gives S XOR D: 0x0F0F0F ^ 0x00FF00 = 0x0FF00F.
TEST(StretchCopy, CombinesWithTheCopyMode) {
  Grid src(1, 1, 0x0F0F0F), dst(1, 1, 0x00FF00);
  StretchCopy(dst.View(), {0, 0, 1, 1}, src.View(), {0, 0, 1, 1}, CopyStyle{0x00660046, 0, -1});
  EXPECT_EQ(dst.At(0, 0), 0x0FF00Fu);
}

// The arguments are the input, the output, the centre x and y, and the degrees. At 0 degrees the
// centre does not matter, so an off-grid centre still gives back the input.
TEST(Rotate, ZeroDegreesKeepsThePicture) {
  Grid in{"ab", "cd"}, out(2, 2);
  Rotate(in.View(), out.View(), 0.7, 0.3, 0);
  EXPECT_EQ(out.Text(), in.Text());
}

// Rotating about the middle pixel (1,1) by 90 degrees puts the input's right column on the
// output's top row. For example, output (0,0) takes 'c' from (2,0). The -90, 180 and 360 cases
// follow the same turn.
TEST(Rotate, QuarterTurnsOfASquareAboutItsCentre) {
  Grid in{"abc", "def", "ghi"};
  const struct {
    double degrees;
    std::string want;
  } cases[] = {
      {90, Rows({"cfi", "beh", "adg"})},
      {-90, Rows({"gda", "heb", "ifc"})},
      {180, Rows({"ihg", "fed", "cba"})},
      {360, Rows({"abc", "def", "ghi"})},
  };
  for (const auto& c : cases) {
    Grid out(3, 3);
    Rotate(in.View(), out.View(), 1, 1, c.degrees);
    EXPECT_EQ(out.Text(), c.want) << c.degrees;
  }
}

// For a huge or NaN centre, every output pixel takes the input's top-left pixel 'a'.
TEST(Rotate, OutsideTakesTheCornerPixel) {
  Grid in{"ab", "cd"};
  const double cases[] = {1e300, -1e300, 0.0 / 0.0};
  for (double centre : cases) {
    Grid out(2, 2);
    Rotate(in.View(), out.View(), centre, centre, 45);
    EXPECT_EQ(out.Text(), Rows({"aa", "aa"})) << centre;
  }
}

// Both oversized requests throw and leave the 4x3 picture as it was. A negative width does not
// throw; it empties the picture.
TEST(Pictures, SizesBeyondTheLimitsAreErrors) {
  Picture p;
  p.Resize(4, 3, 0x123456);
  EXPECT_EQ(p.View().Get(3, 2), 0x123456u);
  EXPECT_ANY_THROW(p.Resize(kMaxPictureSide + 1, 1, 0));
  EXPECT_ANY_THROW(p.Resize(8192, 8192, 0));
  EXPECT_EQ(p.Width(), 4);  // unchanged by the failed resizes
  p.Resize(-5, 2, 0);
  EXPECT_TRUE(p.Empty());
}

// The overlapping pixels keep their values, with (1,1) staying 7 and (0,0) staying 1. Only the new
// row and column take the fill colour 2.
TEST(Pictures, ResizeKeepsTheOverlap) {
  Picture p;
  p.Resize(2, 2, 1);
  p.View().Set(1, 1, 7);
  p.Resize(3, 3, 2);
  EXPECT_EQ(p.View().Get(1, 1), 7u);
  EXPECT_EQ(p.View().Get(2, 2), 2u);
  EXPECT_EQ(p.View().Get(0, 0), 1u);
}

// Red and blue swap places between the two forms, and ColourOf also drops the pixel's top byte:
// 0xFF563412 becomes 0x123456.
TEST(Colours, ProgramColoursAndPixelsSwapRedAndBlue) {
  EXPECT_EQ(PixelOf(0x0000FF), 0xFF0000u);
  EXPECT_EQ(PixelOf(0x123456), 0x563412u);
  EXPECT_EQ(ColourOf(0xFF563412), 0x123456);
}

// ---- The null layer's shapes ----

BasilCanvasState State(int32_t pen = 'p', int32_t brush = 'b', int brushStyle = 0, int mode = 4) {
  BasilCanvasState s{};
  // Colours are 0x00BBGGRR: a character code in the red byte shows as
  // itself in the blue byte of a pixel, so the test reads it back swapped.
  s.pen_color = pen << 16, s.brush_color = brush << 16, s.brush_style = brushStyle;
  s.pen_width = 1, s.pen_mode = mode;
  return s;
}

// The coordinates are passed as a pointer plus a count, together with an empty byte block.
void Shape(Grid& g, const BasilCanvasState& s, int shape, std::initializer_list<int32_t> n) {
  const BasilSurface surface = g.Surface();
  null_raster::Draw(&surface, &s, shape, n.begin(), int32_t(n.size()), BasilBytes{"", 0});
}

// Both end points are drawn. Lines are clipped to the grid, and end points far outside it, up to
// half the INT32 range, still give the visible row. A line wholly off the grid draws nothing.
TEST(NullShapes, LinesDrawBothEndPoints) {
  const struct {
    int32_t x1, y1, x2, y2;
    std::string want;
  } cases[] = {
      {0, 0, 3, 0, Rows({"pppp", "....", "....", "...."})},
      {3, 3, 3, 1, Rows({"....", "...p", "...p", "...p"})},
      {0, 0, 3, 3, Rows({"p...", ".p..", "..p.", "...p"})},
      {-100, 2, 100, 2, Rows({"....", "....", "pppp", "...."})},
      {INT32_MIN / 2, 1, INT32_MAX / 2, 1, Rows({"....", "pppp", "....", "...."})},
      {9, 9, 20, 20, Rows({"....", "....", "....", "...."})},
  };
  for (const auto& c : cases) {
    Grid g(4, 4);
    Shape(g, State(), BASIL_SHAPE_LINE, {c.x1, c.y1, c.x2, c.y2});
    EXPECT_EQ(g.Text(), c.want);
  }
}

// Frames and fills use the brush colour. The box from 1,1 to 5,4 covers columns 1 to 4 and rows 1
// to 3. The fill is clipped to the grid on the left and at the bottom.
TEST(NullShapes, FramesAndFillsStopBeforeRightAndBottom) {
  Grid g(6, 5);
  Shape(g, State(), BASIL_SHAPE_FRAME, {1, 1, 5, 4});
  EXPECT_EQ(g.Text(), Rows({"......", ".bbbb.", ".b..b.", ".bbbb.", "......"}));
  Grid f(4, 3);
  Shape(f, State(), BASIL_SHAPE_FILL, {-50, 1, 3, 50});
  EXPECT_EQ(f.Text(), Rows({"....", "bbb.", "bbb."}));
}

TEST(NullShapes, AnEllipseStaysInsideItsBox) {
  Grid g(12, 10);
  Shape(g, State(), BASIL_SHAPE_ELLIPSE, {1, 1, 11, 9});
  // Outside the box nothing; its corners stay empty; each side is touched
  // in its middle; the inside is the brush's.
  for (int x = 0; x < 12; ++x) EXPECT_EQ(g.At(x, 0) | g.At(x, 9), 0u);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(g.At(0, y) | g.At(11, y), 0u);
  for (auto [x, y] : {std::pair{1, 1}, {10, 1}, {1, 8}, {10, 8}}) EXPECT_EQ(g.At(x, y), 0u);
  for (auto [x, y] : {std::pair{5, 1}, {6, 1}, {1, 4}, {1, 5}, {10, 4}, {5, 8}}) EXPECT_EQ(g.At(x, y), 'p' + 0u);
  EXPECT_EQ(g.At(5, 4), 'b' + 0u);
}

// Brush style 1 leaves the inside as it was, while the outline is still drawn in the pen colour.
TEST(NullShapes, AClearBrushLeavesTheInside) {
  Grid g(8, 8);
  Shape(g, State('p', 'b', 1), BASIL_SHAPE_ELLIPSE, {0, 0, 8, 8});
  EXPECT_EQ(g.At(4, 4), 0u);
  EXPECT_EQ(g.At(0, 4), 'p' + 0u);
}

// Under this mode, drawing pen 'p' over 'p' gives 0. Pixels 0 and 1 on the line clear, and pixel 2
// stays as it was.
TEST(NullShapes, PenModeXorTogglesPixels) {
  Grid g(3, 1, 'p');
  Shape(g, State('p', 'b', 0, 14), BASIL_SHAPE_LINE, {0, 0, 1, 0});
  EXPECT_EQ(g.Text(), Rows({"..p"}));
}

// The box is 2^25 pixels a side, centred near the grid. The visible 4x4 lies deep inside it, so
// its middle is brush.
TEST(NullShapes, HugeEllipsesCostOnlyTheirVisibleRows) {
  Grid g(4, 4);
  Shape(g, State(), BASIL_SHAPE_ELLIPSE, {-(1 << 24), -(1 << 24), 1 << 24, 1 << 24});
  EXPECT_EQ(g.At(2, 2), 'b' + 0u);
}

}  // namespace
}  // namespace basil
