/*
 * Implements a small software rasterizer for the null layer. Draw checks the surface and hands
 * each shape to a helper, and every helper writes through Painter::Span, which clips one row to
 * the picture and combines pixels by the pen mode. Colours arrive as ints, and their first and
 * third bytes are swapped before writing with an opaque top byte. Printing keeps only a size and
 * page count for each document handle in a file-level vector, and EndDocument writes these out as
 * a PDF of blank pages. Encode keeps its output in a file-level string.
 */
#include "platform/null_raster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bmp.h"

namespace basil::null_raster {
namespace {

// kMask keeps the 24 colour bits, and kOpaque sets the top byte on every pixel written.
constexpr uint32_t kMask = 0x00FFFFFF, kOpaque = 0xFF000000;

uint32_t PixelOf(int32_t colour) {
  const uint32_t c = static_cast<uint32_t>(colour);
  // Swaps the first and third bytes and drops the top one, so 0x00112233 becomes 0x00332211.
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// The pen modes: how the pen's pixel s and the picture's pixel d combine.
uint32_t Rop2(int mode, uint32_t s, uint32_t d) {
  // Only the low four bits select the mode. Because ~ also sets the top byte, callers mask the
  // result back to 24 bits. Mode 14 (XOR) drawn twice restores the picture.
  switch (mode & 15) {
    case 0: return 0;
    case 1: return kMask;
    case 2: return d;
    case 3: return ~d;
    case 4: return s;
    case 5: return ~s;
    case 6: return s | ~d;
    case 7: return s & ~d;
    case 8: return ~s | d;
    case 9: return ~s & d;
    case 10: return s | d;
    case 11: return ~(s | d);
    case 12: return s & d;
    case 13: return ~(s & d);
    case 14: return s ^ d;
    default: return ~(s ^ d);
  }
}

struct Painter {
  const BasilSurface& t;
  int mode;

  // A surface attached to a document is a printed page and gets no pixels; surfaces without pixels
  // or with no area are skipped too.
  bool Usable() const { return t.pixels && t.width > 0 && t.height > 0 && !t.document; }
  // Pixels x0..x1 (inclusive) of row y, clipped to the picture.
  void Span(int64_t y, int64_t x0, int64_t x1, uint32_t pixel) const {
    if (y < 0 || y >= t.height) return;
    // Clipping in 64 bits handles coordinates far outside the picture. A range wholly outside the
    // picture leaves x0 > x1, and nothing is written.
    x0 = std::max<int64_t>(x0, 0), x1 = std::min<int64_t>(x1, t.width - 1);
    uint32_t* row = t.pixels + y * t.stride;
    // The existing pixel's top byte is ignored when combining, and every pixel written comes out
    // opaque.
    for (int64_t x = x0; x <= x1; ++x) row[x] = (Rop2(mode, pixel, row[x] & kMask) & kMask) | kOpaque;
  }
  void Box(int64_t x, int64_t y, int32_t size, uint32_t pixel) const {
    // Draws a square of side `size` around (x, y). For even sizes the extra row and column go
    // right and down, so size 4 covers x-1..x+2.
    const int64_t half = (size - 1) / 2;
    for (int64_t j = 0; j < size; ++j) Span(y - half + j, x - half, x - half + size - 1, pixel);
  }
};

// Nearest whole number of a / b (b != 0), halves away from zero; a is a
// product of two coordinate differences, which may need more than 64 bits.
int64_t RoundDiv(__int128 a, int64_t b) {
  // Moves the sign to the numerator so the rounding needs a positive divisor: 5/2 gives 3, and
  // -5/2 gives -3.
  if (b < 0) a = -a, b = -b;
  return static_cast<int64_t>(a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b)));
}

void Line(const Painter& p, const BasilCanvasState& s, const int32_t* n) {
  // Pen style 5 draws nothing, both here and in the outlines of ellipses and rounded rectangles.
  if (s.pen_style == 5) return;
  const int64_t x1 = n[0], y1 = n[1], x2 = n[2], y2 = n[3];
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int32_t size = std::max(1, s.pen_width);
  const uint32_t px = PixelOf(s.pen_color);
  // Each step along the longer axis sets the pixel nearest the line; only
  // the steps that can reach the picture are taken.
  if (std::llabs(dx) >= std::llabs(dy)) {
    // Steps are limited to one pen width beyond the picture, but each y is still computed from the
    // full line. For (0,0)-(4,2), x=1 gives round(0.5)=1 and x=3 gives round(1.5)=2.
    const int64_t from = std::max<int64_t>(std::min(x1, x2), -size), to = std::min<int64_t>(std::max(x1, x2), p.t.width + size);
    for (int64_t x = from; x <= to; ++x) p.Box(x, dx ? y1 + RoundDiv(static_cast<__int128>(x - x1) * dy, dx) : y1, size, px);
  } else {
    const int64_t from = std::max<int64_t>(std::min(y1, y2), -size), to = std::min<int64_t>(std::max(y1, y2), p.t.height + size);
    for (int64_t y = from; y <= to; ++y) p.Box(dy ? x1 + RoundDiv(static_cast<__int128>(y - y1) * dx, dy) : x1, y, size, px);
  }
}

struct Span {
  int64_t x0 = 0, x1 = -1;  // empty when x1 < x0
};

// Row j of an ellipse filling a w x h box: the pixels whose centres lie
// inside an ellipse half a pixel wider than the outermost centres.
Span EllipseRow(int64_t w, int64_t h, int64_t j) {
  // For a 4 x 4 box, cx=cy=1.5. Row 0 has a half-width of about 1.32, giving pixels 1..2; row 1
  // has about 1.94, giving 0..3.
  if (j < 0 || j >= h) return {};
  const double a = w / 2.0, b = h / 2.0, cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  const double q = (j - cy) / b;
  const double dx = a * std::sqrt(std::max(0.0, 1 - q * q));
  Span s{static_cast<int64_t>(std::ceil(cx - dx)), static_cast<int64_t>(std::floor(cx + dx))};
  // A row too narrow to contain any pixel centre still gets its middle one or two pixels, so thin
  // shapes stay connected.
  if (s.x1 < s.x0) s = {static_cast<int64_t>(std::floor(cx)), static_cast<int64_t>(std::ceil(cx))};
  s.x0 = std::max<int64_t>(s.x0, 0), s.x1 = std::min(s.x1, w - 1);
  return s;
}

// Row j of a w x h rectangle whose corners are quarters of a cw x ch
// ellipse (an ellipse: cw = w, ch = h).
Span RoundRow(int64_t w, int64_t h, int64_t cw, int64_t ch, int64_t j) {
  if (j < 0 || j >= h) return {};
  // A corner ellipse larger than the box is cut down to the box, and a corner size of zero or less
  // gives plain rectangle rows.
  cw = std::min(cw, w), ch = std::min(ch, h);
  if (cw <= 0 || ch <= 0) return {0, w - 1};
  int64_t corner = -1;
  // The top ch/2 rows take the corner ellipse's upper rows, and the bottom ch/2 rows take its
  // lower rows. Rows in between are full width, and the inset is mirrored on the right.
  if (j < ch / 2) corner = j;
  else if (h - 1 - j < ch / 2) corner = ch - 1 - (h - 1 - j);
  if (corner < 0) return {0, w - 1};
  const int64_t inset = EllipseRow(cw, ch, corner).x0;
  return {inset, w - 1 - inset};
}

// An ellipse or rounded rectangle: the outline (pixels of the shape with a
// neighbour outside it) with the pen, the rest with the brush.
void Rounded(const Painter& p, const BasilCanvasState& s, const int32_t* n, int64_t cw, int64_t ch) {
  const int64_t l = n[0], t = n[1], w = int64_t{n[2]} - n[0], h = int64_t{n[3]} - n[1];
  if (w <= 0 || h <= 0) return;
  // Brush style 1 leaves the inside unpainted, and pen style 5 leaves out the outline. The outline
  // is one pixel wide whatever the pen width.
  const bool outline = s.pen_style != 5, fill = s.brush_style != 1;
  const uint32_t pen = PixelOf(s.pen_color), brush = PixelOf(s.brush_color);
  const int64_t first = std::max<int64_t>(t, 0), last = std::min<int64_t>(t + h - 1, p.t.height - 1);
  for (int64_t y = first; y <= last; ++y) {
    const int64_t j = y - t;
    const Span row = RoundRow(w, h, cw, ch, j), up = RoundRow(w, h, cw, ch, j - 1), down = RoundRow(w, h, cw, ch, j + 1);
    if (row.x1 < row.x0) continue;
    if (!outline) {
      if (fill) p.Span(y, l + row.x0, l + row.x1, brush);
      continue;
    }
    // A pixel is interior when it is not an end of its own row and lies within the rows above and
    // below. For a row 0..9 with neighbours 1..8 and 0..9, in0=1 and in1=8, so pixels 0 and 9 take
    // the pen and 1..8 take the brush.
    const int64_t in0 = std::max({row.x0 + 1, up.x0, down.x0}), in1 = std::min({row.x1 - 1, up.x1, down.x1});
    // The first and last rows, where a neighbour is empty, and rows with no interior are drawn
    // entirely with the pen.
    if (in1 < in0 || up.x1 < up.x0 || down.x1 < down.x0) {
      p.Span(y, l + row.x0, l + row.x1, pen);
      continue;
    }
    p.Span(y, l + row.x0, l + in0 - 1, pen);
    if (fill) p.Span(y, l + in0, l + in1, brush);
    p.Span(y, l + in1 + 1, l + row.x1, pen);
  }
}

void Fill(const BasilSurface& t, int64_t l, int64_t top, int64_t r, int64_t b, uint32_t pixel) {
  // Fills always copy the colour (mode 4) whatever the pen mode, with right and bottom exclusive.
  const Painter copy{t, 4};
  for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(b, t.height); ++y) copy.Span(y, l, r - 1, pixel);
}

void Text(const BasilSurface& t, const BasilCanvasState& s, const int32_t* n, int32_t count, BasilBytes text) {
  if (s.brush_style == 1) return;  // glyphs are not drawn: only an opaque background shows
  const uint32_t brush = PixelOf(s.brush_color);
  // With six numbers, the last four are the rectangle to fill. Otherwise the background covers the
  // text's extent from the point in the first two.
  if (count >= 6) {
    Fill(t, n[2], n[3], n[4], n[5], brush);
    return;
  }
  int32_t w = 0, h = 0;
  TextExtent(&s.font, text, &w, &h);
  Fill(t, n[0], n[1], int64_t{n[0]} + w, int64_t{n[1]} + h, brush);
}

struct Document {
  int32_t width, height, dpi, pages;
};
// A handle is a position in this vector plus one, so 0 means none; entries are never removed.
std::vector<Document> documents;

// Encode's bytes handed out point into this string until the next Encode.
std::string encoded;

// A PDF of `pages` blank pages: what the null layer prints.
std::string BlankPdf(const Document& d) {
  // Page size in PDF points is pixels divided by dpi, times 72: 850 x 1100 at 100 dpi gives 612 x
  // 792.
  const double pw = d.width * 72.0 / d.dpi, ph = d.height * 72.0 / d.dpi;
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  // Objects are numbered in the order they are created, and each byte offset is kept for the
  // cross-reference table. The catalog must therefore come first, then the page tree (2), then the
  // pages from 3, matching the numbers written into `kids`.
  auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  std::string kids;
  for (int i = 0; i < d.pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(d.pages) + " >>");
  char box[96];
  std::snprintf(box, sizeof box, "[0 0 %.2f %.2f]", pw, ph);
  for (int i = 0; i < d.pages; ++i) object(std::string("<< /Type /Page /Parent 2 0 R /MediaBox ") + box + " >>");
  const size_t xref = pdf.size();
  // The table starts with the free entry for object 0, followed by one fixed-width line per
  // object. The trailer's size counts that first entry too.
  pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t o : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace

void TextExtent(const BasilFont* font, BasilBytes text, int32_t* w, int32_t* h) {
  // Each byte counts as half the font height wide, rounded up, and a line as the height plus a
  // quarter plus one. With height 11 and 5 bytes the extent is 30 x 14. At most 1 << 20 bytes are
  // counted.
  const int32_t height = font && font->height > 0 ? font->height : 11;
  *w = static_cast<int32_t>(std::min<size_t>(text.size, 1 << 20)) * ((height + 1) / 2);
  *h = height + height / 4 + 1;
}

// Each shape needs a minimum count of numbers and is ignored when given fewer.
void Draw(const BasilSurface* target, const BasilCanvasState* state, int32_t shape, const int32_t* n, int32_t count,
          BasilBytes text) {
  if (!target || !state) return;
  const Painter p{*target, state->pen_mode};
  if (!p.Usable()) return;
  switch (shape) {
    case BASIL_SHAPE_LINE:
      if (count >= 4) Line(p, *state, n);
      break;
    case BASIL_SHAPE_FILL:
      if (count >= 4 && state->brush_style != 1) Fill(*target, n[0], n[1], n[2], n[3], PixelOf(state->brush_color));
      break;
    case BASIL_SHAPE_FRAME:
      // A frame is four one-pixel strips in the brush colour, drawn only for a non-empty rectangle
      // and regardless of the brush style.
      if (count >= 4 && n[0] < n[2] && n[1] < n[3]) {
        const uint32_t px = PixelOf(state->brush_color);
        Fill(*target, n[0], n[1], n[2], int64_t{n[1]} + 1, px);
        Fill(*target, n[0], int64_t{n[3]} - 1, n[2], n[3], px);
        Fill(*target, n[0], n[1], int64_t{n[0]} + 1, n[3], px);
        Fill(*target, int64_t{n[2]} - 1, n[1], n[2], n[3], px);
      }
      break;
    case BASIL_SHAPE_ELLIPSE:
      // An ellipse is a rounded rectangle whose corner ellipse is the whole box.
      if (count >= 4) Rounded(p, *state, n, int64_t{n[2]} - n[0], int64_t{n[3]} - n[1]);
      break;
    case BASIL_SHAPE_ROUND_RECT:
      // n[4] and n[5] give the corner ellipse's width and height.
      if (count >= 6) Rounded(p, *state, n, n[4], n[5]);
      break;
    case BASIL_SHAPE_TEXT:
      if (count >= 2) Text(*target, *state, n, count, text);
      break;
    default: break;
  }
}

// Pictures on printed pages leave no trace on blank pages; on pictures the
// engine copies itself, so nothing comes here.
void DrawPicture(const BasilSurface*, const BasilSurface*, const int32_t*) {}

// Accepts only "bmp" in any letter case and writes 24-bit pixels. Any other format, or a missing
// picture or output, returns 1.
int32_t Encode(const BasilSurface* picture, BasilBytes format, BasilBytes* out) {
  std::string f(format.data ? format.data : "", format.size);
  for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!picture || !out || f != "bmp") return 1;
  encoded = EncodeBmp(picture->pixels, picture->width, picture->height, picture->stride, 24);
  *out = BasilBytes{encoded.data(), encoded.size()};
  return 0;
}

// Pictures here need no bookkeeping and there is no screen, so these do nothing.
void Forget(const uint32_t*) {}
void Attach(BasilHandle, const BasilSurface*) {}
void Show(BasilHandle, int32_t, int32_t, int32_t, int32_t) {}

BasilHandle BeginDocument(int32_t width, int32_t height, int32_t dpi, BasilBytes) {
  // Each document starts with one page. Sizes and dpi below 1 are raised to 1, which keeps
  // BlankPdf from dividing by zero.
  documents.push_back(Document{std::max(width, 1), std::max(height, 1), std::max(dpi, 1), 1});
  return static_cast<BasilHandle>(documents.size());
}

void NewPage(BasilHandle document) {
  // Unknown handles are ignored.
  if (document && document <= documents.size()) ++documents[document - 1].pages;
}

int32_t EndDocument(BasilHandle document, BasilBytes path) {
  if (!document || document > documents.size()) return 1;
  // An empty path ends the document without writing a file and reports success. Otherwise, a
  // failed open, short write or failed close returns 1.
  if (!path.size) return 0;
  const std::string name(path.data, path.size);
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return 1;
  const std::string pdf = BlankPdf(documents[document - 1]);
  const bool ok = std::fwrite(pdf.data(), 1, pdf.size(), f) == pdf.size();
  return std::fclose(f) == 0 && ok ? 0 : 1;
}

}  // namespace basil::null_raster
