// basil-dis: any image file, bound executable or program made for the
// original engine back to assembly text.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/isa/asm.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: basil-dis FILE\nWrites the program image in FILE as assembly text "
               "(docs/assembly.md) to standard output.\n", argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) { std::fprintf(stderr, "basil-dis: cannot read %s\n", argv[1]); return 1; }
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<uint8_t> image;
  if (!basil::isa::ImageOfFile(file, image)) {
    std::fprintf(stderr, "basil-dis: %s holds no program image\n", argv[1]);
    return 1;
  }
  std::fputs(basil::isa::Disassemble(image).c_str(), stdout);
  return 0;
}
