/*
 * Builds a scene texture from a picture file by decoding it and copying its pixels; a sandboxed
 * run, an empty picture or a RunError while reading or decoding gives nullptr instead.
 */
#include "objects/texture_files.h"

#include "engine/error.h"
#include "objects/picture.h"

namespace basil {

std::shared_ptr<scene::Texture> LoadTexture(Runtime& rt, std::string_view name) {
  if (rt.sandboxed) return nullptr;
  try {
    Picture picture;
    DecodePicture(rt, ReadPictureFile(name), picture);
    if (picture.Empty()) return nullptr;
    auto t = std::make_shared<scene::Texture>();
    const PixelView v = picture.View();
    t->width = v.width, t->height = v.height;
    t->pixels.reserve(static_cast<size_t>(v.width) * v.height);
    // Rows outer and columns inner, so pixel (x, y) lands at index y * width + x.
    for (int32_t y = 0; y < v.height; ++y)
      for (int32_t x = 0; x < v.width; ++x) t->pixels.push_back(v.Get(x, y));
    return t;
  } catch (const RunError&) {
    // The error is swallowed, so a texture that fails to load is never reported to the program.
    return nullptr;
  }
}

}  // namespace basil
