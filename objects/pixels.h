// Pictures in the engine's memory: what bitmaps, the backing pictures of
// forms and the picture register draw on.
//
// A picture is rows of 32-bit pixels 0x00RRGGBB, top row first. The window
// layer draws on that memory in place (it wraps it, never copies or frees
// it) and may set the top byte, so every read masks it off. Colours of
// programs are 0x00BBGGRR: PixelOf and ColourOf convert.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gui_abi.h"

namespace basil {

// The largest picture a program may make: each side at most 32767 pixels
// and 16M pixels (64 MB) in all; and all pictures together at most 64M
// pixels (256 MB). Larger sizes are run-time errors, not allocations.
inline constexpr int32_t kMaxPictureSide = 32767;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 24;
inline constexpr int64_t kMaxPixelsInAll = int64_t{1} << 26;

inline constexpr uint32_t kPixelMask = 0x00FFFFFF;
// What the core writes: the toolkit's opaque form of the colour.
inline constexpr uint32_t kOpaque = 0xFF000000;

// A colour of a program (0x00BBGGRR, already resolved) as a pixel, and back.
constexpr uint32_t PixelOf(int32_t colour) {
  const uint32_t c = static_cast<uint32_t>(colour);
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
constexpr int32_t ColourOf(uint32_t pixel) {
  return static_cast<int32_t>((pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF));
}

// Pixels someone else owns. Coordinates outside it are never touched.
struct PixelView {
  uint32_t* pixels = nullptr;
  int32_t width = 0, height = 0, stride = 0;  // stride in pixels

  bool Contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t Get(int32_t x, int32_t y) const { return pixels[static_cast<int64_t>(y) * stride + x] & kPixelMask; }
  void Set(int32_t x, int32_t y, uint32_t pixel) {
    pixels[static_cast<int64_t>(y) * stride + x] = pixel | kOpaque;
  }
  uint32_t* Row(int32_t y) const { return pixels + static_cast<int64_t>(y) * stride; }
};

// A picture the engine owns. Its memory moves only when its size changes;
// the window layer is told before memory it may be drawing on goes away.
class Picture {
 public:
  Picture() = default;
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // New size; what the old picture had in the overlap stays, the rest is
  // `fill`. Negative sides count as 0; a size beyond the limits is a
  // run-time error and leaves the picture as it was.
  void Resize(int32_t width, int32_t height, uint32_t fill);
  // Becomes a copy of `pixels` (width x height, `stride` pixels a row).
  void Assign(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride);
  void CopyFrom(const Picture& other);
  void Fill(uint32_t pixel);

  PixelView View();
  PixelView View() const { return const_cast<Picture*>(this)->View(); }
  // The layer's description of it, to draw on or show.
  BasilSurface Surface() const;

 private:
  void Replace(std::vector<uint32_t> pixels, int32_t width, int32_t height);
  // Fails when growing to `pixels` would pass the limit of all pictures.
  void Reserve(int64_t pixels) const;
  std::vector<uint32_t> pixels_;
  int32_t width_ = 0, height_ = 0;
};

// Fails with a run-time error when width x height is too large for a picture.
void CheckPictureSize(int64_t width, int64_t height);

}  // namespace basil
