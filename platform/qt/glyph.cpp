#include "platform/qt/glyph.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>

namespace basil::qtl {

QIcon GlyphIcon(const QByteArray& bytes, int numGlyphs) {
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes)) return {};
  const int count = numGlyphs >= 1 && numGlyphs <= 4 ? numGlyphs : 1;
  const int width = image.width() / count;
  if (width <= 0) return {};
  const QRgb transparent = image.pixel(0, image.height() - 1);
  auto part = [&](int i) {
    QPixmap pixmap = QPixmap::fromImage(image.copy(i * width, 0, width, image.height()));
    pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(transparent), Qt::MaskInColor));
    return pixmap;
  };
  QIcon icon;
  icon.addPixmap(part(0), QIcon::Normal);
  icon.addPixmap(part(0), QIcon::Active);
  if (count >= 2) icon.addPixmap(part(1), QIcon::Disabled);
  return icon;
}

}  // namespace basil::qtl
