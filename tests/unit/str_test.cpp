// The engine's string: sharing, copy on write, growth in place, low memory.
#include <gtest/gtest.h>

#include "engine/str.h"

namespace basil {
namespace {

// Copies share one buffer until a write: MutableData on the shared string gives b its own copy, so
// a keeps "hello" and neither is shared afterwards.
TEST(Str, CopiesShareUntilWritten) {
  Str a("hello");
  Str b = a;
  EXPECT_TRUE(a.Shared());
  b.MutableData()[0] = 'j';
  EXPECT_EQ(a.view(), "hello");
  EXPECT_EQ(b.view(), "jello");
  EXPECT_FALSE(a.Shared());
}

TEST(Str, UnsharedAppendsGrowInPlace) {
  Str s;
  const char* before = nullptr;
  int moves = 0;
  for (int i = 0; i < 100000; ++i) {
    s.Append("x", 1);
    // A move is counted whenever data() differs from the last pointer seen; the first append
    // counts too, since before starts as null.
    if (s.data() != before) ++moves, before = s.data();
  }
  EXPECT_EQ(s.size(), 100000u);
  EXPECT_LT(moves, 40);  // geometric growth
  EXPECT_EQ(s.c_str()[s.size()], '\0');
}

TEST(Str, AppendingItselfAndAnyBytes) {
  Str s(std::string_view("a\0b", 3));
  // Appending a string to itself must read its own bytes before the buffer grows; the embedded
  // zero byte shows that length, not a terminator, is used.
  s.Append(s);
  EXPECT_EQ(s.size(), 6u);
  EXPECT_EQ(s.view(), std::string_view("a\0ba\0b", 6));
}

TEST(Str, CharactersLiveBelowTwoGigabytes) {
  Str s = Str::Repeat('z', 1 << 20);
  EXPECT_LT(reinterpret_cast<uintptr_t>(s.data()), uintptr_t{1} << 31);
}

TEST(Str, OrdinalComparison) {
  EXPECT_LT(Str("ab").Compare(Str("abc")), 0);
  // Bytes compare as numbers with no case folding: 'B' (0x42) comes before 'a' (0x61).
  EXPECT_LT(Str("B").Compare(Str("a")), 0);
  EXPECT_GT(Str("\xff").Compare(Str("a")), 0);  // unsigned bytes
  EXPECT_EQ(Str("").Compare(Str()), 0);
}

}  // namespace
}  // namespace basil
