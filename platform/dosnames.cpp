// Windows name conventions on host names: wildcard masks and 8.3 short names.
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace basil {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

// Characters allowed in an 8.3 name besides letters and digits; bytes of 128
// and up count as code page characters and are allowed too.
bool IsShortNameChar(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte >= 128 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z') || (byte && std::strchr("!#$%&'()-@^_`{}~", byte));
}

bool AllShortNameChars(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsShortNameChar);
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

// Upper-cased, spaces and dots dropped, other unusable characters as "_".
std::string ShortNamePart(std::string_view text) {
  std::string part;
  for (char c : text)
    if (c != ' ' && c != '.') part += IsShortNameChar(c) ? Upper(c) : '_';
  return part;
}

}  // namespace

bool MatchesMask(std::string_view mask, std::string_view name) {
  // Greedy matching that falls back to the last "*": linear in practice and
  // never exponential, however many stars the mask holds.
  size_t m = 0, n = 0, starMask = mask.npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = ++m;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || Upper(mask[m]) == Upper(name[n]))) {
      ++m, ++n;
    } else if (starMask != mask.npos) {
      m = starMask;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && (mask[m] == '*' || mask[m] == '?' || mask[m] == '.')) ++m;
  return m == mask.size();
}

bool FitsShortName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view stem = name.substr(0, dot);
  std::string_view extension = dot == name.npos ? std::string_view() : name.substr(dot + 1);
  if (stem.empty() || stem.size() > 8 || extension.size() > 3) return false;
  if (dot != name.npos && extension.empty()) return false;  // "NAME." is no 8.3 name
  return AllShortNameChars(stem) && AllShortNameChars(extension);
}

std::vector<std::string> ShortNames(const std::vector<std::string>& names) {
  std::vector<std::string> shortNames(names.size());
  std::unordered_set<std::string> taken;
  // Names that already fit claim their own form first, so no generated name
  // can take it from them.
  for (size_t i = 0; i < names.size(); ++i)
    if (FitsShortName(names[i]) && taken.insert(UpperAscii(names[i])).second)
      shortNames[i] = UpperAscii(names[i]);

  std::unordered_map<std::string, size_t> lastNumber;  // per stem and extension
  for (size_t i = 0; i < names.size(); ++i) {
    std::string_view name = names[i];
    if (!shortNames[i].empty() || IsDotEntry(name)) continue;
    name.remove_prefix(std::min(name.find_first_not_of('.'), name.size()));
    size_t dot = name.rfind('.');
    std::string stem = ShortNamePart(name.substr(0, dot));
    std::string extension =
        dot == name.npos ? "" : ShortNamePart(name.substr(dot + 1)).substr(0, 3);
    if (!extension.empty()) extension.insert(0, 1, '.');
    size_t& number = lastNumber[stem.substr(0, 6) + extension];
    std::string candidate;
    do {
      std::string tail = "~" + std::to_string(++number);
      candidate = stem.substr(0, tail.size() < 8 ? 8 - tail.size() : 0) + tail + extension;
    } while (!taken.insert(candidate).second);
    shortNames[i] = std::move(candidate);
  }
  return shortNames;
}

}  // namespace basil
