/*
 * Implements the stream over a file descriptor. Open maps the mode to open flags, resolves the
 * program's name to a host path, and refuses folders, reporting through `error` and a null result.
 * Read and Write loop over pread and pwrite at position_ plus what has moved so far, in pieces of
 * at most kChunk. They retry on EINTR and advance position_ by the bytes moved. After opening,
 * errors go through Fail.
 */
#include "objects/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/error.h"
#include "platform/files.h"

namespace basil {
namespace {

// Create is chosen only when all eight of bits 8-15 are set. For example, 0xFF02 creates, while
// 0x0F00 does not and falls to the low two bits, reading.
constexpr int32_t kCreateBits = 0xFF00;
// One system call moves at most this much, so counts stay in range.
constexpr int64_t kChunk = int64_t{1} << 30;

// For example, ("Cannot open file", "A.TXT", ENOENT) gives: Cannot open file "A.TXT". and then the
// system's text for ENOENT.
std::string Message(const char* what, std::string_view name, int error) {
  return std::string(what) + " \"" + std::string(name) + "\". " + std::strerror(error);
}

}  // namespace

std::unique_ptr<FileStream> FileStream::Open(std::string_view name, int32_t mode, std::string* error) {
  const bool create = (mode & kCreateBits) == kCreateBits;
  const char* what = create ? "Cannot create file" : "Cannot open file";
  int flags = O_CLOEXEC;
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (mode & 3) {
      case 0: flags |= O_RDONLY; break;
      case 1: flags |= O_WRONLY; break;
      case 2: flags |= O_RDWR; break;
      default:
        *error = Message(what, name, EINVAL);
        return nullptr;
    }
  }
  const std::string path = ResolveName(name);
  // A name that resolves to no host path is reported as no such file.
  if (path.empty()) {
    *error = Message(what, name, ENOENT);
    return nullptr;
  }
  // The 0666 permissions matter only with O_CREAT, and the process umask narrows them.
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    *error = Message(what, name, errno);
    return nullptr;
  }
  // A directory opens for reading on this system but is no file.
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // The descriptor is closed before the error return, so a refused folder holds no descriptor.
    close(fd);
    *error = Message(what, name, EISDIR);
    return nullptr;
  }
  return std::unique_ptr<FileStream>(new FileStream(fd));
}

FileStream::~FileStream() { close(fd_); }

int64_t FileStream::Read(void* to, int64_t count) {
  int64_t done = 0;
  auto* bytes = static_cast<char*>(to);
  while (done < count) {
    // The explicit offset leaves the descriptor's own offset untouched, so position_ alone tracks
    // where the stream is.
    const ssize_t got = pread(fd_, bytes + done, static_cast<size_t>(std::min(count - done, kChunk)),
                              static_cast<off_t>(position_ + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("Stream read error: %s", std::strerror(errno));
    // Zero bytes means end of file, so Read can return less than count, down to 0.
    if (got == 0) break;
    done += got;
  }
  position_ += done;
  return done;
}

void FileStream::Write(const void* from, int64_t count) {
  int64_t done = 0;
  const auto* bytes = static_cast<const char*>(from);
  while (done < count) {
    const ssize_t put = pwrite(fd_, bytes + done, static_cast<size_t>(std::min(count - done, kChunk)),
                               static_cast<off_t>(position_ + done));
    if (put < 0 && errno == EINTR) continue;
    // A write of zero bytes is reported as ENOSPC. The bytes already written are added to
    // position_ before Fail.
    if (put <= 0) {
      position_ += done;
      Fail("Stream write error: %s", std::strerror(put < 0 ? errno : ENOSPC));
    }
    done += put;
  }
  position_ += done;
}

int64_t FileStream::Size() {
  struct stat st;
  if (fstat(fd_, &st) != 0) Fail("Stream read error: %s", std::strerror(errno));
  return st.st_size;
}

void FileStream::SetSize(int64_t size) {
  if (size < 0) Fail("Stream size %lld is negative", static_cast<long long>(size));
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) Fail("Stream write error: %s", std::strerror(errno));
  // Shrinking below the position pulls it back to the new end; growing leaves it where it was.
  if (position_ > size) position_ = size;
}

}  // namespace basil
