/*
 * Wraps write, read and poll so that callers get a whole write, one completed read request or a
 * readiness check, each retried when a signal interrupts the call.
 */
#include "platform/fd_io.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace basil {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A full non-blocking descriptor is waited on with no timeout until it is writable, and then
      // the write is tried again.
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, -1);
    } else {
      // A zero-byte write, or any other error, ends the loop with false.
      return false;
    }
  }
  return true;
}

ssize_t ReadOnce(int fd, char* buffer, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool Readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  int n;
  // An interrupted poll restarts with the full timeout again.
  do n = ::poll(&p, 1, timeout_ms);
  while (n < 0 && errno == EINTR);
  return n > 0;  // POLLIN, POLLHUP, POLLERR and POLLNVAL all end a wait
}

}  // namespace basil
