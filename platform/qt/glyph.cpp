/*
 * Turns a glyph strip into a button icon, and places and paints a glyph with its caption on a
 * button face. PaintGlyphFace measures the caption and the glyph, asks PlaceGlyph for their
 * offsets inside the area, and draws both relative to the area's top-left corner. GlyphIcon stands
 * on its own and shares no state with the other two.
 */
#include "platform/qt/glyph.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace basil::qtl {

QIcon GlyphIcon(const QByteArray& bytes, int numGlyphs, const QColor& transparentColor) {
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes)) return {};
  // A NumGlyphs outside 1..4 is read as 1. Each part is the image width divided by the count, so a
  // 64-pixel strip of 4 glyphs gives 16-pixel parts; a strip narrower than the count gives 0 and a
  // null icon.
  const int count = numGlyphs >= 1 && numGlyphs <= 4 ? numGlyphs : 1;
  const int width = image.width() / count;
  if (width <= 0) return {};
  const QRgb transparent = transparentColor.isValid() ? transparentColor.rgb() : image.pixel(0, image.height() - 1);
  auto part = [&](int i) {
    QPixmap pixmap = QPixmap::fromImage(image.copy(i * width, 0, width, image.height()));
    // Only pixels that match the transparent colour exactly are masked out.
    pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(transparent), Qt::MaskInColor));
    return pixmap;
  };
  QIcon icon;
  icon.addPixmap(part(0), QIcon::Normal);
  icon.addPixmap(part(0), QIcon::Active);
  // Only the first two parts are used, and the Disabled mode gets a picture only when the strip
  // holds at least two.
  if (count >= 2) icon.addPixmap(part(1), QIcon::Disabled);
  return icon;
}

GlyphPlaces PlaceGlyph(QSize area, QSize glyph, QSize text, int layout, int spacing) {
  const bool across = layout == 0 || layout == 1;  // side by side, or one above the other
  // This runs before the spacing < 0 test, so a requested -1 with no glyph or no caption takes the
  // fixed branch with spacing 0.
  if (glyph.isEmpty() || text.isEmpty()) spacing = 0;
  GlyphPlaces at;
  // Across the other way, each is centred on its own.
  if (across) {
    // The +1 puts an odd leftover pixel above rather than below.
    at.glyph.setY((area.height() - glyph.height() + 1) / 2);
    at.text.setY((area.height() - text.height() + 1) / 2);
  } else {
    at.glyph.setX((area.width() - glyph.width() + 1) / 2);
    at.text.setX((area.width() - text.width() + 1) / 2);
  }
  const int room = across ? area.width() : area.height();
  const int glyphLength = across ? glyph.width() : glyph.height();
  const int textLength = across ? text.width() : text.height();
  int margin;
  if (spacing < 0) {
    // Free space shared in three: area 100 wide, glyph 16, text 40 leaves 44, so margin and
    // spacing are 14, the glyph is at 14 and the text at 44.
    margin = (room - glyphLength - textLength) / 3;
    spacing = margin;
  } else {
    // Fixed spacing: area 100, glyph 16, spacing 4, text 40 gives (41)/2 = 20, so the glyph is at
    // 20 and the text at 40; an odd leftover pixel goes before them.
    margin = (room - glyphLength - spacing - textLength + 1) / 2;
  }
  switch (layout) {
    case 1:  // glyph right
      // The glyph sits against the far margin and the text is placed backwards from it, so the
      // pair stays centred.
      at.glyph.setX(area.width() - margin - glyph.width());
      at.text.setX(at.glyph.x() - spacing - text.width());
      break;
    case 2:  // glyph above
      at.glyph.setY(margin);
      at.text.setY(margin + glyph.height() + spacing);
      break;
    case 3:  // glyph below
      at.glyph.setY(area.height() - margin - glyph.height());
      at.text.setY(at.glyph.y() - spacing - text.height());
      break;
    default:  // glyph left
      at.glyph.setX(margin);
      at.text.setX(margin + glyph.width() + spacing);
      break;
  }
  return at;
}

void PaintGlyphFace(QPainter& painter, const QWidget& button, const QRect& area, const QPixmap& glyph,
                    const QString& caption, int layout, int spacing) {
  // Measuring with TextShowMnemonic gives the ampersand no width, so the measured size matches
  // what drawItemText draws.
  const QSize text = caption.isEmpty() ? QSize() : button.fontMetrics().size(Qt::TextShowMnemonic, caption);
  // The device-independent size keeps high-DPI pixmaps at their logical size in the layout.
  const QSize glyphSize = glyph.isNull() ? QSize() : glyph.deviceIndependentSize().toSize();
  const GlyphPlaces at = PlaceGlyph(area.size(), glyphSize, text, layout, spacing);
  if (!glyph.isNull()) painter.drawPixmap(area.topLeft() + at.glyph, glyph);
  if (caption.isEmpty()) return;
  const QRect textRect(area.topLeft() + at.text, text);
  // The text rectangle is exactly the measured size, so centring inside it keeps PlaceGlyph's
  // position; passing isEnabled lets the style draw a disabled caption.
  button.style()->drawItemText(&painter, textRect, Qt::AlignCenter | Qt::TextShowMnemonic, button.palette(),
                               button.isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace basil::qtl
