// The one process-wide directory search and its record.
#include "platform/files.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace basil {
namespace {

struct Entry {
  std::string name, shortName, sortKey;
};

struct Search {
  bool open = false;
  std::string directory;       // host path
  std::vector<Entry> entries;  // those the mask matches, in reporting order
  size_t next = 0;
  uint8_t wanted = 0;          // attribute bits asked for
};

Search search;
SearchRecord record;

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

bool IsDriveRoot(const std::string& directory) {
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (DriveRoot(letter) == directory) return true;
  return false;
}

// Splits a mask into its directory part (separator or drive included, so
// that "\" and "C:" keep their meaning) and the mask for the names.
std::pair<std::string_view, std::string_view> SplitMask(std::string_view mask) {
  size_t cut = mask.find_last_of("\\/");
  bool drive = mask.size() >= 2 && mask[1] == ':' && ((mask[0] | 32) >= 'a' && (mask[0] | 32) <= 'z');
  if (cut == mask.npos && drive) cut = 1;
  if (cut == mask.npos) return {"", mask};
  return {mask.substr(0, cut + 1), mask.substr(cut + 1)};
}

std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* stream = opendir(directory.c_str())) {
    while (dirent* entry = readdir(stream)) names.emplace_back(entry->d_name);
    closedir(stream);
  }
  return names;
}

// Stable order as a Windows volume gives it: "." and ".." first, then by
// name without regard to case.
std::string SortKey(const std::string& name) {
  std::string key(1, name == "." ? '\1' : name == ".." ? '\2' : '\3');
  for (char c : name) key += c >= 'a' && c <= 'z' ? char(c - 32) : c;
  return key;
}

uint8_t AttributesOf(const Entry& entry, const std::string& path, const struct stat& info) {
  uint8_t bits = 0;
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) bits |= kAttrReadOnly;
  if (entry.name[0] == '.' && !IsDotEntry(entry.name)) bits |= kAttrHidden;
  if (S_ISDIR(info.st_mode)) bits |= kAttrDirectory;
  if (S_ISREG(info.st_mode)) bits |= kAttrArchive;
  return bits;
}

// Steps to the next entry whose attributes are wanted and fills the record;
// closes the search when there is none.
std::string Advance() {
  constexpr uint8_t kOnlyWhenAsked = kAttrHidden | kAttrSystem | kAttrVolumeLabel | kAttrDirectory;
  while (search.open && search.next < search.entries.size()) {
    const Entry& entry = search.entries[search.next++];
    std::string path = search.directory + (search.directory == "/" ? "" : "/") + entry.name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) continue;  // gone
    uint8_t attributes = AttributesOf(entry, path, info);
    if (attributes & ~search.wanted & kOnlyWhenAsked) continue;
    record.name = entry.name;
    record.shortName = entry.shortName;
    // Directories report no size, as on Windows; sizes past 32 bits saturate
    // rather than wrap into a small, wrong size.
    record.size = S_ISDIR(info.st_mode) ? 0 : uint32_t(std::min<uint64_t>(uint64_t(info.st_size), UINT32_MAX));
    record.attributes = attributes;
    record.writeTime = info.st_mtime;
    record.packedTime = PackFileTime(info.st_mtime);
    return record.name;
  }
  search = {};
  return "";
}

}  // namespace

std::string FindFirst(std::string_view mask, int attributes) {
  search = {};
  record = {};
  auto [directoryPart, nameMask] = SplitMask(mask);
  if (nameMask.empty()) return "";
  search.directory = ResolveName(directoryPart.empty() ? "." : directoryPart);
  if (search.directory.empty()) return "";
  search.wanted = uint8_t(attributes);

  std::vector<std::string> names = ListDirectory(search.directory);
  if (IsDriveRoot(search.directory))
    std::erase_if(names, [](const std::string& name) { return IsDotEntry(name); });
  std::vector<std::string> shortNames = ShortNames(names);
  for (size_t i = 0; i < names.size(); ++i)
    if (MatchesMask(nameMask, names[i]))
      search.entries.push_back({names[i], shortNames[i], SortKey(names[i])});
  std::sort(search.entries.begin(), search.entries.end(), [](const Entry& a, const Entry& b) {
    return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.name < b.name;
  });
  search.open = true;
  return Advance();
}

std::string FindNext() { return Advance(); }

const SearchRecord& FoundRecord() { return record; }
// An empty record holds no time at all, rather than the start of 1970.
std::string FoundTimeText() { return record.name.empty() ? "" : FileTimeText(record.writeTime); }
std::string FoundDateText() { return record.name.empty() ? "" : FileDateText(record.writeTime); }

}  // namespace basil
