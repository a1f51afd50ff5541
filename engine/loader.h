// Finding the program image in a file and walking its preamble.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace basil {

// Reads the image that ends `file` (image bytes, then a 4-byte length).
// Returns false with a message when the file is too short or the trailer
// asks for more bytes than the file has; `image` is empty when the trailer
// is 0 (no program appended).
bool ExtractImage(const std::vector<uint8_t>& file, std::vector<uint8_t>& image, std::string& error,
                  uint32_t& trailer);

// Installs `image` in the runtime and walks the preamble: skip blocks,
// resource blocks (into the resource table), the data block (data origin
// and pointer). Leaves the position at the first opcode. Returns false with
// a message (and the position where the walk failed) when the preamble is
// corrupt; nothing may run then.
bool LoadImage(Runtime& rt, std::vector<uint8_t> image, std::string& error);

// True when at least 5 bytes of code follow the preamble.
inline bool HasCode(const Runtime& rt) { return rt.pos < rt.size - 4; }

// The end of the ELF contents of the file at `path` (the furthest of the
// section header table, the sections and the segments); 0 when the file is
// not an ELF file. Anything after that end is an appended image.
uint64_t ElfContentsEnd(const std::vector<uint8_t>& file);
uint64_t ElfContentsEnd(int fd);

}  // namespace basil
