#include "console/textout.h"

#include <unistd.h>

#include <cerrno>

namespace basil {

void WriteStandardOutput(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(1, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a closed or broken output loses the text, as a console would
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace basil
