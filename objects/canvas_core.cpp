/*
 * Carries out a canvas's drawing on one of two kinds of target: a document or a lent painter that
 * can only be painted through the layer, or the owner's own picture. Each drawing call first sets
 * the pen, brush or font fields it uses, which stay set afterwards. Shape then turns that state
 * into a layer state and draws. Changed is reported only when real pixels were touched.
 * Coordinates are held within kFar of the origin before they reach the layer. Flood fill, pixel
 * reads and rotation need the canvas's own pixels and do nothing without them.
 */
#include "objects/canvas_core.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "objects/layer.h"
#include "platform/colours.h"

namespace basil {
namespace {

// Coordinates handed to the layer stay within this far of the origin, so
// that no toolkit arithmetic overflows; every picture lies well inside.
constexpr int32_t kFar = 1 << 24;

// Clamps to ±kFar: 20,000,000 becomes 16,777,216.
int32_t Near(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kFar, kFar)); }

Rect Near(Rect r) { return Rect{Near(r.l), Near(r.t), Near(r.r), Near(r.b)}; }

// A line with an end beyond kFar, cut to the part inside (Liang-Barsky).
// False when nothing of it is inside.
bool CutLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  // Points on the line are (x1, y1) + t·(dx, dy) for t from 0 to 1. Each edge gives a p and q.
  // Where p is negative the line enters, raising t0; otherwise it leaves, lowering t1. For (0, 0)
  // to (2^25, 0), the right edge gives t = 2^24 / 2^25 = 0.5, so x2 becomes 16,777,216.
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double ax = x1, ay = y1;
  const double q[4] = {ax + kFar, kFar - ax, ay + kFar, kFar - ay};
  for (int i = 0; i < 4; ++i) {
    // A line parallel to this edge is wholly outside when q is negative.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  // Rounding can spill just past the bound, hence Near again.
  x1 = Near(std::llround(ax + t0 * dx)), y1 = Near(std::llround(ay + t0 * dy));
  x2 = Near(std::llround(ax + t1 * dx)), y2 = Near(std::llround(ay + t1 * dy));
  return true;
}

bool Far(int32_t v) { return v < -kFar || v > kFar; }

// The line's bounding rectangle grown by margin, one more on the right and bottom because those
// edges are exclusive: (10, 5) to (20, 10) with margin 1 gives {9, 4, 22, 12}.
Rect Around(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t margin) {
  const Rect n = Normalised(x1, y1, x2, y2);
  return Rect{Near(int64_t{n.l} - margin), Near(int64_t{n.t} - margin), Near(int64_t{n.r} + margin + 1),
              Near(int64_t{n.b} + margin + 1)};
}

}  // namespace

int32_t CanvasColour(int32_t colour) {
  const int32_t c = ResolveColour(colour);
  // A negative resolved colour becomes 0.
  return c < 0 ? 0 : c;
}

void Canvas::SetBrushColor(int32_t colour) {
  brushColor = colour;
  // A colour set on a clear brush makes it solid so the colour shows; other styles stay.
  if (brushStyle == kBrushClear) brushStyle = kBrushSolid;
}

BasilCanvasState Canvas::LayerState() const {
  BasilCanvasState s{};
  s.pen_color = CanvasColour(penColor);
  // Pen width is held within 1 and 1024, the pen mode keeps its low four bits, and a negative font
  // colour becomes 0.
  s.pen_width = std::clamp(penWidth, 1, 1024);
  s.pen_style = penStyle;
  s.pen_mode = penMode & 15;
  s.brush_color = CanvasColour(brushColor);
  s.brush_style = brushStyle;
  s.font = font.ForLayer();
  if (s.font.color < 0) s.font.color = 0;
  return s;
}

// The document is checked before the lender; the surface carries only that handle and no pixels.
bool Canvas::PaintedOnly(Runtime& rt, BasilSurface* surface) {
  if (const BasilHandle document = Document(rt)) {
    *surface = BasilSurface{nullptr, 0, 0, 0, document, 0};
    return true;
  }
  if (const BasilHandle lender = Lender(rt)) {
    *surface = BasilSurface{nullptr, 0, 0, 0, 0, lender};
    return true;
  }
  return false;
}

Picture* Canvas::OwnPixels(Runtime& rt) {
  BasilSurface painted;
  // Null on painted-only targets, so pixel operations there do nothing.
  return PaintedOnly(rt, &painted) ? nullptr : Pixels(rt);
}

bool Canvas::Target(Runtime& rt, BasilSurface* surface) {
  if (PaintedOnly(rt, surface)) return true;
  Picture* picture = Pixels(rt);
  // With no picture, or an empty one, drawing is skipped.
  if (!picture || picture->Empty()) return false;
  *surface = picture->Surface();
  return true;
}

void Canvas::Shape(Runtime& rt, int shape, std::initializer_list<int32_t> numbers, std::string_view text, Rect area) {
  BasilSurface surface;
  if (!Target(rt, &surface)) return;
  const BasilCanvasState state = LayerState();
  Layer(rt).raster.draw(&surface, &state, shape, numbers.begin(), static_cast<int32_t>(numbers.size()), Bytes(text));
  // Only pixel surfaces report a change.
  if (surface.pixels) Changed(rt, area);
}

void Canvas::TextOut(Runtime& rt, int32_t x, int32_t y, std::string_view text, int32_t colour, int32_t background) {
  font.color = colour;
  // A negative background clears the brush, so the text has no box behind it.
  if (background < 0) {
    brushStyle = kBrushClear;
  } else {
    brushColor = background;
    brushStyle = kBrushSolid;
  }
  x = Near(x), y = Near(y);
  // The text's extent is not known here, so the changed area runs to the far edges.
  Shape(rt, BASIL_SHAPE_TEXT, {x, y}, text, Rect{x, y, INT32_MAX, INT32_MAX});
}

void Canvas::TextRect(Runtime& rt, Rect clip, int32_t x, int32_t y, std::string_view text, int32_t colour,
                      int32_t background) {
  font.color = colour;
  if (background < 0) {
    brushStyle = kBrushClear;
  } else {
    brushColor = background;
    brushStyle = kBrushSolid;
  }
  // A rectangle given the wrong way round clips everything away.
  if (clip.l >= clip.r || clip.t >= clip.b) return;
  const Rect c = Near(clip);
  Shape(rt, BASIL_SHAPE_TEXT, {Near(x), Near(y), c.l, c.t, c.r, c.b}, text, c);
}

void Canvas::Line(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  penColor = colour;
  penX = x2, penY = y2;
  int32_t a = x1, b = y1, c = x2, d = y2;
  // Ends within kFar draw as given; otherwise only the cut part is drawn. Either way the pen moves
  // to (x2, y2) and the end pixel is set.
  const bool inside = !(Far(a) || Far(b) || Far(c) || Far(d)) || CutLine(a, b, c, d);
  if (inside) Shape(rt, BASIL_SHAPE_LINE, {a, b, c, d}, {}, Around(a, b, c, d, penWidth));
  // The platform's line stops short of its end point; the end point is set
  // on its own, in the line's colour.
  SetPixel(rt, x2, y2, colour);
}

void Canvas::Paint(Runtime& rt, int32_t x, int32_t y, int32_t fill, int32_t surface) {
  // Only the brush colour is put back afterwards.
  const int32_t kept = brushColor;
  SetBrushColor(fill);
  if (Picture* picture = OwnPixels(rt)) {
    // Works only on the canvas's own pixels; the whole picture is reported changed.
    FloodFill(picture->View(), x, y, PixelOf(CanvasColour(surface)), PixelOf(CanvasColour(fill)));
    Changed(rt, Rect{0, 0, picture->Width(), picture->Height()});
  }
  brushColor = kept;
}

void Canvas::Circle(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen, int32_t fill) {
  penColor = pen;
  SetBrushColor(fill);
  // A fill of -1 draws the outline only; the brush is solid again afterwards whatever it was
  // before.
  if (fill == -1) brushStyle = kBrushClear;
  const Rect r = Near(Normalised(x1, y1, x2, y2));
  Shape(rt, BASIL_SHAPE_ELLIPSE, {r.l, r.t, r.r, r.b}, {}, r);
  brushStyle = kBrushSolid;
}

void Canvas::FrameRect(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  SetBrushColor(colour);
  const Rect r = Near(Normalised(x1, y1, x2, y2));
  Shape(rt, BASIL_SHAPE_FRAME, {r.l, r.t, r.r, r.b}, {}, r);
}

void Canvas::FillRect(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  SetBrushColor(colour);
  const Rect r = Near(Normalised(x1, y1, x2, y2));
  Shape(rt, BASIL_SHAPE_FILL, {r.l, r.t, r.r, r.b}, {}, r);
}

void Canvas::RoundRect(Runtime& rt, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h,
                       int32_t colour) {
  penColor = colour;
  SetBrushColor(colour);
  const Rect r = Near(Normalised(x1, y1, x2, y2));
  // Corner sizes are held within 0 and kFar.
  Shape(rt, BASIL_SHAPE_ROUND_RECT, {r.l, r.t, r.r, r.b, std::clamp(w, 0, kFar), std::clamp(h, 0, kFar)}, {}, r);
}

void Canvas::CopyPicture(Runtime& rt, Rect to, const Picture& picture, Rect from, int64_t transparent) {
  if (picture.Empty()) return;
  // Painted-only targets get the picture through the layer, with the source rectangle first, then
  // the destination. Copy mode and transparency are not passed there.
  if (BasilSurface target; PaintedOnly(rt, &target)) {
    const BasilSurface source = picture.Surface();
    const Rect d = Near(to), s = Near(from);
    const int32_t rects[8] = {s.l, s.t, s.r, s.b, d.l, d.t, d.r, d.b};
    Layer(rt).raster.draw_picture(&target, &source, rects);
    return;
  }
  Picture* mine = Pixels(rt);
  if (!mine || mine->Empty()) return;
  CopyStyle style;
  style.copyMode = static_cast<uint32_t>(copyMode);
  // On pixels, the brush colour serves as the copy pattern, and transparent is the pixel to skip
  // (-1 for none).
  style.pattern = PixelOf(CanvasColour(brushColor));
  style.transparent = transparent;
  // Copying within one picture reads from a snapshot, so overlapping areas are not read after
  // being overwritten.
  if (&picture == mine) {
    // A copy within one picture reads the pixels as they were before it.
    Picture before;
    before.CopyFrom(picture);
    StretchCopy(mine->View(), to, before.View(), from, style);
  } else {
    StretchCopy(mine->View(), to, picture.View(), from, style);
  }
  Changed(rt, Normalised(to.l, to.t, to.r, to.b));
}

void Canvas::CopyRect(Runtime& rt, Rect to, Canvas& source, Rect from) {
  // The source must own its pixels; a source painting to a document or lender copies nothing.
  const Picture* picture = source.OwnPixels(rt);
  if (picture) CopyPicture(rt, to, *picture, from, -1);
}

void Canvas::Draw(Runtime& rt, int32_t x, int32_t y, const PictureSource& p) {
  if (!p.picture) return;
  // Drawn at its own size, the far corner clamped like any coordinate.
  const Rect to{x, y, Near(int64_t{x} + p.picture->Width()), Near(int64_t{y} + p.picture->Height())};
  CopyPicture(rt, to, *p.picture, Rect{0, 0, p.picture->Width(), p.picture->Height()}, p.transparent);
}

void Canvas::StretchDraw(Runtime& rt, Rect to, const PictureSource& p) {
  if (!p.picture) return;
  CopyPicture(rt, to, *p.picture, Rect{0, 0, p.picture->Width(), p.picture->Height()}, p.transparent);
}

void Canvas::SetPixel(Runtime& rt, int32_t x, int32_t y, int32_t colour) {
  if (BasilSurface painted; PaintedOnly(rt, &painted)) {
    // A printed page or a lent painter has no pixels to set: a one-pixel
    // fill stands in.
    const int32_t brush = brushColor;
    const uint8_t style = brushStyle;
    brushColor = colour, brushStyle = kBrushSolid;
    Shape(rt, BASIL_SHAPE_FILL, {Near(x), Near(y), Near(int64_t{x} + 1), Near(int64_t{y} + 1)}, {}, {});
    // Brush colour and style are put back as they were.
    brushColor = brush, brushStyle = style;
    return;
  }
  Picture* picture = Pixels(rt);
  if (!picture) return;
  PixelView v = picture->View();
  // Points outside the picture are ignored.
  if (!v.Contains(x, y)) return;
  v.Set(x, y, PixelOf(CanvasColour(colour)));
  Changed(rt, Rect{x, y, x + 1, y + 1});
}

int32_t Canvas::GetPixel(Runtime& rt, int32_t x, int32_t y) {
  Picture* picture = OwnPixels(rt);
  // -1 when the canvas owns no pixels or the point lies outside.
  if (!picture) return -1;
  const PixelView v = picture->View();
  return v.Contains(x, y) ? ColourOf(v.Get(x, y)) : -1;
}

void Canvas::Rotate(Runtime& rt, double xc, double yc, double degrees, Picture& scratch) {
  int32_t w = 0, h = 0;
  OwnerSize(&w, &h);
  // Scratch takes the owner's size and is cleared before the own-pixels check, so it changes even
  // when nothing is rotated. The result is drawn back at (0, 0) with no transparent pixel.
  scratch.Resize(w, h, 0);
  Picture* picture = OwnPixels(rt);
  if (!picture) return;
  basil::Rotate(picture->View(), scratch.View(), xc, yc, degrees);
  Draw(rt, 0, 0, PictureSource{&scratch, -1});
}

void Canvas::TextSize(Runtime& rt, std::string_view text, int32_t* width, int32_t* height) {
  const BasilFont f = font.ForLayer();
  Layer(rt).raster.text_extent(&f, Bytes(text), width, height);
}

void Canvas::Clear(Runtime& rt, int32_t colour) {
  Picture* picture = Pixels(rt);
  // Fills the picture directly, without the painted-only check, and reports no change.
  if (picture) picture->Fill(PixelOf(CanvasColour(colour)));
}

}  // namespace basil
