// A list view's item arithmetic: the Selected query over selections, the
// exchange of items, sorting by caption and sorted places.
#include "objects/list_view_items.h"

#include <gtest/gtest.h>

#include <string>

namespace basil {
namespace {

// Each caption is appended at the end, because Count() is always the insertion index.
ListViewItems Make(std::initializer_list<const char*> captions) {
  ListViewItems items;
  for (const char* c : captions) items.Insert(items.Count(), Str(c));
  return items;
}

std::string Captions(const ListViewItems& items) {
  std::string out;
  for (int32_t i = 0; i < items.Count(); ++i) out += (i ? "," : "") + items[i].caption.str();
  return out;
}

// With items 0 and 3 selected, each index and multi flag pair gets the listed answer. Index 3
// gives -1 in multi mode but 0 in single mode, where only the first selection counts. Indexes
// outside the list, such as -1 and 99, give 0.
TEST(ListViewItems, SelectedAnswersFollowTheFirstAndTheLaterSelections) {
  ListViewItems items = Make({"a", "b", "c", "d", "e"});
  EXPECT_EQ(items.SelectedAnswer(0, true), 0);  // nothing selected
  items[0].selected = items[3].selected = true;
  struct Case {
    int32_t index;
    bool multi;
    int32_t want;
  };
  const Case cases[] = {{0, true, -1}, {0, false, -1}, {2, true, 0}, {3, true, -1},
                        {3, false, 0}, {4, true, 0},  {-1, true, 0}, {99, true, 0}};
  for (const Case& c : cases) EXPECT_EQ(items.SelectedAnswer(c.index, c.multi), c.want) << c.index << " " << c.multi;
  EXPECT_EQ(items.SelectedCount(), 2);
  EXPECT_EQ(items.FirstSelected(), 0);
}

// Exchange swaps caption, sub-items, image index and checked state, but each position keeps its
// own selected flag. Exchanging an item with itself changes nothing.
TEST(ListViewItems, ExchangeSwapsContentsButNotTheSelection) {
  ListViewItems items = Make({"a", "b", "c"});
  items[0].subItems = {Str("a1")};
  items[0].imageIndex = 4;
  items[0].checked = true;
  items[0].selected = true;
  items.Exchange(0, 2);
  EXPECT_EQ(Captions(items), "c,b,a");
  EXPECT_TRUE(items[0].subItems.empty());
  ASSERT_EQ(items[2].subItems.size(), 1u);
  EXPECT_EQ(items[2].subItems[0].str(), "a1");
  EXPECT_EQ(items[2].imageIndex, 4);
  EXPECT_TRUE(items[2].checked);
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[0].selected);
  EXPECT_FALSE(items[2].selected);
  items.Exchange(1, 1);
  EXPECT_EQ(Captions(items), "c,b,a");
}

// Captions equal apart from case come out upper-case first ("A,a", "B,b"). SortedPosition returns
// the place after every caption equal to the key ignoring case: "b" gives 4 (after "B" and "b"),
// and a key above all captions gives Count().
TEST(ListViewItems, SortingIsStableAndIgnoresCase) {
  ListViewItems items = Make({"b", "B", "a", "c", "A"});
  items[1].selected = true;
  items.SortByCaption();
  EXPECT_EQ(Captions(items), "A,a,B,b,c");
  EXPECT_TRUE(items[2].selected);  // the selection moves with its item
  EXPECT_EQ(items.SortedPosition(Str("b")), 4);
  EXPECT_EQ(items.SortedPosition(Str("0")), 0);
  EXPECT_EQ(items.SortedPosition(Str("z")), 5);
}

// Insert clamps its index to 0..Count and returns the index it used, so 5 and -3 both insert at 0.
// Remove with an index outside the list does nothing.
TEST(ListViewItems, InsertKeepsWithinTheList) {
  ListViewItems items;
  EXPECT_EQ(items.Insert(5, Str("x")), 0);
  EXPECT_EQ(items.Insert(-3, Str("y")), 0);
  EXPECT_EQ(Captions(items), "y,x");
  items.Remove(7);
  items.Remove(-1);
  EXPECT_EQ(items.Count(), 2);
}

}  // namespace
}  // namespace basil
