// The names a file list box shows for a folder: those that match one of
// the masks ("*.txt;*.bas"), of the kinds its file type asks for, sorted
// without regard to case; folders as "[name]".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basil {

// File type attributes, by the ordinals programs use: 0 read-only, 1
// hidden, 2 system, 3 volume label, 4 directory, 5 archive, 6 normal. The
// set is kept as bits 1 << ordinal.
inline constexpr uint8_t kFtNormal = 1 << 6;

// `hostDir` is a host path; "" lists nothing. A name is shown when its
// kind is asked for (folders, hidden names only when asked) and it is
// normal and normal files are asked for, or it has an attribute asked for.
std::vector<std::string> FileListNames(const std::string& hostDir, std::string_view masks, uint8_t fileType);

}  // namespace basil
