// Painting on the engine's pictures and on printed pages, shared by the
// canvas entries, the documents and the objects that show pictures.
#pragma once
#include <QImage>

#include "platform/gui_abi.h"

class QPainter;

namespace basil::qtl {

// A QImage over the engine's memory, never copied: drawing on it draws on
// the picture. Null for a surface without pixels.
QImage WrapPicture(const BasilSurface& surface);

// The painter of a printed document's current page; null for no document
// (documents.cpp).
QPainter* DocumentPainter(BasilHandle document);
// A document's painter was ended or replaced: forget what was applied to it.
void PainterReset(QPainter* painter);

// Ends the cached painter when it paints on `pixels` (canvas.cpp).
void EndPicturePainter(const uint32_t* pixels);

}  // namespace basil::qtl
