// basil-dis: any image file, bound executable or program made for the
// original engine back to assembly text.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/isa/asm.h"

const char kUsage[] =
    "usage: basil-dis [--raw] FILE\n"
    "Writes the program image in FILE (an image file, a bound program or an\n"
    "executable made for the original engine) as assembly text\n"
    "(docs/assembly.md) to standard output. With --raw, FILE is a bare image\n"
    "without the 4-byte length after it.\n";

int main(int argc, char** argv) {
  // --raw counts only as the first of exactly two arguments. The path is always the last argument,
  // so with no arguments it is the program's own name, and the check below rejects the call.
  bool raw = argc == 3 && std::string(argv[1]) == "--raw";
  const char* path = argv[argc - 1];
  if ((argc != 2 && !raw) || path[0] == '-') {
    // --help is recognised only here, as the sole argument: usage goes to standard output with
    // status 0, and any other misuse goes to standard error with status 2.
    bool help = argc == 2 && std::string(argv[1]) == "--help";
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) { std::fprintf(stderr, "basil-dis: cannot read %s\n", path); return 1; }
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<uint8_t> image;
  if (raw) {
    // A bare image is taken whole, with no trailer to strip.
    image = file;
  } else if (!basil::isa::ImageOfFile(file, image)) {
    std::fprintf(stderr, "basil-dis: %s holds no program image\n", path);
    return 1;
  }
  std::fputs(basil::isa::Disassemble(image).c_str(), stdout);
  return 0;
}
