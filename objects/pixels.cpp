/*
 * Keeps pictures as vectors of 32-bit pixels and counts the pixels of all live pictures in one
 * file-level total, so Reserve can refuse growth past kMaxPixelsInAll before any allocation. Every
 * change of buffer goes through Replace, which has an open window layer forget the old memory
 * before it is freed and then updates the total; the destructor does the same on the way out.
 */
#include "objects/pixels.h"

#include <algorithm>
#include <cstring>

#include "engine/error.h"
#include "objects/layer.h"

namespace basil {

void CheckPictureSize(int64_t width, int64_t height) {
  // Both sides are checked before the product, which is taken in 64 bits.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
    Fail("A picture of %lld x %lld pixels is too large (at most %d on a side and %lld pixels)",
         static_cast<long long>(width), static_cast<long long>(height), kMaxPictureSide,
         static_cast<long long>(kMaxPicturePixels));
}

namespace {

// The pixels of every picture there is.
int64_t pixelsInAll = 0;

}  // namespace

void Picture::Reserve(int64_t pixels) const {
  // This picture's current pixels count as freed: growing from 100 to 150 pixels adds 50 to the
  // total.
  const int64_t after = pixelsInAll - static_cast<int64_t>(pixels_.size()) + pixels;
  if (after > kMaxPixelsInAll)
    Fail("Not enough memory for pictures: %lld pixels in all would pass the limit of %lld",
         static_cast<long long>(after), static_cast<long long>(kMaxPixelsInAll));
}

Picture::~Picture() {
  pixelsInAll -= static_cast<int64_t>(pixels_.size());
  if (const BasilGui* gui = OpenLayer(); gui && !pixels_.empty()) gui->raster.forget(pixels_.data());
}

void Picture::Replace(std::vector<uint32_t> pixels, int32_t width, int32_t height) {
  // The layer may hold a painter on the old memory: it lets go first.
  if (const BasilGui* gui = OpenLayer(); gui && !pixels_.empty()) gui->raster.forget(pixels_.data());
  pixelsInAll += static_cast<int64_t>(pixels.size()) - static_cast<int64_t>(pixels_.size());
  pixels_ = std::move(pixels);
  width_ = width, height_ = height;
}

void Picture::Resize(int32_t width, int32_t height, uint32_t fill) {
  width = std::max(width, 0), height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  CheckPictureSize(width, height);
  Reserve(int64_t{width} * height);
  // New parts take the fill, made opaque; the rows below copy the overlapping top-left part.
  std::vector<uint32_t> fresh(static_cast<size_t>(width) * height, fill | kOpaque);
  const int32_t w = std::min(width, width_), h = std::min(height, height_);
  for (int32_t y = 0; y < h && w > 0; ++y)
    std::memcpy(fresh.data() + static_cast<size_t>(y) * width, pixels_.data() + static_cast<size_t>(y) * width_,
                w * sizeof(uint32_t));
  Replace(std::move(fresh), width, height);
}

void Picture::Assign(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride) {
  width = std::max(width, 0), height = std::max(height, 0);
  CheckPictureSize(width, height);
  Reserve(int64_t{width} * height);
  std::vector<uint32_t> fresh(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      fresh[static_cast<size_t>(y) * width + x] = pixels[static_cast<int64_t>(y) * stride + x] | kOpaque;
  // Reserve has already run here, and at the same size the total does not change.
  if (width == width_ && height == height_) {
    // Same size: same memory, so a layer showing it keeps showing it.
    std::copy(fresh.begin(), fresh.end(), pixels_.begin());
    return;
  }
  Replace(std::move(fresh), width, height);
}

void Picture::CopyFrom(const Picture& other) {
  // Copying a picture onto itself does nothing.
  if (&other != this) Assign(other.pixels_.data(), other.width_, other.height_, other.width_);
}

void Picture::Fill(uint32_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel | kOpaque); }

// Rows are packed, so the stride equals the width.
PixelView Picture::View() { return PixelView{pixels_.data(), width_, height_, width_}; }

BasilSurface Picture::Surface() const {
  return BasilSurface{const_cast<uint32_t*>(pixels_.data()), width_, height_, width_, 0, 0};
}

}  // namespace basil
