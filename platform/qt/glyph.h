// Button glyphs: a picture file's bytes holding NumGlyphs images side by
// side (up, disabled, down, held); the colour of the bottom-left pixel is
// transparent, as the class library draws glyphs.
#pragma once
#include <QIcon>
#include <QByteArray>

namespace basil::qtl {

// The icon of a glyph: its first image for the normal and active modes,
// its second for the disabled mode when there is one. A null icon for
// bytes that are no picture.
QIcon GlyphIcon(const QByteArray& bytes, int numGlyphs);

}  // namespace basil::qtl
