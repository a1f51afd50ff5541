// The canvas algorithms that work on pixels themselves, where the toolkit
// has no primitive: flood fill, rotation, copies with any of the 256
// three-operand raster operations, stretched and mirrored copies. They run
// the same on every window layer. Coordinates far outside a picture cost
// nothing: every loop runs over the clipped area only.
#pragma once
#include <cstdint>

#include "objects/pixels.h"

namespace basil {

// A rectangle with exclusive right and bottom edges.
struct Rect {
  int32_t l = 0, t = 0, r = 0, b = 0;
  bool operator==(const Rect&) const = default;
};

// The rectangle two corners span, left <= right and top <= bottom.
Rect Normalised(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The part of `rect` inside a width x height picture (empty: l == r or t == b).
Rect Clipped(Rect rect, int32_t width, int32_t height);

void FillPixels(PixelView view, Rect rect, uint32_t pixel);

// Fills the 4-connected area around (x, y) whose pixels are `surface` with
// `fill`. Nothing happens when (x, y) is outside or not of that colour.
void FloodFill(PixelView view, int32_t x, int32_t y, uint32_t surface, uint32_t fill);

// One pixel of a three-operand raster operation: the operation's byte (bits
// 16-23 of a copy mode) gives the result bit for each combination of
// pattern, source and destination bits.
uint32_t Rop3(uint8_t op, uint32_t pattern, uint32_t source, uint32_t dest);

// What a copy of one picture into another does besides the pixels.
struct CopyStyle {
  uint32_t copyMode = 0x00CC0020;  // the destination canvas's copy mode
  uint32_t pattern = 0;            // its brush, as a pixel
  int64_t transparent = -1;        // source pixels of this value are left out; -1 none
};

// Copies rectangle `from` of `source` into rectangle `to` of `dest`,
// scaled to its size by nearest pixel; a rectangle given right-to-left or
// bottom-to-top mirrors the copy. Source pixels outside `source` leave the
// destination as it is.
void StretchCopy(PixelView dest, Rect to, PixelView source, Rect from, const CopyStyle& style);

// The rotation of the canvas operation Rotate: every pixel (o, m) of `out`
// (already sized width x height) takes the pixel of `in` that a turn by
// `degrees` about (xc, yc) brings there, or in's pixel (0, 0) when that
// lies outside width x height or outside `in`.
void Rotate(PixelView in, PixelView out, double xc, double yc, double degrees);

}  // namespace basil
