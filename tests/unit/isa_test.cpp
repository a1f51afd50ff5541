// The assembler and disassembler: errors name their line, and any bytes at
// all disassemble to text that assembles back to the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "tools/isa/asm.h"

namespace basil::isa {
namespace {

TEST(Assembler, ErrorsNameTheirLine) {
  struct Case { const char* source; int line; const char* what; };
  const Case cases[] = {
      {".code\n  print.stdout [lit long 1] yes\n  frobnicate\n", 3, "unknown statement"},
      {".code\n\n  jump nowhere\n", 3, "undefined label"},
      {".code\n  print.stdout [lit byte 300] yes\n", 2, "out of range"},
      {".code\n  print.stdout [lit str \"open\n", 2, "unterminated string"},
      {"here:\nhere:\n", 2, "label defined twice"},
      {".code\n  print.stdout [lit long 1 yes\n", 2, "unknown expression token"},
  };
  for (const Case& c : cases) {
    try {
      Assemble(c.source, ".");
      ADD_FAILURE() << "no error for: " << c.source;
    } catch (const AsmError& e) {
      EXPECT_EQ(e.line, c.line) << c.source;
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

TEST(Disassembler, AnyBytesRoundTrip) {
  std::mt19937 random(12345);
  for (int round = 0; round < 400; ++round) {
    std::vector<uint8_t> image;
    if (round % 2 == 0) image = {0, 4, 0, 0, 0};  // half of them with a sound preamble
    size_t n = random() % 120;
    // Bias towards the bytes that start statements and tokens.
    static const uint8_t common[] = {0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 33, 34, 37, 42, 54, 59};
    for (size_t i = 0; i < n; ++i)
      image.push_back(random() % 3 ? common[random() % sizeof common] : static_cast<uint8_t>(random()));
    std::string text = Disassemble(image);
    std::vector<uint8_t> again;
    try {
      again = Assemble(text, ".");
    } catch (const AsmError& e) {
      FAIL() << "line " << e.line << ": " << e.what() << "\n" << text;
    }
    ASSERT_EQ(again, image) << text;
  }
}

}  // namespace
}  // namespace basil::isa
