// The process entry. A bound copy of the engine (an image and its trailer
// appended after the ELF contents) runs its own image with every argument
// passed to the program; the bare engine is a runner: basil PROGRAM [ARGS...].
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/loader.h"
#include "engine/startup.h"

namespace {

const char kUsage[] =
    "usage: basil PROGRAM [ARGUMENTS...]\n"
    "Runs a compiled program: an image file made by basil-asm, or an executable\n"
    "with a program image appended. The program sees PROGRAM as parameter 0 and\n"
    "ARGUMENTS as parameters 1 and up.\n"
    "  --help     show this text\n"
    "  --version  show the engine's version\n";

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string AbsolutePath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string self = AbsolutePath("/proc/self/exe");
  std::vector<uint8_t> own;
  if (!ReadFile(self.c_str(), own)) {
    std::fprintf(stderr, "basil: cannot read the engine's own file %s\n", self.c_str());
    return basil::kExitBadImage;
  }
  uint64_t elfEnd = basil::ElfContentsEnd(own);
  if (elfEnd != 0 && own.size() > elfEnd) {  // bound: the program is ours
    std::vector<std::string> args(argv + 1, argv + argc);
    return basil::StartUp(own, self, args);
  }
  own.clear();
  own.shrink_to_fit();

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
