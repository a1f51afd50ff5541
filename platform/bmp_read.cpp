// Reading BMP files without a toolkit: every bit depth the format has (1,
// 4 and 8 bits through a colour table, 16, 24 and 32 bits, bit fields) and
// its run-length encodings (RLE8, RLE4).
//
// Files come from programs and from picture collections, so nothing in them
// is trusted: every read is checked against the bytes there are, every
// write against the picture's bounds, and a run-length stream that would
// step outside either is an error naming what is wrong.
#include <algorithm>

#include "platform/bmp.h"
#include "platform/le_bytes.h"

namespace basil {
namespace {

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// A run-length picture claims its size without the data to back it; this
// bounds what a few bytes can make the reader allocate (4096 x 4096).
constexpr uint64_t kMostRunLengthPixels = uint64_t{1} << 24;
constexpr int32_t kMostSide = 65536;


// One channel's mask of a bit-fields picture: where it sits and how wide.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;

  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!(m & 1)) m >>= 1, ++shift;
    while (m & 1) m >>= 1, ++bits;
  }
  // The channel of `raw` scaled to 0-255.
  uint32_t Of(uint32_t raw) const {
    if (!bits) return 0;
    const uint32_t v = (raw & mask) >> shift;
    const uint32_t top = bits >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << bits) - 1;
    // A mask with gaps reads wider than its width: never beyond 255.
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{v} * 255 / top, 255));
  }
};

struct Layout {
  int32_t width = 0, height = 0;
  bool topDown = false;
  uint32_t bits = 0, compression = kRgb;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  size_t dataAt = 0, dataEnd = 0;

  size_t RowOf(int32_t fileRow) const { return static_cast<size_t>(topDown ? fileRow : height - 1 - fileRow); }
  uint32_t Colour(uint32_t index) const { return index < palette.size() ? palette[index] : 0; }
};

// The headers: a message when they do not describe a picture this reader
// can decode, else "" with `out` filled.
std::string ReadLayout(std::string_view f, Layout& out) {
  if (f.size() < 14 + 12 || f[0] != 'B' || f[1] != 'M') return "not a BMP file";
  const uint32_t offset = Le32(f, 10), header = Le32(f, 14);
  if (header != 12 && header != 40 && header != 52 && header != 56 && header != 108 && header != 124)
    return "unknown header";
  if (header > f.size() - 14) return "header cut short";
  int64_t rawHeight = 0;
  if (header == 12) {
    out.width = Le16(f, 18), rawHeight = Le16(f, 20), out.bits = Le16(f, 24);
  } else {
    out.width = static_cast<int32_t>(Le32(f, 18));
    rawHeight = static_cast<int32_t>(Le32(f, 22));
    out.bits = Le16(f, 28), out.compression = Le32(f, 30);
  }
  out.topDown = rawHeight < 0;
  if (out.width < 0 || out.width > kMostSide || rawHeight < -kMostSide || rawHeight > kMostSide)
    return "size out of range";
  out.height = static_cast<int32_t>(out.topDown ? -rawHeight : rawHeight);
  const uint32_t b = out.bits, c = out.compression;
  const bool fits = (c == kRgb && (b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32)) ||
                    (c == kRle8 && b == 8) || (c == kRle4 && b == 4) ||
                    (c == kBitFields && (b == 16 || b == 32));
  if (!fits) return "unsupported bit depth or compression";
  if ((c == kRle8 || c == kRle4) && out.topDown) return "run-length picture stored top-down";

  // Bit-field masks: inside the longer headers, else just after the header.
  size_t tableAt = 14 + header;
  if (c == kBitFields) {
    size_t masksAt = 14 + 40;
    if (header == 40) tableAt += 12;
    if (masksAt + 12 > f.size()) return "header cut short";
    for (int i = 0; i < 3; ++i) out.masks[i] = Le32(f, masksAt + 4 * i);
  } else if (b == 16) {
    out.masks[0] = 0x7C00, out.masks[1] = 0x03E0, out.masks[2] = 0x001F;
  }
  if (b <= 8) {
    const size_t entry = header == 12 ? 3 : 4;
    uint64_t count = header == 12 ? 0 : Le32(f, 46);
    if (count == 0 || count > (uint64_t{1} << b)) count = uint64_t{1} << b;
    // A table the file cuts short keeps the entries it has.
    const size_t there = tableAt < f.size() ? (f.size() - tableAt) / entry : 0;
    if (count > there) count = there;
    const auto* p = reinterpret_cast<const unsigned char*>(f.data()) + tableAt;
    for (uint64_t i = 0; i < count; ++i, p += entry) out.palette.push_back(p[0] | p[1] << 8 | p[2] << 16);
  }
  if (offset > f.size()) return "pixel data missing";
  out.dataAt = offset;
  out.dataEnd = f.size();
  if (header != 12 && (c == kRle8 || c == kRle4)) {
    const uint32_t imageSize = Le32(f, 34);
    if (imageSize && imageSize <= f.size() - offset) out.dataEnd = offset + imageSize;
  }
  return {};
}

std::string ReadRows(std::string_view f, const Layout& l, std::vector<uint32_t>& pixels) {
  const size_t stride = ((static_cast<size_t>(l.width) * l.bits + 31) / 32) * 4;
  if (stride * static_cast<size_t>(l.height) > l.dataEnd - l.dataAt) return "pixel data cut short";
  const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  const bool fields = l.bits == 16 || (l.bits == 32 && l.compression == kBitFields);
  pixels.assign(static_cast<size_t>(l.width) * l.height, 0);
  for (int32_t fileRow = 0; fileRow < l.height; ++fileRow) {
    const auto* row = reinterpret_cast<const unsigned char*>(f.data()) + l.dataAt + stride * fileRow;
    uint32_t* out = pixels.data() + l.RowOf(fileRow) * l.width;
    for (int32_t x = 0; x < l.width; ++x) {
      uint32_t p = 0;
      if (l.bits < 8) {
        const uint32_t perByte = 8 / l.bits;
        const uint32_t byte = row[x / perByte];
        const uint32_t shift = 8 - l.bits * (x % perByte + 1);
        p = l.Colour(byte >> shift & ((1u << l.bits) - 1));
      } else if (l.bits == 8) {
        p = l.Colour(row[x]);
      } else if (fields) {
        const unsigned char* q = row + static_cast<size_t>(x) * (l.bits / 8);
        const uint32_t raw = l.bits == 16 ? uint32_t{q[0]} | q[1] << 8 : q[0] | q[1] << 8 | q[2] << 16 | uint32_t{q[3]} << 24;
        p = red.Of(raw) << 16 | green.Of(raw) << 8 | blue.Of(raw);
      } else {
        const unsigned char* q = row + static_cast<size_t>(x) * (l.bits / 8);
        p = q[0] | q[1] << 8 | q[2] << 16;
      }
      out[x] = p;
    }
  }
  return {};
}

// RLE8 and RLE4: pairs of (count, value) runs, and escapes (0, 0) end of
// row, (0, 1) end of picture, (0, 2, dx, dy) a jump, (0, n >= 3) n literal
// indexes padded to whole 16-bit words. Rows run bottom-up; what no run
// reaches keeps colour 0 of the table.
std::string ReadRunLength(std::string_view f, const Layout& l, std::vector<uint32_t>& pixels) {
  if (uint64_t{static_cast<uint32_t>(l.width)} * static_cast<uint32_t>(l.height) > kMostRunLengthPixels)
    return "picture too large";
  pixels.assign(static_cast<size_t>(l.width) * l.height, l.Colour(0));
  const bool four = l.compression == kRle4;
  const auto* data = reinterpret_cast<const unsigned char*>(f.data());
  size_t at = l.dataAt;
  int64_t x = 0, y = 0;  // y counts file rows, from the bottom
  auto put = [&](uint32_t index) {
    pixels[l.RowOf(static_cast<int32_t>(y)) * l.width + static_cast<size_t>(x)] = l.Colour(index);
    ++x;
  };
  // Room for `count` more pixels on the current row.
  auto room = [&](int64_t count) -> const char* {
    if (y >= l.height) return "run-length data runs past the last row";
    if (x + count > l.width) return "run-length data runs past the end of a row";
    return nullptr;
  };
  for (;;) {
    if (l.dataEnd - at < 2) return "run-length data cut short";
    const uint32_t count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index (RLE4: two, alternating)
      if (const char* why = room(count)) return why;
      for (uint32_t i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of row
      x = 0;
      if (++y > l.height) return "run-length data runs past the last row";
    } else if (value == 1) {  // end of picture
      return {};
    } else if (value == 2) {  // a jump right and up
      if (l.dataEnd - at < 2) return "run-length data cut short";
      x += data[at], y += data[at + 1];
      at += 2;
      if (x > l.width || y > l.height) return "run-length jump leaves the picture";
    } else {  // literal indexes
      const size_t bytes = four ? (value + 1) / 2 : value;
      const size_t padded = (bytes + 1) & ~size_t{1};
      if (l.dataEnd - at < padded) return "run-length data cut short";
      if (const char* why = room(value)) return why;
      for (uint32_t i = 0; i < value; ++i)
        put(four ? (i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4) : data[at + i]);
      at += padded;
    }
  }
}

}  // namespace

std::string ReadBmp(std::string_view file, std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) {
  Layout layout;
  std::string why = ReadLayout(file, layout);
  if (why.empty()) {
    const bool runs = layout.compression == kRle8 || layout.compression == kRle4;
    why = runs ? ReadRunLength(file, layout, pixels) : ReadRows(file, layout, pixels);
  }
  if (!why.empty()) {
    pixels.clear();
    return why;
  }
  *width = layout.width, *height = layout.height;
  return {};
}

bool DecodeBmp(std::string_view file, std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) {
  return ReadBmp(file, pixels, width, height).empty();
}

}  // namespace basil
