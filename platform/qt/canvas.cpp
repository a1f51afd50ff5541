// Canvas drawing: shapes and text on the engine's pictures (and on printed
// pages) with QPainter, antialiasing off, in the class library's geometry.
//
// One painter stays open on the picture drawn on last, so that a run of
// canvas operations costs one painter call each, not a painter set-up; it
// ends when the engine draws on another picture or frees this one. What a
// painter has been given (pen, brush, font, mode) is remembered, so an
// operation changes only what differs.
#include <QBrush>
#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"
#include "platform/qt/owner_draw.h"
#include "platform/qt/painting.h"

namespace basil::qtl {
namespace {

QColor Rgb(int32_t colour) {
  const auto c = static_cast<uint32_t>(colour);
  return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
}

// The pen modes as composition modes; black and white draw in those
// colours, "nop" draws nothing.
QPainter::CompositionMode ModeOf(int penMode) {
  static constexpr QPainter::CompositionMode kModes[16] = {
      QPainter::CompositionMode_SourceOver,                    // black
      QPainter::CompositionMode_SourceOver,                    // white
      QPainter::CompositionMode_Destination,                   // nop
      QPainter::RasterOp_NotDestination,                       // not
      QPainter::CompositionMode_SourceOver,                    // copy
      QPainter::RasterOp_NotSource,                            // not copy
      QPainter::RasterOp_SourceOrNotDestination,               // merge pen not
      QPainter::RasterOp_SourceAndNotDestination,              // mask pen not
      QPainter::RasterOp_NotSourceOrDestination,               // merge not pen
      QPainter::RasterOp_NotSourceAndDestination,              // mask not pen
      QPainter::RasterOp_SourceOrDestination,                  // merge
      QPainter::RasterOp_NotSourceAndNotDestination,           // not merge
      QPainter::RasterOp_SourceAndDestination,                 // mask
      QPainter::RasterOp_NotSourceOrNotDestination,            // not mask
      QPainter::RasterOp_SourceXorDestination,                 // xor
      QPainter::RasterOp_NotSourceXorDestination,              // not xor
  };
  return kModes[penMode & 15];
}

Qt::PenStyle PenStyleOf(int style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

Qt::BrushStyle BrushStyleOf(int style) {
  switch (style) {
    case 1: return Qt::NoBrush;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::FDiagPattern;
    case 5: return Qt::BDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// What was last given to a painter, so that unchanged parts are not set again.
struct Applied {
  QPainter* painter = nullptr;
  bool valid = false;
  QPen pen;
  QBrush brush;
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  BasilFont font{};
  bool fontValid = false;
};

Applied applied;

// The painter kept open on the picture drawn on last.
struct Cached {
  uint32_t* pixels = nullptr;
  int32_t width = 0, height = 0, stride = 0;
  QImage image;
  std::unique_ptr<QPainter> painter;
};

Cached& Cache() {
  static auto* cache = new Cached;  // never destroyed: Qt may be gone at exit
  return *cache;
}

void Forget(QPainter* painter) {
  if (applied.painter == painter) applied = Applied{};
}

void EndCached() {
  Cached& c = Cache();
  if (c.painter) {
    Forget(c.painter.get());
    c.painter->end();
    c.painter.reset();
  }
  c.image = QImage();
  c.pixels = nullptr;
}

QPainter* PainterOn(const BasilSurface& s) {
  if (s.document) return DocumentPainter(s.document);
  if (s.lent) return LentPainter(s.lent);
  if (!s.pixels || s.width <= 0 || s.height <= 0 || s.stride < s.width) return nullptr;
  Cached& c = Cache();
  if (c.painter && c.pixels == s.pixels && c.width == s.width && c.height == s.height && c.stride == s.stride)
    return c.painter.get();
  EndCached();
  c.image = WrapPicture(s);
  c.pixels = s.pixels, c.width = s.width, c.height = s.height, c.stride = s.stride;
  c.painter = std::make_unique<QPainter>(&c.image);
  c.painter->setRenderHint(QPainter::Antialiasing, false);
  c.painter->setRenderHint(QPainter::TextAntialiasing, false);
  return c.painter.get();
}

void Use(QPainter* p, const QPen& pen, const QBrush& brush, QPainter::CompositionMode mode) {
  if (applied.painter != p || !applied.valid) {
    applied = Applied{};
    applied.painter = p;
    applied.valid = true;
    p->setPen(pen);
    p->setBrush(brush);
    p->setCompositionMode(mode);
    applied.pen = pen, applied.brush = brush, applied.mode = mode;
    return;
  }
  if (applied.pen != pen) p->setPen(pen), applied.pen = pen;
  if (applied.brush != brush) p->setBrush(brush), applied.brush = brush;
  if (applied.mode != mode) p->setCompositionMode(mode), applied.mode = mode;
}

void UseFont(QPainter* p, const BasilFont& f) {
  if (applied.fontValid && !std::memcmp(&applied.font, &f, sizeof f)) return;
  QFont font = ToFont(f, nullptr);
  font.setStyleStrategy(QFont::NoAntialias);
  p->setFont(font);
  applied.font = f, applied.fontValid = true;
}

QPen PenOf(const BasilCanvasState& s) {
  QColor colour = Rgb(s.pen_color);
  if ((s.pen_mode & 15) == 0) colour = Qt::black;
  if ((s.pen_mode & 15) == 1) colour = Qt::white;
  QPen pen(colour, std::max(1, s.pen_width), PenStyleOf(s.pen_style));
  if (s.pen_width > 1) pen.setCapStyle(Qt::RoundCap), pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

QBrush BrushOf(const BasilCanvasState& s) { return QBrush(Rgb(s.brush_color), BrushStyleOf(s.brush_style)); }

// (l, t, r, b) with exclusive right and bottom as a rectangle to fill.
QRect Area(const int32_t* n) { return QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[3] - 1)); }

// The outline of a shape on (l, t, r, b) with a one-pixel pen: Qt's
// stroke covers the rectangle's size plus the pen, so one less each way.
QRect Outline(const int32_t* n) { return QRect(n[0], n[1], n[2] - n[0] - 1, n[3] - n[1] - 1); }

bool Empty(const int32_t* n) { return n[2] <= n[0] || n[3] <= n[1]; }

void Text(QPainter* p, const BasilCanvasState& s, const int32_t* n, int32_t count, BasilBytes bytes) {
  UseFont(p, s.font);
  const QString text = FromCp1252(bytes);
  const bool opaque = s.brush_style != 1;
  const QFontMetrics metrics = p->fontMetrics();
  Use(p, QPen(Rgb(s.font.color)), Qt::NoBrush, QPainter::CompositionMode_SourceOver);
  if (count >= 6) {
    const QRect clip = Area(n + 2);
    p->save();
    p->setClipRect(clip);
    if (opaque) p->fillRect(clip, Rgb(s.brush_color));
    p->drawText(n[0], n[1] + metrics.ascent(), text);
    p->restore();
    Forget(p);
    return;
  }
  if (opaque) p->fillRect(QRect(n[0], n[1], metrics.horizontalAdvance(text), metrics.height()), Rgb(s.brush_color));
  p->drawText(n[0], n[1] + metrics.ascent(), text);
}

}  // namespace

QImage WrapPicture(const BasilSurface& s) {
  if (!s.pixels || s.width <= 0 || s.height <= 0) return QImage();
  return QImage(reinterpret_cast<uchar*>(s.pixels), s.width, s.height, static_cast<qsizetype>(s.stride) * 4,
                QImage::Format_RGB32);
}

void PainterReset(QPainter* painter) { Forget(painter); }

void EndPicturePainter(const uint32_t* pixels) {
  if (Cache().painter && (!pixels || Cache().pixels == pixels)) EndCached();
}

void Draw(const BasilSurface* target, const BasilCanvasState* state, int32_t shape, const int32_t* n, int32_t count,
          BasilBytes text) {
  if (!target || !state || (count > 0 && !n) || !EnsureStarted()) return;
  QPainter* p = PainterOn(*target);
  if (!p) return;
  const BasilCanvasState& s = *state;
  const bool stroked = (s.pen_mode & 15) != 2;  // "nop" leaves the picture alone
  switch (shape) {
    case BASIL_SHAPE_LINE:
      if (count < 4 || !stroked) return;
      Use(p, PenOf(s), Qt::NoBrush, ModeOf(s.pen_mode));
      p->drawLine(n[0], n[1], n[2], n[3]);
      return;
    case BASIL_SHAPE_FILL:
      if (count < 4 || Empty(n) || s.brush_style == 1) return;
      Use(p, Qt::NoPen, BrushOf(s), QPainter::CompositionMode_SourceOver);
      p->fillRect(Area(n), BrushOf(s));
      return;
    case BASIL_SHAPE_FRAME: {
      if (count < 4 || Empty(n)) return;
      const QColor c = Rgb(s.brush_color);
      Use(p, Qt::NoPen, Qt::NoBrush, QPainter::CompositionMode_SourceOver);
      p->fillRect(QRect(QPoint(n[0], n[1]), QPoint(n[2] - 1, n[1])), c);
      p->fillRect(QRect(QPoint(n[0], n[3] - 1), QPoint(n[2] - 1, n[3] - 1)), c);
      p->fillRect(QRect(QPoint(n[0], n[1]), QPoint(n[0], n[3] - 1)), c);
      p->fillRect(QRect(QPoint(n[2] - 1, n[1]), QPoint(n[2] - 1, n[3] - 1)), c);
      return;
    }
    case BASIL_SHAPE_ELLIPSE:
      if (count < 4 || Empty(n) || !stroked) return;
      Use(p, PenOf(s), BrushOf(s), ModeOf(s.pen_mode));
      p->drawEllipse(Outline(n));
      return;
    case BASIL_SHAPE_ROUND_RECT:
      if (count < 6 || Empty(n) || !stroked) return;
      Use(p, PenOf(s), BrushOf(s), ModeOf(s.pen_mode));
      p->drawRoundedRect(Outline(n), n[4] / 2.0, n[5] / 2.0, Qt::AbsoluteSize);
      return;
    case BASIL_SHAPE_TEXT:
      if (count >= 2) Text(p, s, n, count, text);
      return;
    default: return;
  }
}

void DrawPicture(const BasilSurface* target, const BasilSurface* source, const int32_t* r) {
  if (!target || !source || !r || source->document || !EnsureStarted()) return;
  QPainter* p = PainterOn(*target);
  const QImage image = WrapPicture(*source);
  if (!p || image.isNull()) return;
  Use(p, Qt::NoPen, Qt::NoBrush, QPainter::CompositionMode_SourceOver);
  const QRect from(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1)), to(QPoint(r[4], r[5]), QPoint(r[6] - 1, r[7] - 1));
  p->drawImage(to, image, from);
}

int32_t Encode(const BasilSurface* picture, BasilBytes format, BasilBytes* out) {
  if (!picture || !out || !EnsureStarted()) return 1;
  const QImage image = WrapPicture(*picture);
  if (image.isNull()) return 1;
  const std::string kind(format.data ? format.data : "", format.size);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, kind.c_str())) return 1;
  *out = Return(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  return 0;
}

}  // namespace basil::qtl
