// Automation arguments converted to the types a D-Bus member declares.
#include <gtest/gtest.h>

#include "platform/automation_coerce.h"

namespace basil::automation {
namespace {

// Each builder sets the kind and only its matching field.
Value Int(int32_t i) { Value v; v.kind = Value::kInt; v.i = i; return v; }
Value Dbl(double d) { Value v; v.kind = Value::kDouble; v.d = d; return v; }
Value Txt(const char* t) { Value v; v.kind = Value::kText; v.text = t; return v; }

TEST(AutomationCoerce, ConvertsToTheDeclaredType) {
  // Each case gives the expected Wire fields; every field a case leaves at zero, false or empty
  // must come out that way.
  struct Case { Value value; const char* type; char wire; int64_t i; uint64_t u; double d; bool b; const char* text; };
  const Case cases[] = {
      {Int(41), "u", 'u', 0, 41, 0, false, ""},
      {Txt(" 9 "), "u", 'u', 0, 9, 0, false, ""},
      {Dbl(2.5), "i", 'i', 2, 0, 0, false, ""},   // half to even
      {Dbl(3.5), "y", 'y', 0, 4, 0, false, ""},
      {Int(-5), "n", 'n', -5, 0, 0, false, ""},
      {Dbl(-3e9), "x", 'x', -3000000000LL, 0, 0, false, ""},
      {Int(7), "d", 'd', 0, 0, 7, false, ""},
      {Txt("2.25"), "d", 'd', 0, 0, 2.25, false, ""},
      {Int(1), "b", 'b', 0, 0, 0, true, ""},
      {Txt("False"), "b", 'b', 0, 0, 0, false, ""},
      {Int(10), "s", 's', 0, 0, 0, false, "10"},
      {Dbl(2.5), "s", 's', 0, 0, 0, false, "2.5"},
      {Txt("caf\xE9"), "s", 's', 0, 0, 0, false, "caf\xC3\xA9"},
      {Txt("/a/b"), "o", 'o', 0, 0, 0, false, "/a/b"},
      {Int(3), "v", 'v', 3, 0, 0, false, ""},
  };
  // The double is compared exactly, so conversions such as "2.25" must give the same bit pattern.
  for (const Case& c : cases) {
    Wire w;
    std::string error;
    ASSERT_TRUE(Coerce(c.value, c.type, &w, &error)) << c.type << " " << error;
    EXPECT_EQ(w.type, c.wire);
    EXPECT_EQ(w.i, c.i) << c.type;
    EXPECT_EQ(w.u, c.u) << c.type;
    EXPECT_EQ(w.d, c.d) << c.type;
    EXPECT_EQ(w.b, c.b) << c.type;
    EXPECT_EQ(w.text, c.text) << c.type;
  }
}

// The error text must match exactly. Values out of the type's range report "Overflow"; text that
// is not a number, arrays, structs, 'h' and 'o' from an integer report "Type mismatch".
TEST(AutomationCoerce, RefusesWhatCannotBeConverted) {
  struct Case { Value value; const char* type; const char* error; };
  const Case cases[] = {
      {Int(-1), "u", "Overflow"},       {Int(256), "y", "Overflow"},
      {Dbl(1e30), "t", "Overflow"},     {Txt("abc"), "i", "Type mismatch"},
      {Txt(""), "d", "Type mismatch"},  {Int(1), "as", "Type mismatch"},
      {Int(1), "o", "Type mismatch"},   {Int(1), "(ii)", "Type mismatch"},
      {Int(1), "h", "Type mismatch"},   {Txt("maybe"), "b", "Type mismatch"},
  };
  for (const Case& c : cases) {
    Wire w;
    std::string error;
    EXPECT_FALSE(Coerce(c.value, c.type, &w, &error)) << c.type;
    EXPECT_EQ(error, c.error) << c.type;
  }
}

TEST(AutomationCoerce, TextsCrossBetweenCodePageAndUtf8) {
  // Converts both ways with the code page.
  EXPECT_EQ(Utf8FromCp1252("\x80 \xE9"), "\xE2\x82\xAC \xC3\xA9");
  EXPECT_EQ(Cp1252FromUtf8("\xE2\x82\xAC \xC3\xA9"), "\x80 \xE9");
  // A character the code page lacks becomes "?".
  EXPECT_EQ(Cp1252FromUtf8("\xE4\xB8\xAD"), "?");   // not in the code page
  // A multi-byte sequence cut off at the end becomes one "?".
  EXPECT_EQ(Cp1252FromUtf8("a\xC3"), "a?");         // cut short
  // The conversion stops at an embedded NUL, so only "a" comes back.
  EXPECT_EQ(Utf8FromCp1252(std::string_view("a\0b", 3)), "a");
}

}  // namespace
}  // namespace basil::automation
