// Text measurement; drawing arrives with the canvases.
#include <QFontMetrics>
#include <QImage>

#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {

void TextExtent(const BasilFont* font, BasilBytes text, int32_t* w, int32_t* h) {
  int32_t width = 0, height = 0;
  if (font && EnsureStarted()) {
    const QFontMetrics metrics(ToFont(*font, nullptr));
    width = metrics.horizontalAdvance(FromCp1252(text));
    height = metrics.height();
  }
  if (w) *w = width;
  if (h) *h = height;
}

int32_t Decode(BasilBytes data, int32_t* w, int32_t* h, const uint32_t** pixels) {
  static QImage decoded;
  if (!data.data || !data.size) return 1;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(data.data), static_cast<int>(data.size))) return 1;
  decoded = image.convertToFormat(QImage::Format_RGB32);
  // RGB32 rows are 32-bit 0xffRRGGBB words without padding; the alpha byte
  // is cleared for the engine.
  for (int y = 0; y < decoded.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(decoded.scanLine(y));
    for (int x = 0; x < decoded.width(); ++x) row[x] &= 0x00FFFFFF;
  }
  *w = decoded.width(), *h = decoded.height();
  *pixels = reinterpret_cast<const uint32_t*>(decoded.constBits());
  return 0;
}

}  // namespace basil::qtl
