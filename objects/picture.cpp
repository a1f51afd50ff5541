/*
 * Reads picture bytes from a file or an embedded resource, decodes them through the window layer's
 * raster decoder, and hands out icon handles. RegisterPicture picks the picture the register
 * points at: the picture of a Bitmap or Image source object with that object's transparent pixel,
 * or else the register's own bitmap with -1.
 */
#include "objects/picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "engine/error.h"
#include "engine/resource.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/object.h"
#include "objects/registry.h"
#include "platform/fd_io.h"
#include "platform/files.h"

namespace basil {

std::string ReadPictureFile(std::string_view name) {
  const std::string path = ResolveName(name);
  // A name that resolves to an empty path is treated like a file that fails to open, so both give
  // the same stream error.
  const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("Cannot open file \"%.*s\". No such file or directory", static_cast<int>(name.size()), name.data());
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ReadOnce(fd, chunk, sizeof chunk);
    // A read error and end of file both end the loop, so whatever bytes were read before it are
    // returned.
    if (got <= 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

std::string ResourcePicture(Runtime& rt, int32_t number) { return std::string(ResourceNumbered(rt, number)); }

PictureSource RegisterPicture(Runtime& rt) {
  PictureRegister& reg = RunState(rt).picture;
  if (reg.sourceClass == kBitmap || reg.sourceClass == kImage) {
    Object& source = ObjectAt(rt, reg.sourceClass, reg.sourceIndex);
    if (Picture* picture = source.PictureBitmap()) return PictureSource{picture, source.TransparentPixel()};
  }
  return PictureSource{&reg.bitmap, -1};
}

void DecodePicture(Runtime& rt, std::string_view bytes, Picture& into) {
  int32_t w = 0, h = 0;
  const uint32_t* pixels = nullptr;
  // Zero width or height may come with null pixels. A failed decode, a negative size, or a nonzero
  // area with no pixels is the bitmap error.
  if (Layer(rt).raster.decode(Bytes(bytes), &w, &h, &pixels) != 0 || w < 0 || h < 0 || (w * int64_t{h} != 0 && !pixels))
    Fail("Bitmap image is not valid");
  into.Assign(pixels, w, h, w);
}

int32_t IconHandle(const std::string& icon) {
  static std::vector<std::string> icons;
  if (icon.empty()) return 0;
  auto it = std::find(icons.begin(), icons.end(), icon);
  if (it == icons.end()) it = icons.insert(icons.end(), icon);
  // The handle is 0x0C000010 plus four times the icon's place in a list that never shrinks. The
  // second distinct icon gets 0x0C000014.
  return 0x0C000010 + static_cast<int32_t>(it - icons.begin()) * 4;
}

}  // namespace basil
