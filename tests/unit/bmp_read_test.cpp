// The engine's BMP reader: every colour-table depth and both run-length
// encodings, read from the fixture collection its generator writes
// (tests/programs/surfaces/make_depths.py), and damaged run-length data,
// which must be an error and never a read or write outside the bytes or
// the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/picture_collection.h"
#include "platform/bmp.h"

namespace basil {
namespace {

// Reads from BASIL_SOURCE_DIR, or the current directory when unset; a missing file gives an empty
// string, which the first test asserts against.
std::string Fixture(const char* name) {
  const char* top = std::getenv("BASIL_SOURCE_DIR");
  std::ifstream in(std::string(top ? top : ".") + "/tests/programs/surfaces/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixture's palette as 0x00RRGGBB, and its picture's indexes.
constexpr uint32_t kPalette[] = {0x0A141E, 0xFF0000, 0x00FF00, 0x0000FF, 0xC86432};
// Rows are listed in output order, top row first, as pixels[y * 8 + x] is indexed.
constexpr int kIndexes[4][8] = {
    {1, 1, 1, 2, 3, 1, 0, 0},
    {0, 0, 2, 2, 2, 2, 3, 3},
    {3, 2, 1, 3, 2, 1, 3, 2},
    {4, 4, 4, 4, 4, 4, 4, 4},
};

// The first four items are 8 x 4 pictures of kIndexes at different depths and encodings. The fifth
// is an 8 x 2 two-colour checkerboard whose pixel is 0xFFFFFF where x + y is odd and kPalette[0]
// elsewhere.
TEST(BmpRead, EveryColourTableDepthAndRunLengthEncoding) {
  const std::string bytes = Fixture("depths.dxg");
  ASSERT_FALSE(bytes.empty());
  const PictureCollection c = ReadPictureCollection(bytes);
  ASSERT_EQ(c.items.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(c.items[i].name);
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_EQ(ReadBmp(c.items[i].picture, pixels, &w, &h), "");
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(pixels[static_cast<size_t>(y) * 8 + x], kPalette[kIndexes[y][x]]) << x << "," << y;
  }
  std::vector<uint32_t> mono;
  int32_t w = 0, h = 0;
  ASSERT_EQ(ReadBmp(c.items[4].picture, mono, &w, &h), "");
  ASSERT_EQ(w, 8);
  ASSERT_EQ(h, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(mono[static_cast<size_t>(y) * 8 + x], (x + y) % 2 ? 0xFFFFFFu : kPalette[0]);
}

// Writes `bytes` bytes of v, least significant first.
void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// A BMP file of the given shape with a two-colour table (red, green).
std::string Bmp(int32_t width, int32_t height, int bits, uint32_t compression, const std::string& data) {
  // The pixel data starts after the 14-byte file header, the 40-byte info header and two 4-byte
  // colour entries: 62 bytes.
  std::string s = "BM";
  const uint32_t offset = 14 + 40 + 8;
  Put(s, offset + static_cast<uint32_t>(data.size()), 4);
  Put(s, 0, 4);
  Put(s, offset, 4);
  Put(s, 40, 4);
  Put(s, static_cast<uint32_t>(width), 4);
  Put(s, static_cast<uint32_t>(height), 4);
  Put(s, 1, 2);
  Put(s, static_cast<uint32_t>(bits), 2);
  Put(s, compression, 4);
  Put(s, static_cast<uint32_t>(data.size()), 4);
  Put(s, 2835, 4);
  Put(s, 2835, 4);
  Put(s, 2, 4);  // colours used
  Put(s, 0, 4);
  Put(s, 0x00FF0000, 4);  // red
  Put(s, 0x0000FF00, 4);  // green
  return s + data;
}

// Each int is truncated to one char, so the byte values can be written as small numbers.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

struct Corrupt {
  const char* what;
  std::string file;
  const char* error;
};

// Each damaged file must give exactly its error, leave the pixels empty and leave the width
// untouched at -1. For example, "run past the row" asks for 5 pixels of index 1 in a row 4 pixels
// wide.
TEST(BmpRead, DamagedRunLengthDataIsAClearError) {
  const Corrupt cases[] = {
      {"run past the row", Bmp(4, 2, 8, 1, B({5, 1, 0, 1})), "run-length data runs past the end of a row"},
      {"RLE4 run past the row", Bmp(4, 2, 4, 2, B({5, 0x11, 0, 1})), "run-length data runs past the end of a row"},
      {"literal past the row", Bmp(4, 2, 8, 1, B({2, 1, 0, 3, 1, 1, 1, 0, 0, 1})),
       "run-length data runs past the end of a row"},
      {"rows past the last", Bmp(4, 2, 8, 1, B({0, 0, 0, 0, 0, 0, 0, 1})), "run-length data runs past the last row"},
      {"run after the last row", Bmp(4, 2, 8, 1, B({0, 0, 0, 0, 1, 1, 0, 1})),
       "run-length data runs past the last row"},
      {"jump out right", Bmp(4, 2, 8, 1, B({0, 2, 5, 0, 0, 1})), "run-length jump leaves the picture"},
      {"jump out up", Bmp(4, 2, 8, 1, B({0, 2, 0, 3, 0, 1})), "run-length jump leaves the picture"},
      {"no end mark", Bmp(4, 2, 8, 1, B({4, 1, 0, 0, 4, 1})), "run-length data cut short"},
      {"half an escape", Bmp(4, 2, 8, 1, B({4, 1, 0})), "run-length data cut short"},
      {"jump cut short", Bmp(4, 2, 8, 1, B({0, 2, 1})), "run-length data cut short"},
      {"literal cut short", Bmp(4, 2, 8, 1, B({0, 4, 1, 1, 1})), "run-length data cut short"},
      {"literal padding cut short", Bmp(4, 2, 8, 1, B({0, 3, 1, 1, 1})), "run-length data cut short"},
      {"RLE4 literal cut short", Bmp(4, 2, 4, 2, B({0, 4, 0x11})), "run-length data cut short"},
      {"no data at all", Bmp(4, 2, 8, 1, ""), "run-length data cut short"},
      {"huge claim", Bmp(65536, 65536, 8, 1, B({0, 1})), "picture too large"},
      {"RLE8 at 4 bits", Bmp(4, 2, 4, 1, B({0, 1})), "unsupported bit depth or compression"},
      {"RLE4 at 8 bits", Bmp(4, 2, 8, 2, B({0, 1})), "unsupported bit depth or compression"},
      {"stored top-down", Bmp(4, -2, 8, 1, B({0, 1})), "run-length picture stored top-down"},
      {"width out of range", Bmp(70000, 2, 8, 1, B({0, 1})), "size out of range"},
      {"plain rows cut short", Bmp(4, 2, 8, 0, B({0, 1, 0, 1, 1})), "pixel data cut short"},
  };
  for (const Corrupt& c : cases) {
    std::vector<uint32_t> pixels;
    int32_t w = -1, h = -1;
    EXPECT_EQ(ReadBmp(c.file, pixels, &w, &h), c.error) << c.what;
    EXPECT_TRUE(pixels.empty()) << c.what;
    EXPECT_EQ(w, -1) << c.what;
  }
}

// Rows are stored bottom-up, so the bottom row is output row 1. {1,1} puts one green pixel, {1,7}
// one pixel of a missing index, which comes out as 0, and {0,1} ends the picture. The pixels not
// reached keep index 0, red.
TEST(BmpRead, RunsFillWhatTheyReachAndIndexesBeyondTheTableAreBlack) {
  // The bottom row: one green, then index 7 (no such colour), then the end
  // of the picture: the rest keeps colour 0, red.
  const std::string file = Bmp(3, 2, 8, 1, B({1, 1, 1, 7, 0, 1}));
  std::vector<uint32_t> pixels;
  int32_t w = 0, h = 0;
  ASSERT_EQ(ReadBmp(file, pixels, &w, &h), "");
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0, 0xFF0000}));
}

// Every prefix of each fixture must return without crashing, and its result is not checked. Each
// byte is then changed three ways; whenever a read still succeeds, it must yield exactly w * h
// pixels.
TEST(BmpRead, EveryCutAndEveryChangedByteReadsOrFailsCleanly) {
  const PictureCollection c = ReadPictureCollection(Fixture("depths.dxg"));
  ASSERT_EQ(c.items.size(), 5u);
  for (const CollectionItem& item : c.items) {
    const std::string& file = item.picture;
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    for (size_t n = 0; n <= file.size(); ++n) ReadBmp(std::string_view(file).substr(0, n), pixels, &w, &h);
    std::string copy = file;
    for (size_t i = 0; i < copy.size(); ++i) {
      for (const int flip : {0x01, 0x80, 0xFF}) {
        copy[i] = static_cast<char>(file[i] ^ flip);
        if (ReadBmp(copy, pixels, &w, &h).empty()) {
          EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * h);
        }
      }
      // Restores the byte so that each copy differs from the fixture in one byte only.
      copy[i] = file[i];
    }
  }
}

}  // namespace
}  // namespace basil
