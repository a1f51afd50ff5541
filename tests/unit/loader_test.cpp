// Finding the image in a file and walking its preamble.
#include <gtest/gtest.h>

#include "engine/loader.h"

namespace basil {
namespace {

// Least significant byte first.
std::vector<uint8_t> Le32(int32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Each preamble block is a tag byte followed by a 32-bit length. For Skip (tag 10) and Data
// (default tag 0) the length counts its own 4 bytes plus the payload. For Resource (tag 18) it
// counts the payload alone. Fill bytes are 0x55, except Data payloads, which are filled with 2.
struct ImageBuilder {
  std::vector<uint8_t> bytes;
  ImageBuilder& Byte(uint8_t b) { bytes.push_back(b); return *this; }
  ImageBuilder& I32(int32_t v) { auto le = Le32(v); bytes.insert(bytes.end(), le.begin(), le.end()); return *this; }
  ImageBuilder& Fill(size_t n, uint8_t b = 0x55) { bytes.insert(bytes.end(), n, b); return *this; }
  ImageBuilder& Skip(size_t payload) { return Byte(10).I32(static_cast<int32_t>(payload + 4)).Fill(payload); }
  ImageBuilder& Resource(size_t payload) { return Byte(18).I32(static_cast<int32_t>(payload)).Fill(payload); }
  ImageBuilder& Data(size_t payload, uint8_t tag = 0) { return Byte(tag).I32(static_cast<int32_t>(payload + 4)).Fill(payload, 2); }
};

TEST(Loader, ResourceTableHoldsLengthFieldPositions) {
  // Two resources of 3 and 7 bytes: entries 1 and 3 + 6; data tag at 3 + 7 + 10.
  Runtime rt;
  std::string error;
  auto img = ImageBuilder().Resource(3).Resource(7).Data(0).Fill(5).bytes;
  ASSERT_TRUE(LoadImage(rt, img, error)) << error;
  EXPECT_EQ(rt.resourceCount, 2);
  EXPECT_EQ(rt.resources[0], 1);
  EXPECT_EQ(rt.resources[1], 9);
  // The data tag at 20 plus its 5 header bytes puts the origin at 25.
  EXPECT_EQ(rt.dataOrigin, 3 + 7 + 10 + 5);
  EXPECT_EQ(rt.pos, rt.dataOrigin);  // an empty data block: origin is the first opcode
  EXPECT_TRUE(HasCode(rt));
}

TEST(Loader, SkipBlocksThenData) {
  Runtime rt;
  std::string error;
  // Skip(0) takes 5 bytes and Skip(6) takes 11, so the data tag is at 16 and the origin at 21. pos
  // then lies past the 3 data bytes.
  auto img = ImageBuilder().Skip(0).Skip(6).Data(3, 7).Fill(4).bytes;
  ASSERT_TRUE(LoadImage(rt, img, error)) << error;
  EXPECT_EQ(rt.resourceCount, 0);
  EXPECT_EQ(rt.dataOrigin, 5 + 11 + 5);
  EXPECT_EQ(rt.pos, rt.dataOrigin + 3);
  EXPECT_FALSE(HasCode(rt));  // 4 bytes of code do not run
}

// Every corrupt image must be refused with a non-empty error message. The resource count limit
// follows: 202 resources are refused, while 201 load.
TEST(Loader, CorruptPreamblesAreRefused) {
  struct Case { const char* what; std::vector<uint8_t> image; };
  std::vector<Case> cases = {
      {"empty", {}},
      {"only skip blocks", ImageBuilder().Skip(2).bytes},
      {"skip length past end", ImageBuilder().Byte(10).I32(100).bytes},
      {"skip length below 4", ImageBuilder().Byte(10).I32(2).Data(0).Fill(9).bytes},
      {"resource past end", ImageBuilder().Byte(18).I32(50).Fill(3).bytes},
      {"negative resource", ImageBuilder().Byte(18).I32(-5).Data(0).Fill(9).bytes},
      {"data length past end", ImageBuilder().Byte(0).I32(40).bytes},
      {"data length truncated", ImageBuilder().Byte(0).Byte(4).bytes},
  };
  ImageBuilder many;
  for (int i = 0; i < 202; ++i) many.Resource(0);
  cases.push_back({"202 resources", many.Data(0).Fill(9).bytes});
  for (auto& c : cases) {
    Runtime rt;
    std::string error;
    EXPECT_FALSE(LoadImage(rt, c.image, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  ImageBuilder limit;
  for (int i = 0; i < 201; ++i) limit.Resource(0);
  Runtime rt;
  std::string error;
  EXPECT_TRUE(LoadImage(rt, limit.Data(0).Fill(9).bytes, error)) << error;
  EXPECT_EQ(rt.resourceCount, 201);
}

// The last 4 bytes are a little-endian trailer giving the image length, and the image is the bytes
// just before it. {9,9,7,8,2,0,0,0} has trailer 2, so the image is {7,8}. A zero trailer is
// accepted. A length longer than the bytes before the trailer, or a file shorter than 4 bytes, is
// refused.
TEST(Loader, TrailerRules) {
  std::vector<uint8_t> image, file;
  std::string error;
  uint32_t trailer;
  file = {1, 2, 3, 0, 0, 0, 0};
  EXPECT_TRUE(ExtractImage(file, image, error, trailer));
  EXPECT_EQ(trailer, 0u);
  file = {9, 9, 7, 8, 2, 0, 0, 0};
  ASSERT_TRUE(ExtractImage(file, image, error, trailer));
  EXPECT_EQ(image, (std::vector<uint8_t>{7, 8}));
  file = {7, 8, 3, 0, 0, 0};
  EXPECT_FALSE(ExtractImage(file, image, error, trailer));  // larger than the file
  file = {1, 2};
  EXPECT_FALSE(ExtractImage(file, image, error, trailer));
}

}  // namespace
}  // namespace basil
