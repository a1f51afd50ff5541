// A list of strings with the class library's rules: unsorted unless told,
// a sorted list keeps its order on every add and refuses inserts and
// replacements, and its duplicates setting says what adding a string it
// already holds does. Strings compare without regard to the case of ASCII
// letters, byte by byte otherwise, for sorting, finding and duplicates.
// String lists (class 74) are these; other classes keep their items in
// them too.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/str.h"

namespace basil {

class StringList {
 public:
  // What adding a string a sorted list already holds does.
  enum Duplicates : uint8_t { kIgnore = 0, kAccept = 1, kError = 2 };

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // An index outside 0 .. Count() - 1 is "List index out of bounds (N)".
  const Str& At(int32_t index) const;
  void Put(int32_t index, Str s);
  // Appends, or for a sorted list inserts in order (before the strings
  // equal to it); returns the index, or the index of the string already
  // there when the duplicate is ignored.
  int32_t Add(Str s);
  void Insert(int32_t index, Str s);  // 0 .. Count()
  void Delete(int32_t index);
  void Exchange(int32_t a, int32_t b);
  // The first string equal to `s` (ignoring case); -1 when there is none.
  int32_t IndexOf(std::string_view s) const;
  void Clear() { items_.clear(); }
  // Sorts without regard to case; strings that compare equal keep their order.
  void Sort();

  bool sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  uint8_t duplicates = kIgnore;  // any other value accepts, as 1 does

  // The strings, each followed by CR LF.
  std::string Text() const;
  // Replaces the strings with the lines of `text`: a line ends at CR LF, at
  // LF or at a lone CR, and a line end at the very end adds no empty line.
  void SetText(std::string_view text);

  // Appends the parts of `text` between the occurrences of `separator`,
  // and what follows the last one unless it is empty; returns how many
  // strings were appended. An empty separator appends nothing.
  int32_t Split(std::string_view text, std::string_view separator);
  // Strings `from` to `to` joined by `separator`; `to` beyond the last
  // string means the last; `from` at or after `to` gives string `to` alone.
  Str Join(int32_t from, int32_t to, std::string_view separator) const;

  // Compares without regard to the case of ASCII letters.
  static int Compare(std::string_view a, std::string_view b);

 private:
  void CheckIndex(int32_t index, int32_t last) const;
  void CheckUnsorted() const;
  // Where `s` belongs in a sorted list: the first string not less than it;
  // `found` tells whether that one equals it.
  int32_t Find(std::string_view s, bool* found) const;

  std::vector<Str> items_;
  bool sorted_ = false;
};

}  // namespace basil
