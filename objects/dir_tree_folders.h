// The folders a directory tree shows under a folder, read from the disk at
// once: those whose attributes its directory types ask for, sorted without
// regard to case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace basil {

// Directory types, by the ordinals programs use: 0 read-only, 1 hidden,
// 2 system, 3 archive, 4 normal, 5 all. The set is kept as bits
// 1 << ordinal.
enum DirType : uint8_t { kDtReadOnly, kDtHidden, kDtSystem, kDtArchive, kDtNormal, kDtAll };

// The names of the folders in host folder `hostDir` that `dirTypes` lets
// show: a hidden folder (a name starting with a dot) when hidden or all
// folders are asked for; any other when normal or all folders are, or it
// is read-only and read-only ones are. At most `limit` names.
std::vector<std::string> SubFolders(const std::string& hostDir, uint8_t dirTypes, size_t limit = SIZE_MAX);

}  // namespace basil
