// The picture-collection reader on the fixture its generator writes
// (tests/programs/surfaces/make_sprites.py) and on damaged copies of it.
#include "objects/picture_collection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/error.h"
#include "platform/bmp.h"

namespace basil {
namespace {

std::string Fixture() {
  const char* top = std::getenv("BASIL_SOURCE_DIR");
  std::ifstream in(std::string(top ? top : ".") + "/tests/programs/surfaces/sprites.dxg", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PictureCollection, ReadsItemsPatternsAndColourTable) {
  const std::string bytes = Fixture();
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LooksLikeCollection(bytes));
  const PictureCollection c = ReadPictureCollection(bytes);
  ASSERT_EQ(c.items.size(), 2u);
  const CollectionItem& ball = c.items[0];
  EXPECT_EQ(ball.name, "ball");
  EXPECT_EQ(ball.patternWidth, 16);
  EXPECT_EQ(ball.patternHeight, 16);
  EXPECT_TRUE(ball.transparent);
  EXPECT_EQ(ball.transparentColor, 0xFF00FF);  // clFuchsia by name
  const CollectionItem& bar = c.items[1];
  EXPECT_EQ(bar.name, "bar");
  EXPECT_EQ(bar.patternWidth, 8);
  EXPECT_EQ(bar.skipWidth, 4);
  EXPECT_FALSE(bar.transparent);
  EXPECT_EQ(bar.transparentColor, 0x0000FF);
  // The pictures come out as BMP files the engine's own reader decodes.
  std::vector<uint32_t> pixels;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(DecodeBmp(ball.picture, pixels, &w, &h));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF00FFu);  // pattern 0's top-left: the key
  // pattern 5 starts at (16, 16): colour (150, 105, 50) as 0x00RRGGBB
  EXPECT_EQ(pixels[17 * 64 + 17] & 0xFFFFFF, 0x966932u);
  ASSERT_TRUE(c.colourTable.has_value());
  EXPECT_EQ((*c.colourTable)[2], 0x020202u);
  EXPECT_EQ((*c.colourTable)[255], 0x123456u);
}

TEST(PictureCollection, DamagedDataIsAnErrorNeverAReadOutside) {
  const std::string bytes = Fixture();
  ASSERT_FALSE(bytes.empty());
  // Every cut of the file fails cleanly (or, cut inside trailing data no
  // reader needs, succeeds).
  for (size_t n = 0; n < bytes.size(); n += 7) {
    try {
      ReadPictureCollection(std::string_view(bytes).substr(0, n));
    } catch (const RunError&) {
    }
  }
  // Each byte changed in turn: errors or a collection, nothing else.
  std::string copy = bytes;
  for (size_t i = 0; i < copy.size(); i += 3) {
    const char old = copy[i];
    copy[i] = static_cast<char>(old ^ 0x5A);
    try {
      ReadPictureCollection(copy);
    } catch (const RunError&) {
    }
    copy[i] = old;
  }
}

TEST(PictureCollection, ColourIdentifiers) {
  struct Case {
    const char* name;
    int64_t value;
  };
  const Case cases[] = {{"clFuchsia", 0xFF00FF}, {"CLBLACK", 0}, {"clBtnFace", 0x8000000F},
                        {"clNone", 0x1FFFFFFF}, {"clNothing", -1}};
  for (const Case& c : cases) {
    const auto v = ColourIdentifier(c.name);
    if (c.value < 0) {
      EXPECT_FALSE(v.has_value()) << c.name;
    } else {
      ASSERT_TRUE(v.has_value()) << c.name;
      EXPECT_EQ(static_cast<uint32_t>(*v), static_cast<uint32_t>(c.value)) << c.name;
    }
  }
}

}  // namespace
}  // namespace basil
