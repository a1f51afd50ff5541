// String lists: split and join, text with its line ends, the sorted and
// duplicates rules and the errors of bad indexes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/error.h"
#include "objects/string_list.h"

namespace basil {
namespace {

// Copies the items into plain strings so a whole list compares in one EXPECT_EQ.
std::vector<std::string> Items(const StringList& l) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < l.Count(); ++i) items.push_back(l.At(i).str());
  return items;
}

// Builds an unsorted list holding the items in the given order.
StringList Of(std::vector<std::string> items) {
  StringList l;
  for (auto& s : items) l.Add(Str(s));
  return l;
}

// Returns the message of a RunError thrown by body, or an empty string when body returns normally.
std::string ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RunError& e) {
    return e.what();
  }
  return "";
}

TEST(StringList, Split) {
  const struct {
    const char* text;
    const char* separator;
    int32_t count;
    std::vector<std::string> items;
  } cases[] = {
      {"a,b,,c", ",", 4, {"a", "b", "", "c"}},
      {"a,b,", ",", 2, {"a", "b"}},
      {",a", ",", 2, {"", "a"}},
      {"a,b", "", 0, {}},
      {"", ",", 0, {}},
      {"a--b---c", "--", 3, {"a", "b", "-c"}},
      {"abc", "abcd", 1, {"abc"}},
  };
  // A trailing separator adds no empty item but a leading one does; an empty separator or empty
  // text gives no items; matches are taken from the left, so "---" leaves "-c". The returned count
  // equals the items made.
  for (const auto& c : cases) {
    StringList l;
    EXPECT_EQ(l.Split(c.text, c.separator), c.count) << c.text;
    EXPECT_EQ(Items(l), c.items) << c.text;
  }
}

TEST(StringList, Join) {
  const StringList l = Of({"x", "y", "z"});
  const struct {
    int32_t from, to;
    const char* joined;
  } cases[] = {
      {0, 2, "x-y-z"}, {0, 9, "x-y-z"}, {1, 2, "y-z"}, {2, 2, "z"}, {5, 1, "y"}, {0, 0, "x"},
  };
  // An end index past the last item is cut to the last one; each item is followed by the separator
  // except the last.
  for (const auto& c : cases) EXPECT_EQ(l.Join(c.from, c.to, "-").str(), c.joined) << c.from << " " << c.to;
  EXPECT_EQ(ErrorOf([&] { l.Join(-1, 2, "-"); }), "List index out of bounds (-1)");
  // For an empty list the error names -1, though the call passed 0 and 3.
  EXPECT_EQ(ErrorOf([&] { StringList().Join(0, 3, "-"); }), "List index out of bounds (-1)");
}

TEST(StringList, TextLineEnds) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}},  {"a\rb\r", {"a", "b"}},
      {"\r\n", {""}},             {"a\n\nb", {"a", "", "b"}}, {"", {}},
      {"a\n\rb", {"a", "", "b"}},
  };
  // CR LF, LF or CR alone each end a line, and a final line end adds no empty item; LF followed by
  // CR counts as two line ends.
  for (const auto& c : cases) {
    StringList l;
    l.SetText(c.text);
    EXPECT_EQ(Items(l), c.items) << c.text;
  }
  // Text ends every item with CR LF, the last one included.
  EXPECT_EQ(Of({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
  EXPECT_EQ(StringList().Text(), "");
}

TEST(StringList, SortedListsKeepOrderAndApplyTheDuplicatesRule) {
  StringList l = Of({"pear", "Apple", "fig"});
  l.SetSorted(true);
  // Turning sorting on reorders the items, ignoring case.
  EXPECT_EQ(Items(l), (std::vector<std::string>{"Apple", "fig", "pear"}));
  // Ignore: the string already there (in any case) stays alone.
  EXPECT_EQ(l.Add("APPLE"), 0);
  EXPECT_EQ(l.Count(), 3);
  // Accept (and any value but 0 and 2): before the equal ones.
  l.duplicates = StringList::kAccept;
  EXPECT_EQ(l.Add("FIG"), 1);
  l.duplicates = 7;
  EXPECT_EQ(l.Add("Pear"), 3);
  EXPECT_EQ(Items(l), (std::vector<std::string>{"Apple", "FIG", "fig", "Pear", "pear"}));
  l.duplicates = StringList::kError;
  EXPECT_EQ(ErrorOf([&] { l.Add("apple"); }), "String list does not allow duplicates");
  // After the refused add the list is unchanged, so kiwi goes in at 3 by order; IndexOf ignores
  // case and gives -1 when nothing matches.
  EXPECT_EQ(l.Add("kiwi"), 3);
  EXPECT_EQ(l.IndexOf("KIWI"), 3);
  EXPECT_EQ(l.IndexOf("plum"), -1);
  // Order-changing members are refused.
  for (auto body : std::vector<std::function<void()>>{
           [&] { l.Insert(0, "z"); }, [&] { l.Put(0, "z"); }, [&] { l.Exchange(0, 1); }})
    EXPECT_EQ(ErrorOf(body), "Operation not allowed on sorted list");
  // Unsorted again, the list keeps its order and accepts everything.
  l.SetSorted(false);
  l.Insert(0, "z");
  EXPECT_EQ(l.At(0).str(), "z");
}

TEST(StringList, SortIsStableAndIgnoresCase) {
  StringList l = Of({"b", "B", "a", "_", "A", "ab"});
  // Equal items keep their given order: "a" stays before "A", and "b" before "B".
  l.Sort();
  // '_' (0x5F) sorts after the letters once they are upper-cased.
  EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "A", "ab", "b", "B", "_"}));
  // Sort reorders the items once but does not turn the sorted flag on.
  EXPECT_FALSE(l.sorted());
}

TEST(StringList, IndexesOutsideTheListAreErrors) {
  StringList l = Of({"a", "b"});
  EXPECT_EQ(ErrorOf([&] { l.At(2); }), "List index out of bounds (2)");
  EXPECT_EQ(ErrorOf([&] { l.Delete(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(ErrorOf([&] { l.Insert(3, "x"); }), "List index out of bounds (3)");
  EXPECT_EQ(ErrorOf([&] { l.Exchange(0, 5); }), "List index out of bounds (5)");
  // Insert accepts Count() as its position, appending, while At, Delete and Exchange need an
  // existing index.
  l.Insert(2, "c");
  l.Exchange(0, 2);
  EXPECT_EQ(Items(l), (std::vector<std::string>{"c", "b", "a"}));
}

}  // namespace
}  // namespace basil
