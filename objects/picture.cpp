#include "objects/picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "engine/error.h"
#include "engine/resource.h"
#include "platform/fd_io.h"
#include "platform/files.h"

namespace basil {

std::string ReadPictureFile(std::string_view name) {
  const std::string path = ResolveName(name);
  const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("Cannot open file \"%.*s\". No such file or directory", static_cast<int>(name.size()), name.data());
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ReadOnce(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

std::string ResourcePicture(Runtime& rt, int32_t number) { return std::string(ResourceNumbered(rt, number)); }

int32_t IconHandle(const std::string& icon) {
  static std::vector<std::string> icons;
  if (icon.empty()) return 0;
  auto it = std::find(icons.begin(), icons.end(), icon);
  if (it == icons.end()) it = icons.insert(icons.end(), icon);
  return 0x0C000010 + static_cast<int32_t>(it - icons.begin()) * 4;
}

}  // namespace basil
