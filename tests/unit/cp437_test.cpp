// The code page 437 table against the C library's own converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include "platform/cp437.h"

namespace basil {
namespace {

// Feeds each high byte alone to iconv and reads the single UTF-32LE result into out. The table
// must agree with it and must map that character back to the same byte.
TEST(Cp437, HighHalfMatchesTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int byte = 128; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char32_t out = 0;
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(&out);
    size_t in_left = 1, out_left = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &in_left, &outp, &out_left), static_cast<size_t>(-1)) << byte;
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(byte)), out) << byte;
    EXPECT_EQ(UnicodeToCp437(out), byte);  // typed characters come back as the same byte
  }
  iconv_close(cd);
}

TEST(Cp437, ControlBytesShowAsPicturesAndAsciiStaysAscii) {
  // Control bytes such as 1 and 27 show as pictures, and 0 shows as a space. Characters outside
  // the code page become '?'.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUnicode(1), U'\u263A');
  EXPECT_EQ(Cp437ToUnicode(27), U'\u2190');
  EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
  for (int byte = 32; byte < 127; ++byte) EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(byte)), char32_t(byte));
  EXPECT_EQ(UnicodeToCp437(U'A'), 'A');
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), '?');   // not in the code page
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), '?');
  std::string utf8;
  // 0xC9 becomes U+2554, a three-byte UTF-8 sequence, and 0x82 becomes U+00E9.
  AppendCp437AsUtf8(utf8, 0xC9);
  AppendCp437AsUtf8(utf8, 0x82);
  AppendCp437AsUtf8(utf8, 'a');
  EXPECT_EQ(utf8, "\u2554\u00e9a");
}

}  // namespace
}  // namespace basil
