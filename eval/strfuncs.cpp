#include "eval/strfuncs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/error.h"
#include "eval/numeric.h"

namespace basil {

namespace {

constexpr auto npos = std::string_view::npos;

int64_t Length(std::string_view s) { return int64_t(s.size()); }

int32_t Position(size_t found) { return found == npos ? 0 : int32_t(found + 1); }

}  // namespace

std::string_view LeftPart(std::string_view s, double count) {
  int32_t n = Round(count);
  if (n <= 0) return {};
  return s.substr(0, size_t(n));
}

std::string_view RightPart(std::string_view s, double count) {
  int32_t n = Round(count);
  if (n <= 0) return {};
  // The start is kept in 16 bits, so on strings longer than 32767 characters
  // it can wrap to a start <= 0, which gives the whole string.
  auto start = int16_t(uint16_t(uint32_t(int64_t(Length(s)) - n + 1)));
  if (start <= 0) return s;
  if (start > Length(s)) return {};
  return s.substr(size_t(start - 1), size_t(n));
}

std::string_view MiddlePart(std::string_view s, double start, double count) {
  int32_t from = std::max(Round(start), 1), n = Round(count);
  if (n <= 0 || from > Length(s)) return {};
  return s.substr(size_t(from - 1), size_t(n));
}

std::string_view TrimLeft(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  return first == npos ? std::string_view() : s.substr(first);
}

std::string_view TrimRight(std::string_view s) {
  size_t last = s.find_last_not_of(' ');
  return last == npos ? std::string_view() : s.substr(0, last + 1);
}

char CharacterByte(double code) { return char(Round(code) & 0xFF); }

std::string CharacterText(double code) { return std::string(1, CharacterByte(code)); }

int32_t CharacterCode(std::string_view s) {
  return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

void UpperCaseInPlace(char* bytes, size_t length) {
  for (char* c = bytes; c != bytes + length; ++c)
    if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
}

void LowerCaseInPlace(char* bytes, size_t length) {
  for (char* c = bytes; c != bytes + length; ++c)
    if (*c >= 'A' && *c <= 'Z') *c = char(*c - 'A' + 'a');
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  UpperCaseInPlace(out.data(), out.size());
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  LowerCaseInPlace(out.data(), out.size());
  return out;
}

std::string ReversedText(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

std::string Spaces(double count) {
  int32_t n = Trunc(count);
  return n <= 0 ? std::string() : std::string(size_t(n), ' ');
}

int32_t FindText(std::string_view s, std::string_view t) {
  return t.empty() ? 0 : Position(s.find(t));
}

int32_t FindTextFrom(double start, std::string_view s, std::string_view t) {
  // Only 0 is documented as counting as 1; a negative start would give
  // positions below 1 for a found text, so it counts as 1 as well.
  int32_t from = std::max(Round(start), 1);
  if (t.empty() || from > Length(s)) return 0;
  return Position(s.find(t, size_t(from - 1)));
}

int32_t FindLastText(std::string_view s, std::string_view t) {
  if (t.empty() || t.size() > s.size()) return 0;
  return Position(s.rfind(t));
}

int32_t FindLastTextWithin(double start, std::string_view s, std::string_view t) {
  int32_t limit = std::max(Round(start), 1);
  return FindLastText(s.substr(0, size_t(limit)), t);
}

std::string RepeatedChar(double count, std::string_view c) {
  auto n = int16_t(uint16_t(uint32_t(Round(count))));
  if (n < 1) return {};
  return std::string(size_t(n), c.empty() ? '\0' : c[0]);
}

std::string RepeatedCharCode(double count, double code) {
  char c = char(Round(code) & 0xFF);
  int32_t n = std::min(Round(count), kMaxRepeatedCodeLength);
  return n <= 0 ? std::string() : std::string(size_t(n), c);
}

std::string HexText(double x) {
  char digits[8];
  auto r = std::to_chars(digits, digits + sizeof digits, uint32_t(Round(x)), 16);
  std::string out(size_t(8 - (r.ptr - digits)), '0');
  out.append(digits, r.ptr);
  for (char& c : out)
    if (c >= 'a' && c <= 'f') c = char(c - 'a' + 'A');
  return out;
}

std::string DeleteText(std::string_view s, double start, double count) {
  int32_t from = Round(start), n = Round(count);
  std::string out(s);
  if (from >= 1 && from <= Length(s) && n > 0) out.erase(size_t(from - 1), size_t(n));
  return out;
}

std::string InsertText(std::string_view t, std::string_view s, double pos) {
  int64_t at = std::clamp<int64_t>(Round(pos), 1, Length(s) + 1);
  std::string out(s);
  out.insert(size_t(at - 1), t);
  return out;
}

std::string OverwriteText(std::string_view s, std::string_view t, double pos) {
  return InsertText(t, DeleteText(s, pos, double(t.size())), pos);
}

std::string ConvertBase(std::string_view s, double from, double to) {
  int32_t base_from = Round(from), base_to = Round(to);
  uint32_t sum = 0;  // wraps like the 32-bit accumulator it is
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    int c = static_cast<unsigned char>(s[n - 1 - i]);
    int digit = c > '9' ? c - 55 : c - 48;
    // A zero digit adds nothing, even where the power of the base is beyond
    // the double range (a long run of leading zeros).
    if (digit == 0) continue;
    sum += uint32_t(Round(std::pow(double(base_from), double(i)) * digit));
  }
  auto value = int32_t(sum);
  if (value <= 0) return {};
  // Base 0 would divide by zero and base 1 (or a negative base) would never
  // finish or give nonsense, so they are refused.
  if (base_to == 0) Fail("Division by zero");
  if (base_to < 2) Fail("Invalid number base %d", base_to);
  std::string out;
  for (uint32_t v = uint32_t(value), base = uint32_t(base_to); v > 0; v /= base) {
    uint32_t digit = v % base;
    out += char(uint8_t(digit < 10 ? digit + '0' : digit + 55));
  }
  std::reverse(out.begin(), out.end());
  return out;
}

std::string BinaryText(double x) { return ConvertBase(std::to_string(Round(x)), 10, 2); }

std::string FieldText(std::string_view s, std::string_view delimiter, double n) {
  int32_t wanted = Round(n);
  if (wanted < 1) return {};
  // Each delimiter found is marked by turning its first byte into byte 1 in
  // a private copy, so that the next search finds the next one.
  std::string copy(s);
  size_t from = 0, found = 0;
  // Without byte 1 in the delimiter no earlier match can appear after a
  // marking, so each search may resume after the previous find.
  const bool resume = delimiter.find('\x01') == npos;
  for (int32_t i = 1; i <= wanted; ++i) {
    size_t search = (resume && i > 1) ? found + 1 : 0;
    found = delimiter.empty() ? npos : copy.find(delimiter, search);
    if (found == npos) return i == wanted ? copy.substr(from) : std::string();
    if (i == wanted) return found >= from ? copy.substr(from, found - from) : std::string();
    // A delimiter starting with byte 1 is found at the same place forever,
    // and from then on every field ends before it starts.
    if (delimiter[0] == '\x01') return {};
    copy[found] = '\x01';
    from = found + delimiter.size();
  }
  return {};
}

int32_t CountOccurrences(std::string_view s, std::string_view t) {
  if (t.empty()) return 0;
  int32_t count = 0;
  for (size_t at = s.find(t); at != npos; at = s.find(t, at + t.size())) ++count;
  return count;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  size_t done = 0;
  for (size_t at = s.find(from); at != npos; at = s.find(from, done)) {
    out.append(s.substr(done, at - done));
    out.append(to);
    done = at + from.size();
  }
  out.append(s.substr(done));
  return out;
}

std::string RemoveOccurrences(std::string_view s, std::string_view t) {
  if (t.empty()) return std::string(s);
  // Deleting the leftmost occurrence again and again is the same as one
  // left-to-right pass that drops an occurrence as soon as it is complete:
  // the kept text never holds a complete one, so the first occurrence to
  // complete is the leftmost. Each kept byte remembers its matcher state
  // (Knuth-Morris-Pratt), so dropping an occurrence resumes where the kept
  // text ends. Linear time instead of one search and move per deletion.
  const size_t m = t.size();
  std::vector<size_t> fallback(m, 0);
  for (size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && t[i] != t[k]) k = fallback[k - 1];
    if (t[i] == t[k]) ++k;
    fallback[i] = k;
  }
  std::string kept;
  std::vector<size_t> state;  // matched length of t after each kept byte
  kept.reserve(s.size());
  state.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    size_t k = state.empty() ? 0 : state.back();
    while (k > 0 && s[i] != t[k]) k = fallback[k - 1];
    if (s[i] == t[k]) ++k;
    kept += s[i];
    state.push_back(k);
    if (k < m) continue;
    if (kept.size() - m + 1 > kMaxMinusPosition) {  // 16-bit positions do not reach it
      kept.append(s.substr(i + 1));
      return kept;
    }
    kept.resize(kept.size() - m);
    state.resize(state.size() - m);
  }
  return kept;
}

}  // namespace basil
