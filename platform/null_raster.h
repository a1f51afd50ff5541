// The null window layer's drawing: a small software version of the
// toolkit's shapes on the engine's pictures, so that canvases give pixels
// without a toolkit. Lines, rectangles and ellipses follow the same edge
// rules as the toolkit (right and bottom exclusive, both end points of a
// line, no antialiasing); text gets its background only, no glyphs.
// Printed documents become PDF files of blank pages.
#pragma once
#include "platform/gui_abi.h"

namespace basil::null_raster {

void Draw(const BasilSurface* target, const BasilCanvasState* state, int32_t shape, const int32_t* numbers,
          int32_t count, BasilBytes text);
void DrawPicture(const BasilSurface* target, const BasilSurface* source, const int32_t* rects);
int32_t Encode(const BasilSurface* picture, BasilBytes format, BasilBytes* out);
void Forget(const uint32_t* pixels);
void Attach(BasilHandle h, const BasilSurface* picture);
void Show(BasilHandle h, int32_t l, int32_t t, int32_t r, int32_t b);
BasilHandle BeginDocument(int32_t width, int32_t height, int32_t dpi, BasilBytes title);
void NewPage(BasilHandle document);
int32_t EndDocument(BasilHandle document, BasilBytes path);
// The extent the null layer gives text.
void TextExtent(const BasilFont* font, BasilBytes text, int32_t* w, int32_t* h);

}  // namespace basil::null_raster
