/*
 * Turns bitmap bytes into small ARGB outline pictures and packs several of them into one strip of
 * equal cells. A picture's transparent colour is the colour of its bottom-left pixel. The cells
 * can be scaled to a common height and are emitted as little-endian bytes. PartsOfStyle maps a
 * style number to the three outline part flags.
 */
#include "objects/outline_pictures.h"

#include <algorithm>

#include "engine/error.h"
#include "objects/layer.h"

namespace basil {

OutlinePicture DecodeOutlinePicture(const BasilGui& gui, std::string_view bytes) {
  int32_t w = 0, h = 0;
  const uint32_t* pixels = nullptr;
  // Fails on a nonzero decode result, a null pixel buffer or a nonpositive size.
  if (gui.raster.decode(Bytes(bytes), &w, &h, &pixels) != 0 || !pixels || w <= 0 || h <= 0)
    Fail("Bitmap image is not valid");
  OutlinePicture p;
  p.width = std::min(w, kMaxOutlinePictureSide), p.height = std::min(h, kMaxOutlinePictureSide);
  // The transparent colour comes from the full image's bottom-left pixel, even when the picture is
  // cropped from the top-left to kMaxOutlinePictureSide.
  const uint32_t clear = pixels[static_cast<size_t>(h - 1) * static_cast<size_t>(w)] & 0xFFFFFFu;
  p.argb.reserve(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
  for (int32_t y = 0; y < p.height; ++y) {
    for (int32_t x = 0; x < p.width; ++x) {
      const uint32_t rgb = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] & 0xFFFFFFu;
      // Pixels matching the transparent colour become 0; all others are made fully opaque.
      p.argb.push_back(rgb == clear ? 0 : rgb | 0xFF000000u);
    }
  }
  return p;
}

OutlineParts PartsOfStyle(int32_t style) {
  static constexpr OutlineParts kParts[] = {
      {false, false, false}, {false, true, false}, {false, false, true},
      {false, true, true},   {true, true, false},  {true, true, true},
  };
  // Styles outside 0-5 behave as style 5.
  return style >= 0 && style < 6 ? kParts[style] : kParts[5];
}

PictureCell PictureList(const OutlinePicture (&pictures)[kOutlinePictureCount], std::initializer_list<int32_t> which,
                        int32_t stretchTo) {
  PictureCell cell;
  stretchTo = std::min(stretchTo, kMaxOutlinePictureSide);
  // The size each picture is drawn at.
  auto sizeOf = [&](const OutlinePicture& p, int32_t& w, int32_t& h) {
    w = p.width, h = p.height;
    if (stretchTo > 0 && !p.Empty()) {
      // Stretching keeps the aspect ratio: a 32x16 picture stretched to 8 is drawn 16x8, with the
      // width clamped to 1..kMaxOutlinePictureSide.
      h = stretchTo;
      w = std::clamp<int32_t>(static_cast<int32_t>(int64_t{p.width} * stretchTo / p.height), 1, kMaxOutlinePictureSide);
    }
  };
  bool any = false;
  for (int32_t k : which) {
    const OutlinePicture& p = pictures[k];
    if (p.Empty()) continue;
    int32_t w = 0, h = 0;
    sizeOf(p, w, h);
    cell.width = std::max(cell.width, w), cell.height = std::max(cell.height, h);
    any = true;
  }
  if (!any) return PictureCell{};
  // The count covers every index in which, so an empty picture still takes a blank cell.
  cell.count = static_cast<int32_t>(which.size());
  const size_t area = static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height);
  std::vector<uint32_t> out(area * which.size(), 0);
  size_t at = 0;
  for (int32_t k : which) {
    const OutlinePicture& p = pictures[k];
    int32_t w = 0, h = 0;
    sizeOf(p, w, h);
    // Each picture is centred in its cell and sampled nearest-neighbour from the source.
    const int32_t left = (cell.width - w) / 2, top = (cell.height - h) / 2;
    for (int32_t y = 0; y < h && !p.Empty(); ++y) {
      const int32_t sy = static_cast<int32_t>(int64_t{y} * p.height / h);
      for (int32_t x = 0; x < w; ++x) {
        const int32_t sx = static_cast<int32_t>(int64_t{x} * p.width / w);
        out[at + static_cast<size_t>(top + y) * static_cast<size_t>(cell.width) + static_cast<size_t>(left + x)] =
            p.argb[static_cast<size_t>(sy) * static_cast<size_t>(p.width) + static_cast<size_t>(sx)];
      }
    }
    at += area;
  }
  cell.pixels.resize(out.size() * 4);
  for (size_t i = 0; i < out.size(); ++i)
    for (int b = 0; b < 4; ++b) cell.pixels[i * 4 + static_cast<size_t>(b)] = static_cast<char>(out[i] >> (8 * b));
  return cell;
}

}  // namespace basil
