/*
 * Keeps a list view's items in one vector, independent of any window, and answers insertion,
 * removal, selection, exchange and sorting on it. Sorting uses TextBefore, the same order sorted
 * list boxes use. SortByCaption returns the old index for each new position, so a caller can carry
 * per-item state along.
 */
#include "objects/list_view_items.h"

#include <algorithm>
#include <numeric>

#include "objects/item_lists.h"

namespace basil {

int32_t ListViewItems::Insert(int32_t at, Str caption) {
  ListViewItem item;
  item.caption = std::move(caption);
  // Out-of-range positions are clamped: -5 inserts first and Count() + 3 appends; the return value
  // is the position actually used.
  at = std::clamp(at, 0, Count());
  items_.insert(items_.begin() + at, std::move(item));
  return at;
}

void ListViewItems::Remove(int32_t at) {
  // An invalid index is ignored.
  if (Valid(at)) items_.erase(items_.begin() + at);
}

int32_t ListViewItems::SelectedCount() const {
  return static_cast<int32_t>(std::count_if(items_.begin(), items_.end(), [](const ListViewItem& i) { return i.selected; }));
}

int32_t ListViewItems::FirstSelected() const {
  for (int32_t i = 0; i < Count(); ++i)
    if ((*this)[i].selected) return i;
  return -1;
}

// The class library asks the platform for the first selected item, then
// (with several allowed) walks the next selected ones in order until it
// meets the one asked for or passes it.
int32_t ListViewItems::SelectedAnswer(int32_t index, bool multiSelect) const {
  const int32_t first = FirstSelected();
  // With nothing selected every index answers 0.
  if (first < 0) return 0;
  if (first == index) return -1;
  if (!multiSelect) return 0;
  // With items 1, 3 and 5 selected, index 3 answers -1 at i = 3; index 4 answers 0 at i = 5, the
  // first selected item past it.
  for (int32_t i = first + 1; i < Count(); ++i) {
    if (!(*this)[i].selected) continue;
    if (i == index) return -1;
    if (i > index) return 0;
  }
  return 0;
}

void ListViewItems::Exchange(int32_t a, int32_t b) {
  if (a == b) return;
  ListViewItem& x = (*this)[a];
  ListViewItem& y = (*this)[b];
  std::swap(x.caption, y.caption);
  std::swap(x.subItems, y.subItems);
  std::swap(x.imageIndex, y.imageIndex);
  std::swap(x.stateIndex, y.stateIndex);
  std::swap(x.checked, y.checked);
}

std::vector<int32_t> ListViewItems::SortByCaption() {
  std::vector<int32_t> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  // Indexes are sorted rather than the items themselves, so the result doubles as the returned
  // map: captions {"b", "A", "a"} give {1, 2, 0}.
  std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
    return TextBefore((*this)[a].caption.view(), (*this)[b].caption.view());
  });
  std::vector<ListViewItem> sorted;
  sorted.reserve(items_.size());
  // Items are moved out of items_ in the new order, and the emptied vector is then replaced.
  for (int32_t i : order) sorted.push_back(std::move(items_[static_cast<size_t>(i)]));
  items_ = std::move(sorted);
  return order;
}

int32_t ListViewItems::SortedPosition(const Str& caption) const {
  int32_t at = Count();
  while (at > 0 && TextBefore(caption.view(), (*this)[at - 1].caption.view())) --at;
  return at;
}

}  // namespace basil
