/*
 * Keeps a vector of strings plus a sorted flag, and compares them with case-folding. Every
 * sorted-list lookup goes through the binary search in Find, while an unsorted list appends and
 * scans linearly. SetSorted sorts once when sorting is switched on; from then on Add inserts at
 * Find's index, and Put, Insert and Exchange refuse. Text, SetText, Split and Join convert between
 * the list and flat strings, adding through Add so that a sorted list stays ordered.
 */
#include "objects/string_list.h"

#include <algorithm>

#include "engine/error.h"

namespace basil {

int StringList::Compare(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Only a-z fold, to upper case, so 'b' (98) compares as 'B' (66) and sorts before 'C'; bytes
    // above 127 compare by their unsigned value.
    auto fold = [](unsigned char ch) { return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; };
    const int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With equal leading bytes the shorter string comes first: "ab" before "ABC".
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

void StringList::CheckIndex(int32_t index, int32_t last) const {
  if (index < 0 || index > last) Fail("List index out of bounds (%d)", index);
}

void StringList::CheckUnsorted() const {
  if (sorted_) Fail("Operation not allowed on sorted list");
}

const Str& StringList::At(int32_t index) const {
  CheckIndex(index, Count() - 1);
  return items_[static_cast<size_t>(index)];
}

void StringList::Put(int32_t index, Str s) {
  CheckUnsorted();
  CheckIndex(index, Count() - 1);
  items_[static_cast<size_t>(index)] = std::move(s);
}

int32_t StringList::Find(std::string_view s, bool* found) const {
  // lower_bound needs items_ ordered by Compare; because it returns the first string not less than
  // `s`, an equal new string lands before the ones already there.
  auto it = std::lower_bound(items_.begin(), items_.end(), s,
                             [](const Str& item, std::string_view v) { return Compare(item.view(), v) < 0; });
  *found = it != items_.end() && Compare(it->view(), s) == 0;
  return static_cast<int32_t>(it - items_.begin());
}

int32_t StringList::Add(Str s) {
  if (!sorted_) {
    items_.push_back(std::move(s));
    return Count() - 1;
  }
  bool found;
  const int32_t at = Find(s.view(), &found);
  // A duplicates value of 1, or any value other than 0 and 2, falls through and inserts the equal
  // string at `at`.
  if (found && duplicates == kIgnore) return at;
  if (found && duplicates == kError) Fail("String list does not allow duplicates");
  items_.insert(items_.begin() + at, std::move(s));
  return at;
}

void StringList::Insert(int32_t index, Str s) {
  CheckUnsorted();
  // Count() itself is allowed here, which appends at the end.
  CheckIndex(index, Count());
  items_.insert(items_.begin() + index, std::move(s));
}

void StringList::Delete(int32_t index) {
  CheckIndex(index, Count() - 1);
  items_.erase(items_.begin() + index);
}

// A sorted list stays sorted: exchanging two of its strings would leave
// finding and adding wrong.
void StringList::Exchange(int32_t a, int32_t b) {
  CheckIndex(a, Count() - 1);
  CheckIndex(b, Count() - 1);
  CheckUnsorted();
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
}

int32_t StringList::IndexOf(std::string_view s) const {
  if (sorted_) {
    bool found;
    const int32_t at = Find(s, &found);
    return found ? at : -1;
  }
  for (int32_t i = 0; i < Count(); ++i)
    if (Compare(items_[static_cast<size_t>(i)].view(), s) == 0) return i;
  return -1;
}

void StringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Str& a, const Str& b) { return Compare(a.view(), b.view()) < 0; });
}

void StringList::SetSorted(bool sorted) {
  // Only switching on sorts; switching off keeps the present order, and re-enabling sorts again.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

std::string StringList::Text() const {
  std::string text;
  for (const Str& s : items_) {
    text += s.view();
    text += "\r\n";
  }
  return text;
}

void StringList::SetText(std::string_view text) {
  Clear();
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      Add(Str(text.substr(at)));
      break;
    }
    Add(Str(text.substr(at, end - at)));
    at = end + 1;
    // A CR directly followed by LF is eaten as one line end, so "a\r\nb" gives "a" and "b" with no
    // empty line between them.
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
}

int32_t StringList::Split(std::string_view text, std::string_view separator) {
  if (separator.empty()) return 0;
  int32_t added = 0;
  // Each separator found appends the text before it, empty parts included: "a,,b" with "," appends
  // "a", "" and "b" and returns 3.
  for (size_t at; (at = text.find(separator)) != std::string_view::npos; ++added) {
    Add(Str(text.substr(0, at)));
    text.remove_prefix(at + separator.size());
  }
  if (!text.empty()) {
    Add(Str(text));
    ++added;
  }
  return added;
}

Str StringList::Join(int32_t from, int32_t to, std::string_view separator) const {
  if (to > Count() - 1) to = Count() - 1;
  // `to` is clamped before this test, so Join(3, 9) on a 3-string list returns only string 2; At
  // still checks `to`, and a negative value fails there.
  if (from >= to) return At(to);
  CheckIndex(from, Count() - 1);
  std::string joined;
  for (int32_t i = from; i < to; ++i) {
    joined += At(i).view();
    joined += separator;
  }
  joined += At(to).view();
  return Str(joined);
}

}  // namespace basil
