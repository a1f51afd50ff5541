// The assembler and disassembler of program images.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace basil::isa {

struct AsmError : std::runtime_error {
  int line;
  AsmError(int line, const std::string& message)
      : std::runtime_error(message), line(line) {}
};

// Turns assembly text into image bytes (without the 4-byte trailer).
// Resource files are looked up relative to `baseDir`.
std::vector<uint8_t> Assemble(const std::string& source, const std::string& baseDir);

// Turns image bytes into assembly text that assembles to the same bytes.
std::string Disassemble(const std::vector<uint8_t>& image);

// The image of a file: an image file with its trailer, or an executable
// with an image appended (bound engine or a program made for the original
// engine). Returns false when the file holds no image. A file that is not
// an ELF file and has no trailer that fits is taken as a bare image.
bool ImageOfFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& image);

}  // namespace basil::isa
