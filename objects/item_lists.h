// The item arithmetic of list boxes, combo boxes and file list boxes, and
// of the text forms of their items, apart from any window.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/str.h"

namespace basil {

// DelItems: the k-th number v (from 0, truncated) deletes the item at
// v - k, so that positions counted before the statement delete those very
// items. Returns, in order, the positions each deletion removes; numbers
// that fall outside the list as it is then are skipped (they still count).
std::vector<int32_t> DeletionPositions(int32_t count, std::span<const double> numbers);

// The lines of a text as items: CR LF, LF and CR each end a line; a text
// that ends with a line break has no empty last item.
std::vector<Str> SplitLines(std::string_view text);
// The items as one text: each followed by CR LF.
std::string JoinLines(std::span<const Str> items);

// The order of sorted lists: by byte without regard to ASCII case, then
// by byte.
bool TextBefore(std::string_view a, std::string_view b);
// Where a sorted list takes a new item: after the items that sort before
// it or equal it.
size_t SortedPosition(std::span<const Str> items, std::string_view text);
// Sorts the items in that order, equal items keeping their order.
void SortItems(std::vector<Str>& items);

// The class library's list index error.
[[noreturn]] void ListIndexError(int32_t index);

}  // namespace basil
