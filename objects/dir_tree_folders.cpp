/*
 * Reads a host folder's entries with readdir, keeps the sub-folders the directory-type bits allow,
 * and sorts them with TextBefore.
 */
#include "objects/dir_tree_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "objects/item_lists.h"

namespace basil {

std::vector<std::string> SubFolders(const std::string& hostDir, uint8_t dirTypes, size_t limit) {
  std::vector<std::string> names;
  const auto has = [dirTypes](DirType t) { return (dirTypes & (1 << t)) != 0; };
  // An empty or unopenable folder gives an empty list.
  DIR* stream = hostDir.empty() ? nullptr : opendir(hostDir.c_str());
  if (!stream) return names;
  // The limit counts the folders kept, in the order readdir gives them, before sorting; a limit of
  // 1 only tells whether any folder shows.
  while (names.size() < limit) {
    const dirent* entry = readdir(stream);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = hostDir + (hostDir.back() == '/' ? "" : "/") + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    bool shown = has(kDtAll);
    if (name[0] == '.') {
      shown = shown || has(kDtHidden);
    } else {
      // Read-only means the effective user may not write to the folder; the system and archive
      // bits are never looked at.
      const bool readOnly = faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
      shown = shown || has(kDtNormal) || (readOnly && has(kDtReadOnly));
    }
    if (shown) names.push_back(name);
  }
  closedir(stream);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return TextBefore(a, b); });
  return names;
}

}  // namespace basil
