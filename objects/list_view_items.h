// A list view's items and columns, apart from any window: the state every
// view style shows (icons, small icons, list, report), and the arithmetic
// of the list view's members (selection queries, exchange, sorting).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/str.h"

namespace basil {

struct ListViewItem {
  Str caption;
  std::vector<Str> subItems;
  int32_t imageIndex = 0;   // the class library's items start on picture 0
  int32_t stateIndex = -1;  // no state picture
  bool checked = false;
  bool selected = false;
};

struct ListViewColumn {
  Str caption;
  int32_t width = 50;
};

class ListViewItems {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Valid(int32_t i) const { return i >= 0 && i < Count(); }
  ListViewItem& operator[](int32_t i) { return items_[static_cast<size_t>(i)]; }
  const ListViewItem& operator[](int32_t i) const { return items_[static_cast<size_t>(i)]; }

  // A new item with that caption at `at` (0..Count()); returns its index.
  int32_t Insert(int32_t at, Str caption);
  void Remove(int32_t at);
  void Clear() { items_.clear(); }

  int32_t SelectedCount() const;
  // The first selected item, -1 when none.
  int32_t FirstSelected() const;
  // The Selected query of item `index`: -1 (true) when the first selected
  // item is it, or, when several may be selected, when a later selected
  // item is it; else 0.
  int32_t SelectedAnswer(int32_t index, bool multiSelect) const;

  // Swaps what the class library's item assignment copies (caption,
  // sub-items, image indexes, check) between items a and b, both valid;
  // the selection stays where it is.
  void Exchange(int32_t a, int32_t b);

  // Orders the items by caption in the order of sorted lists, equal ones
  // keeping their order. Returns, for each new position, the old one.
  std::vector<int32_t> SortByCaption();
  // Where a new caption goes in a list kept sorted.
  int32_t SortedPosition(const Str& caption) const;

 private:
  std::vector<ListViewItem> items_;
};

}  // namespace basil
