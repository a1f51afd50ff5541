/*
 * Writes BMP files and single-image icon files from 0x00RRGGBB pixel rows, decodes the first image
 * of an icon, and reads the length a BMP header gives. Multi-byte fields are little-endian,
 * written through Put16 and Put32 and read through Le16 and Le32. Both encoders walk the source
 * rows from last to first, since both formats store rows bottom-up.
 */
#include "platform/bmp.h"

#include "platform/le_bytes.h"

namespace basil {
namespace {

// Low byte first, as every field in both formats is stored.
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8 & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The 14-byte file header plus the 40-byte information header; pixel data starts right after them.
constexpr uint32_t kHeaders = 14 + 40;

}  // namespace

std::string EncodeBmp(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int bits) {
  if (bits != 32) bits = 24;
  // Rows are padded to four bytes: 3 pixels at 24 bits take 9 bytes and are stored as 12.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * bits / 8 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  std::string out;
  out.reserve(kHeaders + imageBytes);
  out += "BM";
  Put32(out, kHeaders + imageBytes);
  Put32(out, 0);
  Put32(out, kHeaders);
  Put32(out, 40);  // the information header
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: rows bottom-up
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);  // uncompressed
  Put32(out, imageBytes);
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<int64_t>(y) * stride;
    const size_t start = out.size();
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      // The bytes go blue, green, red, because the low byte of 0x00RRGGBB is blue.
      out.push_back(static_cast<char>(p & 0xFF));
      out.push_back(static_cast<char>(p >> 8 & 0xFF));
      out.push_back(static_cast<char>(p >> 16 & 0xFF));
      if (bits == 32) out.push_back('\0');
    }
    // Zero padding fills each row up to rowBytes.
    out.append(rowBytes - (out.size() - start), '\0');
  }
  return out;
}

std::string EncodeIco(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int64_t transparent) {
  // The AND mask has one bit per pixel, with rows padded to 32 bits: a width of 10 pixels takes 4
  // bytes.
  const uint32_t maskRow = ((static_cast<uint32_t>(width) + 31) / 32) * 4;
  const uint32_t xorBytes = static_cast<uint32_t>(width) * height * 4, andBytes = maskRow * height;
  const uint32_t imageBytes = 40 + xorBytes + andBytes;
  std::string out;
  Put16(out, 0);
  Put16(out, 1);  // an icon
  Put16(out, 1);  // one image
  // A directory entry stores a side of 256 or more as 0.
  out.push_back(static_cast<char>(width >= 256 ? 0 : width));
  out.push_back(static_cast<char>(height >= 256 ? 0 : height));
  out.push_back('\0');
  out.push_back('\0');
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, imageBytes);
  // The image starts after the 6-byte directory header and its single 16-byte entry.
  Put32(out, 22);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height) * 2);  // the image and its mask
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  std::string mask(andBytes, '\0');
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<int64_t>(y) * stride;
    // Mask rows follow the pixel rows bottom-up, so the picture's last row is mask row 0.
    const uint32_t maskAt = static_cast<uint32_t>(height - 1 - y) * maskRow;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = row[x] & 0x00FFFFFF;
      const bool clear = p == transparent;
      // Transparent pixels are written fully clear, and all others get alpha 0xFF. A transparent
      // value of -1 never equals a 24-bit value, so then nothing is cleared.
      Put32(out, clear ? 0 : (p | 0xFF000000u));
      // Bits run high first within a byte: x = 9 sets 0x40 in byte 1.
      if (clear) mask[maskAt + x / 8] = static_cast<char>(mask[maskAt + x / 8] | (0x80 >> (x % 8)));
    }
  }
  return out + mask;
}

bool DecodeIco(std::string_view data, std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) {
  // Needs the directory header and the first entry, a type of 1 and at least one image.
  if (data.size() < 6 + 16 || Le16(data, 0) != 0 || Le16(data, 2) != 1 || Le16(data, 4) < 1) return false;
  const uint32_t size = Le32(data, 14), offset = Le32(data, 18);
  // Bounds are tested by subtraction so that offset plus size cannot overflow.
  if (offset > data.size() || size > data.size() - offset || size < 40) return false;
  const std::string_view image = data.substr(offset, size);
  const int32_t w = static_cast<int32_t>(Le32(image, 4)), h2 = static_cast<int32_t>(Le32(image, 8));
  const uint16_t bits = Le16(image, 14);
  if (Le32(image, 0) != 40 || Le32(image, 16) != 0 || (bits != 24 && bits != 32)) return false;
  if (w <= 0 || w > 4096 || h2 <= 0 || h2 > 8192) return false;
  // The header's height counts the image and its mask together; only the first half is read as
  // colour.
  const int32_t h = h2 / 2;
  const size_t stride = (static_cast<size_t>(w) * bits / 8 + 3) & ~size_t{3};
  if (stride * h > image.size() - 40) return false;
  pixels.assign(static_cast<size_t>(w) * h, 0);
  for (int32_t y = 0; y < h; ++y) {
    const auto* p = reinterpret_cast<const unsigned char*>(image.data()) + 40 + stride * (h - 1 - y);
    // The alpha byte of 32-bit pixels is dropped, and the AND mask is never read.
    for (int32_t x = 0; x < w; ++x, p += bits / 8) pixels[static_cast<size_t>(y) * w + x] = p[0] | p[1] << 8 | p[2] << 16;
  }
  *width = w, *height = h;
  return true;
}

uint32_t BmpFileLength(std::string_view header) {
  if (header.size() < 6 || header[0] != 'B' || header[1] != 'M') return 0;
  // Bytes 2 to 5 of the file header hold the file's size.
  return Le32(header, 2);
}

}  // namespace basil
