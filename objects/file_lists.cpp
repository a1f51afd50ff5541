/*
 * Lists a host folder's entries for a file list box, filtering them by attribute and by name. Each
 * entry gets platform attribute bits from its write access, a leading dot, and whether it is a
 * folder or a regular file. Those bits are checked against the attributes the file type asks for,
 * and the name against the masks through Matches. The kept names, with folders in brackets, are
 * sorted stably with TextBefore.
 */
#include "objects/file_lists.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "objects/item_lists.h"
#include "platform/files.h"

namespace basil {
namespace {

// The platform's attribute bits of the ordinals 0-5.
constexpr uint8_t kOrdinalAttribute[6] = {kAttrReadOnly, kAttrHidden, kAttrSystem, kAttrVolumeLabel, kAttrDirectory,
                                          kAttrArchive};

// The masks are split at each ';', and each non-empty piece is tried with MatchesMask. For
// example, "*.txt;;*.bas" tries "*.txt", skips the empty piece, then tries "*.bas". An empty masks
// string matches nothing, so nothing is listed.
bool Matches(std::string_view masks, std::string_view name) {
  size_t start = 0;
  for (;;) {
    const size_t semi = masks.find(';', start);
    const std::string_view mask = masks.substr(start, semi == std::string_view::npos ? semi : semi - start);
    if (!mask.empty() && MatchesMask(mask, name)) return true;
    if (semi == std::string_view::npos) return false;
    start = semi + 1;
  }
}

}  // namespace

// Ordinals 0-5 become platform attribute bits. For example, fileType 0x50 (ordinals 4 and 6) gives
// wanted = kAttrDirectory with normal files asked for.
std::vector<std::string> FileListNames(const std::string& hostDir, std::string_view masks, uint8_t fileType) {
  uint8_t wanted = 0;
  for (int i = 0; i < 6; ++i)
    if (fileType & (1 << i)) wanted |= kOrdinalAttribute[i];
  const bool normal = fileType & kFtNormal;
  bool root = false;
  for (char letter = 'A'; letter <= 'Z'; ++letter) root = root || DriveRoot(letter) == hostDir;
  std::vector<std::string> names;
  DIR* stream = hostDir.empty() ? nullptr : opendir(hostDir.c_str());
  if (!stream) return names;
  while (dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    // ".." is left out only at a drive root, that is, when hostDir equals DriveRoot of some letter
    // A-Z.
    if (name == "." || (name == ".." && root)) continue;
    // hostDir is non-empty here, and a trailing '/' is not doubled.
    const std::string path = hostDir + (hostDir.back() == '/' ? "" : "/") + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) continue;
    uint8_t attributes = 0;
    // Read-only means the effective user cannot write the entry.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) attributes |= kAttrReadOnly;
    if (name[0] == '.' && name != "..") attributes |= kAttrHidden;
    if (S_ISDIR(info.st_mode)) attributes |= kAttrDirectory;
    if (S_ISREG(info.st_mode)) attributes |= kAttrArchive;
    // Folders and hidden names come only when asked for.
    if (attributes & ~wanted & (kAttrHidden | kAttrDirectory)) continue;
    // Without normal files asked for, an entry must carry at least one wanted attribute; a regular
    // file passes through its archive bit when ordinal 5 is set.
    if (!normal && !(attributes & wanted)) continue;
    if (!Matches(masks, name)) continue;
    names.push_back(S_ISDIR(info.st_mode) ? "[" + name + "]" : name);
  }
  closedir(stream);
  std::stable_sort(names.begin(), names.end(), TextBefore);
  return names;
}

}  // namespace basil
