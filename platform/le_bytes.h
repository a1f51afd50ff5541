// Little-endian fields of file formats (bitmaps, image-list files): read
// from a byte string at an offset the caller has already bounds-checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace basil {

inline uint16_t Le16(std::string_view s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

inline uint32_t Le32(std::string_view s, size_t at) {
  return static_cast<uint32_t>(Le16(s, at)) | static_cast<uint32_t>(Le16(s, at + 2)) << 16;
}

}  // namespace basil
