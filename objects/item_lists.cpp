/*
 * Pure item arithmetic for list-style controls, with no window involved: which positions a
 * DelItems statement removes, how item text splits into lines and joins back, the case-folded sort
 * order with its insertion point and stable sort, and the list index error. SortedPosition and
 * SortItems both compare through TextBefore, so an item added to a sorted list lands where a full
 * sort would put it.
 */
#include "objects/item_lists.h"

#include <algorithm>
#include <cmath>

#include "engine/convert.h"
#include "engine/error.h"

namespace basil {

std::vector<int32_t> DeletionPositions(int32_t count, std::span<const double> numbers) {
  std::vector<int32_t> positions;
  int32_t k = 0;
  for (double v : numbers) {
    // Each earlier number shifts later ones down by one: with count 5 and numbers {2, 3}, 2
    // deletes position 2, then 3 - 1 = 2 deletes the item that was at 3.
    const int64_t at = static_cast<int64_t>(std::trunc(v)) - k;
    ++k;
    if (at < 0 || at >= count) continue;
    positions.push_back(static_cast<int32_t>(at));
    // Later numbers are checked against the shrunken list; a skipped number does not shrink it,
    // yet k still grows.
    --count;
  }
  return positions;
}

std::vector<Str> SplitLines(std::string_view text) {
  std::vector<Str> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one break, so "a\r\n\nb" gives "a", "", "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // An empty text gives no items.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLines(std::span<const Str> items) {
  std::string text;
  for (const Str& item : items) {
    text.append(item.view());
    text += "\r\n";
  }
  return text;
}

bool TextBefore(std::string_view a, std::string_view b) {
  // Only ASCII a to z are folded; bytes from 128 up compare as they are.
  auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  // With an equal folded prefix the shorter text comes first; at equal length the plain byte order
  // decides, so "ABC" sorts before "abc".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

size_t SortedPosition(std::span<const Str> items, std::string_view text) {
  // upper_bound finds the first item the text sorts before, so the new text goes after every equal
  // item.
  const auto at = std::upper_bound(items.begin(), items.end(), text,
                                   [](std::string_view t, const Str& item) { return TextBefore(t, item.view()); });
  return static_cast<size_t>(at - items.begin());
}

void SortItems(std::vector<Str>& items) {
  std::stable_sort(items.begin(), items.end(), [](const Str& a, const Str& b) { return TextBefore(a.view(), b.view()); });
}

void ListIndexError(int32_t index) { Fail("List index out of bounds (%d)", index); }

}  // namespace basil
