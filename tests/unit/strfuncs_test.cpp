// The evaluator-independent string functions.
#include <gtest/gtest.h>

#include <limits>

#include "engine/error.h"
#include "eval/strfuncs.h"

namespace basil {
namespace {

template <typename F>
std::string ErrorOf(F f) {
  // Returns the message of a RunError thrown by f, or an empty string when f returns normally;
  // other exception types are not caught.
  try {
    f();
  } catch (const RunError& e) {
    return e.what();
  }
  return "";
}

TEST(StrFuncs, Parts) {
  EXPECT_EQ(LeftPart("hello", 2), "he");
  EXPECT_EQ(LeftPart("hello", 9), "hello");
  EXPECT_EQ(LeftPart("hello", 0), "");
  EXPECT_EQ(LeftPart("hello", -3), "");
  EXPECT_EQ(LeftPart("hello", 2.5), "he");  // Round half to even
  EXPECT_EQ(RightPart("hello", 2), "lo");
  EXPECT_EQ(RightPart("hello", 9), "hello");
  EXPECT_EQ(RightPart("hello", 0), "");
  EXPECT_EQ(RightPart("hello", 5), "hello");
  EXPECT_EQ(MiddlePart("hello", 2, 3), "ell");
  EXPECT_EQ(MiddlePart("hello", 0, 2), "he");
  // A start below 1 acts as 1 and the count is not shortened for it: both 0 and -5 with 2 give
  // "he".
  EXPECT_EQ(MiddlePart("hello", -5, 2), "he");
  // The count is cut at the end of the text: ten characters from position 4 leave only "lo", and a
  // start past the end gives an empty result.
  EXPECT_EQ(MiddlePart("hello", 4, 10), "lo");
  EXPECT_EQ(MiddlePart("hello", 6, 1), "");
  EXPECT_EQ(MiddlePart("hello", 2, 0), "");
  // A count of 1e10 raises this RunError rather than being clamped to the length.
  EXPECT_EQ(ErrorOf([] { LeftPart("x", 1e10); }), "Invalid floating point operation");
}

TEST(StrFuncs, RightPartStartIsSixteenBits) {
  // start = 40000 - 1 + 1 wraps to a negative 16-bit number: whole string.
  std::string long_text(40000, 'a');
  long_text.back() = 'z';
  // Here start is 40000, which as a signed 16-bit number is 40000 - 65536 = -25536.
  EXPECT_EQ(RightPart(long_text, 1).size(), 40000u);
  // 30003 - 3 + 1 = 30001 stays below 32768, so nothing wraps and the last three characters come
  // back.
  EXPECT_EQ(RightPart(std::string(30000, 'a') + "xyz", 3), "xyz");
  // 70000 - 5 + 1 = 69996 wraps to 4460: five characters from there.
  std::string wrapped(70000, 'b');
  EXPECT_EQ(RightPart(wrapped, 5), "bbbbb");
}

TEST(StrFuncs, CharactersAndCase) {
  EXPECT_EQ(CharacterText(65), "A");
  // Only the low 8 bits of the code count: 256 + 66 gives 'B', and -1 gives the byte 0xFF.
  EXPECT_EQ(CharacterText(256 + 66), "B");
  EXPECT_EQ(CharacterText(-1), "\xFF");
  // The code of the first byte, read unsigned; an empty string gives 0.
  EXPECT_EQ(CharacterCode("\xE9t"), 0xE9);
  EXPECT_EQ(CharacterCode(""), 0);
  // Only ASCII letters change case; the bytes 0xE9 and 0xC9 pass through unchanged.
  EXPECT_EQ(UpperCase("abc\xE9z-Z"), "ABC\xE9Z-Z");
  EXPECT_EQ(LowerCase("ABC\xC9Z-z"), "abc\xC9z-z");
  // Only spaces are trimmed: the tab stays, in both directions.
  EXPECT_EQ(TrimLeft("  \tx  "), "\tx  ");
  EXPECT_EQ(TrimRight("  x \t  "), "  x \t");
  EXPECT_EQ(TrimLeft("   "), "");
  EXPECT_EQ(TrimRight(""), "");
  // Reversal goes by bytes, embedded zero included.
  EXPECT_EQ(ReversedText(std::string("ab\0c", 4)), std::string("c\0ba", 4));
  // Counts are cut towards zero, so 3.9 gives three spaces; a negative count gives none.
  EXPECT_EQ(Spaces(3.9), "   ");
  EXPECT_EQ(Spaces(-2), "");
}

TEST(StrFuncs, Find) {
  struct Two { const char* s; const char* t; int32_t want; } two[] = {
      {"hello", "l", 3}, {"hello", "x", 0}, {"hello", "", 0}, {"", "a", 0}, {"abab", "ab", 1},
  };
  // Positions count from 1 and 0 means not found; an empty search text also gives 0.
  for (auto c : two) EXPECT_EQ(FindText(c.s, c.t), c.want) << c.s << " / " << c.t;
  struct Three { double start; const char* s; const char* t; int32_t want; } three[] = {
      {0, "hello", "l", 3}, {1, "hello", "l", 3}, {4, "hello", "l", 4}, {5, "hello", "l", 0},
      {9, "hello", "o", 0}, {-3, "hello", "h", 1}, {2, "abab", "ab", 3}, {2, "abab", "", 0},
  };
  // A start below 1 searches from the first character, and a match may begin at the start itself
  // ("l" at 4); a start past every match, or past the text, gives 0.
  for (auto c : three) EXPECT_EQ(FindTextFrom(c.start, c.s, c.t), c.want) << c.start << " " << c.s;
}

TEST(StrFuncs, FindLast) {
  struct Two { const char* s; const char* t; int32_t want; } two[] = {
      {"hello", "l", 4}, {"abcabc", "bc", 5}, {"abc", "abcd", 0}, {"abc", "x", 0}, {"abc", "", 0},
      {"aaa", "aa", 2},
  };
  // Overlapping matches count, so the last "aa" in "aaa" begins at 2; a search text longer than
  // the text, or empty, gives 0.
  for (auto c : two) EXPECT_EQ(FindLastText(c.s, c.t), c.want) << c.s << " / " << c.t;
  struct Three { double start; const char* s; const char* t; int32_t want; } three[] = {
      {4, "abcabc", "bc", 2}, {6, "abcabc", "bc", 5}, {5, "abcabc", "bc", 2}, {99, "abcabc", "a", 4},
      {0, "abc", "a", 1}, {0, "abc", "b", 0}, {1, "abc", "ab", 0},
  };
  // The match must end at or before start, with a start below 1 acting as 1: in "abcabc" the "bc"
  // at 5 ends at 6, so start 6 finds it but starts 5 and 4 find the one at 2.
  for (auto c : three)
    EXPECT_EQ(FindLastTextWithin(c.start, c.s, c.t), c.want) << c.start << " " << c.s << " " << c.t;
}

TEST(StrFuncs, RepeatedCharacters) {
  EXPECT_EQ(RepeatedChar(3, "xyz"), "xxx");
  // Only the first character of the text is used; an empty text repeats a zero byte.
  EXPECT_EQ(RepeatedChar(2, ""), std::string(2, '\0'));
  EXPECT_EQ(RepeatedChar(0, "x"), "");
  EXPECT_EQ(RepeatedChar(40000, "x"), "");          // negative as a 16-bit count
  EXPECT_EQ(RepeatedChar(70000, "x").size(), 4464u);  // 70000 - 65536
  EXPECT_EQ(RepeatedCharCode(3, 65), "AAA");
  EXPECT_EQ(RepeatedCharCode(3, 321), "AAA");  // low 8 bits
  EXPECT_EQ(RepeatedCharCode(-1, 65), "");
  // Counts above kMaxRepeatedCodeLength are cut to that length rather than refused.
  EXPECT_EQ(RepeatedCharCode(100000, 65).size(), size_t(kMaxRepeatedCodeLength));
}

TEST(StrFuncs, HexAndBase) {
  // Eight hex digits of the 32-bit two's complement value, so -1 is FFFFFFFF and -2147483648 is
  // 80000000.
  EXPECT_EQ(HexText(-1), "FFFFFFFF");
  EXPECT_EQ(HexText(255), "000000FF");
  EXPECT_EQ(HexText(0), "00000000");
  EXPECT_EQ(HexText(2147483647), "7FFFFFFF");
  EXPECT_EQ(HexText(-2147483648.0), "80000000");
  struct Case { const char* s; double from, to; const char* want; } cases[] = {
      {"FF", 16, 10, "255"}, {"0", 10, 2, ""}, {"", 10, 2, ""}, {"255", 10, 16, "FF"},
      {"ff", 16, 10, "799"},  // lower case is not a digit: 'f' is worth 47
      {"ZZ", 36, 10, "1295"}, {"1295", 10, 36, "ZZ"}, {"101", 2, 10, "5"},
      {"2147483647", 10, 16, "7FFFFFFF"}, {"2147483648", 10, 10, ""},  // wraps negative
      {"10", 10, 40, "A"}, {"39", 10, 40, "\x5E"},
  };
  // Digit values run from '0' and from 'A' as ten with no cap at Z: 'f' is 0x66 - 0x41 + 10 = 47,
  // so "ff" in base 16 is 47 * 16 + 47 = 799, and digit 39 in base 40 is 0x41 + 29 = 0x5E. Zero
  // and empty input give an empty string.
  for (auto c : cases) EXPECT_EQ(ConvertBase(c.s, c.from, c.to), c.want) << c.s;
  EXPECT_EQ(BinaryText(5), "101");
  // 4.5 is converted as 4; zero and negative numbers give an empty string.
  EXPECT_EQ(BinaryText(4.5), "100");
  EXPECT_EQ(BinaryText(0), "");
  EXPECT_EQ(BinaryText(-5), "");
  // A target base of 0 fails as a division, while 1 and negatives are reported as invalid bases
  // with their value.
  EXPECT_EQ(ErrorOf([] { ConvertBase("12", 10, 0); }), "Division by zero");
  EXPECT_EQ(ErrorOf([] { ConvertBase("12", 10, 1); }), "Invalid number base 1");
  EXPECT_EQ(ErrorOf([] { ConvertBase("12", 10, -2); }), "Invalid number base -2");
  // A digit string too long for the powers of its base overflows Round.
  EXPECT_EQ(ErrorOf([] { ConvertBase(std::string(400, '1'), 10, 2); }),
            "Invalid floating point operation");
  // Zero digits add nothing, however far beyond the double range their
  // power of the base lies.
  EXPECT_EQ(ConvertBase(std::string(400, '0') + "11", 10, 2), "1011");
}

TEST(StrFuncs, EditOperations) {
  // Positions count from 1 and the count is cut at the end ("hel"); position 0, a position past
  // the end or a negative count leave the text as it is.
  EXPECT_EQ(DeleteText("hello", 2, 2), "hlo");
  EXPECT_EQ(DeleteText("hello", 4, 99), "hel");
  EXPECT_EQ(DeleteText("hello", 0, 2), "hello");
  EXPECT_EQ(DeleteText("hello", 6, 1), "hello");
  EXPECT_EQ(DeleteText("hello", 2, -1), "hello");
  // The new text goes in before the given position; below 1 it goes in front and past the end it
  // is appended.
  EXPECT_EQ(InsertText("XY", "hello", 3), "heXYllo");
  EXPECT_EQ(InsertText("XY", "hello", -4), "XYhello");
  EXPECT_EQ(InsertText("XY", "hello", 6), "helloXY");
  EXPECT_EQ(InsertText("XY", "hello", 99), "helloXY");
  // As many characters as the new text has are deleted from the position before it is inserted
  // there: at 4, "lo" goes and "XYZ" takes its place.
  EXPECT_EQ(OverwriteText("hello", "XY", 2), "hXYlo");
  EXPECT_EQ(OverwriteText("hello", "XYZ", 4), "helXYZ");
  EXPECT_EQ(OverwriteText("hello", "XY", 0), "XYhello");  // nothing deleted at 0, inserted at 1
  EXPECT_EQ(OverwriteText("hello", "XY", 9), "helloXY");
}

TEST(StrFuncs, Fields) {
  struct Case { const char* s; const char* d; double n; const char* want; } cases[] = {
      {"a,b,,c", ",", 1, "a"}, {"a,b,,c", ",", 2, "b"}, {"a,b,,c", ",", 3, ""},
      {"a,b,,c", ",", 4, "c"}, {"a,b,,c", ",", 5, ""}, {"a,b,,c", ",", 0, ""},
      {"a,b,,c", ",", -1, ""}, {"abc", ",", 1, "abc"}, {"abc", ",", 2, ""}, {"abc", "", 1, "abc"},
      {"abc", "", 2, ""}, {"a::b::c", "::", 3, "c"}, {"a::b::c", "::", 2, "b"},
      {"aaaa", "aa", 2, ""}, {"x\x01y\x01z", "\x01", 1, "x"}, {"x\x01y\x01z", "\x01", 2, ""},
      {"a,b", ",", 2147483647, ""},
  };
  // Fields count from 1 and empty fields stay empty; numbers below 1 or past the last field give
  // an empty result, and an empty delimiter makes the whole text field 1.
  for (auto c : cases) EXPECT_EQ(FieldText(c.s, c.d, c.n), c.want) << c.s << " field " << c.n;
  // Many fields stay linear: the millionth field of a million commas.
  std::string commas(1000000, ',');
  commas += "end";
  // A million commas make 1000001 fields, the last being "end".
  EXPECT_EQ(FieldText(commas, ",", 1000001), "end");
}

TEST(StrFuncs, CountAndReplace) {
  struct Count { const char* s; const char* t; int32_t want; } counts[] = {
      {"banana", "an", 2}, {"aaaa", "aa", 2}, {"abc", "", 0}, {"", "a", 0}, {"abc", "abcd", 0},
  };
  // Occurrences are counted without overlap, so "aa" is found twice in "aaaa"; an empty search
  // text counts 0.
  for (auto c : counts) EXPECT_EQ(CountOccurrences(c.s, c.t), c.want) << c.s << " / " << c.t;
  struct Replace { const char* s; const char* from; const char* to; const char* want; } replaces[] = {
      {"banana", "an", "AN", "bANANa"}, {"aaaa", "aa", "b", "bb"}, {"aaa", "aa", "", "a"},
      {"abc", "", "x", "abc"}, {"abc", "abc", "", ""}, {"abab", "ab", "abab", "abababab"},
  };
  // Scanning resumes after each replaced part, so inserted text is not searched again: "ab"
  // becoming "abab" only doubles the text.
  for (auto c : replaces) EXPECT_EQ(ReplaceAll(c.s, c.from, c.to), c.want) << c.s;
}

TEST(StrFuncs, StringMinusRemovesUntilNoneIsLeft) {
  struct Case { const char* s; const char* t; const char* want; } cases[] = {
      {"banana", "an", "ba"}, {"banana", "x", "banana"}, {"aabb", "ab", ""}, {"abc", "", "abc"},
      {"", "a", ""}, {"xaabbx", "ab", "xx"}, {"ababab", "aba", "bab"}, {"aaaa", "aa", ""},
      {"aaa", "aa", "a"}, {"abcabc", "abc", ""}, {"aabcbc", "abc", ""}, {"ab", "abc", "ab"},
  };
  // Unlike ReplaceAll, removal repeats on the result: "aabb" minus "ab" leaves "ab", which is
  // removed too, while "ababab" minus "aba" leaves "bab", which holds no "aba".
  for (auto c : cases) EXPECT_EQ(RemoveOccurrences(c.s, c.t), c.want) << c.s << " - " << c.t;
}

TEST(StrFuncs, StringMinusStopsBeyondSixteenBitPositions) {
  std::string filler(32766, '.');
  EXPECT_EQ(RemoveOccurrences(filler + "ab", "ab"), filler);  // starts at 32767
  EXPECT_EQ(RemoveOccurrences(filler + ".ab", "ab"), filler + ".ab");  // starts at 32768
  // Deleting earlier occurrences pulls later ones into range.
  std::string s = "ab" + filler + "ab";
  EXPECT_EQ(RemoveOccurrences(s, "ab"), filler);
  // A long run stays fast: half a million deletions at position 1.
  EXPECT_EQ(RemoveOccurrences(std::string(1000000, 'a'), "aa"), "");
  std::string pairs;
  for (int i = 0; i < 500000; ++i) pairs += "ab";
  EXPECT_EQ(RemoveOccurrences(pairs, "ab"), "");
  // The first "ab" starts at 16000 and each removal joins the next pair one position earlier, so
  // every match stays below 32768.
  EXPECT_EQ(RemoveOccurrences(std::string(16000, 'a') + std::string(16000, 'b'), "ab"), "");
  // Here the first occurrence already starts at 500000: nothing goes.
  std::string late = std::string(500000, 'a') + std::string(500000, 'b');
  EXPECT_EQ(RemoveOccurrences(late, "ab"), late);
}

}  // namespace
}  // namespace basil
