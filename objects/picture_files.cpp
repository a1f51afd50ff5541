#include "objects/picture_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/error.h"
#include "objects/layer.h"
#include "objects/streams.h"
#include "platform/bmp.h"
#include "platform/fd_io.h"
#include "platform/files.h"

namespace basil {
namespace {

// The file kind a name's extension asks for: "png", "jpg" or "bmp".
std::string KindOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  std::string ext = dot == std::string_view::npos ? "" : std::string(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "png") return "png";
  if (ext == "jpg" || ext == "jpeg") return "jpg";
  return "bmp";
}

void WriteFile(std::string_view name, std::string_view bytes) {
  const std::string path = ResolveName(name);
  const int fd = path.empty() ? -1 : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    Fail("Cannot create file \"%.*s\". %s", static_cast<int>(name.size()), name.data(),
         std::strerror(path.empty() ? ENOENT : errno));
  const bool ok = WriteAll(fd, bytes);
  const int error = errno;
  close(fd);
  if (!ok) Fail("Stream write error (%s)", std::strerror(error));
}

}  // namespace

std::string BmpOf(const Picture& picture, int bits) {
  const PixelView v = picture.View();
  return EncodeBmp(v.pixels, v.width, v.height, v.stride, bits);
}

void SavePicture(Runtime& rt, const Picture& picture, std::string_view name, int bits) {
  const std::string kind = KindOf(name);
  std::string bytes;
  if (kind == "bmp") {
    bytes = BmpOf(picture, bits);
  } else {
    const BasilSurface s = picture.Surface();
    BasilBytes out{nullptr, 0};
    if (picture.Empty() || Layer(rt).raster.encode(&s, Bytes(kind), &out) != 0) Fail("Invalid graphic format");
    bytes.assign(out.data, out.size);
  }
  if (!rt.sandboxed) WriteFile(name, bytes);
}

// A BMP file in a stream: the 14-byte file header at the position, then
// the rest of the length it gives; fewer bytes than that are the platform's
// "Stream read error", a header that starts no BMP file an invalid bitmap.
std::string ReadPictureFromStream(Runtime& rt, const ObjRef& stream) {
  Stream& s = StreamOf(rt, stream);
  std::string bytes(14, '\0');
  ReadExactly(s, bytes.data(), 14);
  const uint32_t length = BmpFileLength(bytes);
  if (length < 14) Fail("Bitmap image is not valid");
  if (length - 14 > s.Size() - s.Position()) Fail("Stream read error");
  bytes.resize(length);
  ReadExactly(s, bytes.data() + 14, length - 14);
  return bytes;
}

void WritePictureToStream(Runtime& rt, const ObjRef& stream, std::string_view bytes) {
  WriteBytes(StreamOf(rt, stream), bytes);
}

}  // namespace basil
