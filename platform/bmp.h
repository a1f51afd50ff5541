// BMP and icon files, read and written without a toolkit: what bitmaps
// save, what the picture register's icons hold, what the null window layer
// decodes, and how long a BMP inside a stream is.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basil {

// A BMP file of `pixels` (0x00RRGGBB rows, top first, `stride` apart):
// uncompressed, 24 or 32 bits a pixel, rows bottom-up as the format keeps
// them.
std::string EncodeBmp(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int bits);

// Decodes a BMP file into 0x00RRGGBB rows, top first: 1, 4 and 8 bits a
// pixel through the colour table, 16, 24 and 32 bits, bit fields, and the
// run-length encodings RLE8 and RLE4. Returns "" on success, else what is
// wrong with the file (nothing is read or written outside the bytes and the
// picture). An index beyond the colour table is black; what a run-length
// picture's runs never reach has colour 0 of the table.
std::string ReadBmp(std::string_view file, std::vector<uint32_t>& pixels, int32_t* width, int32_t* height);
// ReadBmp, true on success.
bool DecodeBmp(std::string_view file, std::vector<uint32_t>& pixels, int32_t* width, int32_t* height);

// An icon file (ICO) of one 32-bit image: pixels equal to `transparent`
// (-1: none) are left out through the icon's mask.
std::string EncodeIco(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int64_t transparent);

// Decodes an icon file's first image when it is an uncompressed 24- or
// 32-bit bitmap; false for anything else.
bool DecodeIco(std::string_view file, std::vector<uint32_t>& pixels, int32_t* width, int32_t* height);

// The length a BMP file says it has (its header's file size), 0 when the
// bytes do not start a BMP file.
uint32_t BmpFileLength(std::string_view header);

}  // namespace basil
