// The process entry. A bound copy of the engine (an image and its trailer
// appended after the ELF contents) runs its own image with every argument
// passed to the program; the bare engine is a runner: basil PROGRAM [ARGS...].
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/loader.h"
#include "engine/startup.h"
#include "platform/fd_io.h"

namespace {

const char kUsage[] =
    "usage: basil PROGRAM [ARGUMENTS...]\n"
    "Runs a compiled program: an image file made by basil-asm, or an executable\n"
    "with a program image appended. The program sees PROGRAM as parameter 0 and\n"
    "ARGUMENTS as parameters 1 and up.\n"
    "  --help     show this text\n"
    "  --version  show the engine's version\n";

// Reads the whole file with plain reads: a C++ stream here would set up the
// standard locales, a good share of an empty program's start-up.
bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    ssize_t got = basil::ReadOnce(fd, chunk, sizeof chunk);
    if (got <= 0) {
      int error = errno;
      close(fd);
      errno = error;
      return got == 0;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

std::string AbsolutePath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

}  // namespace

int main(int argc, char** argv) {
  // Bound or bare: only the headers of our own file are read to tell.
  std::string self = AbsolutePath("/proc/self/exe");
  int fd = open(self.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    std::fprintf(stderr, "basil: cannot read the engine's own file %s\n", self.c_str());
    return basil::kExitBadImage;
  }
  uint64_t elfEnd = basil::ElfContentsEnd(fd);
  if (elfEnd != 0 && static_cast<uint64_t>(st.st_size) > elfEnd) {  // bound: the program is ours
    // Only what follows the ELF contents is needed: the image and trailer.
    std::vector<uint8_t> tail(static_cast<size_t>(st.st_size - elfEnd));
    if (pread(fd, tail.data(), tail.size(), static_cast<off_t>(elfEnd)) != static_cast<ssize_t>(tail.size())) {
      std::fprintf(stderr, "basil: cannot read the engine's own file %s\n", self.c_str());
      return basil::kExitBadImage;
    }
    close(fd);
    std::vector<std::string> args(argv + 1, argv + argc);
    return basil::StartUp(tail, self, args);
  }
  close(fd);

  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return basil::kExitBadImage;
  }
  if (!std::strcmp(argv[1], "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::puts("basil " BASIL_VERSION);
    return 0;
  }
  std::vector<uint8_t> program;
  if (!ReadFile(argv[1], program)) {
    std::fprintf(stderr, "basil: cannot read %s: %s\n", argv[1], std::strerror(errno));
    return basil::kExitBadImage;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  return basil::StartUp(program, AbsolutePath(argv[1]), args);
}
