// Button glyphs: a picture file's bytes holding NumGlyphs images side by
// side (up, disabled, down, held); the colour of the bottom-left pixel is
// transparent, as the class library draws glyphs. Bitmap and speed
// buttons paint glyph and caption themselves, placed as the class library
// places them.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace basil::qtl {

// The icon of a glyph: its first image for the normal and active modes,
// its second for the disabled mode when there is one. A null icon for
// bytes that are no picture.
// `transparent`: the colour shown as transparent; invalid: the colour of
// the bottom-left pixel.
QIcon GlyphIcon(const QByteArray& bytes, int numGlyphs, const QColor& transparent = QColor());

// Where glyph and caption go in a face of `area`: centred together,
// `spacing` pixels apart (-1: the free space shared equally before, between
// and after them), the glyph on the side `layout` names (0 left, 1 right,
// 2 above, 3 below the caption). Without a glyph or a caption there is no
// spacing.
struct GlyphPlaces {
  QPoint glyph, text;
};
GlyphPlaces PlaceGlyph(QSize area, QSize glyph, QSize text, int layout, int spacing);

// Paints `glyph` and `caption` (its ampersand marks the access key) on the
// face of `button` inside `area`.
void PaintGlyphFace(QPainter& painter, const QWidget& button, const QRect& area, const QPixmap& glyph,
                    const QString& caption, int layout, int spacing);

}  // namespace basil::qtl
