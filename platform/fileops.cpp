// Thin file operations on Windows-style names; each reports success only.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace basil {
namespace {

bool Stat(const std::string& path, struct stat& info) {
  return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool SameEntry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool MakeDirectory(std::string_view name) {
  std::string path = ResolveName(name);
  return !path.empty() && mkdir(path.c_str(), 0777) == 0;
}

bool RemoveDirectory(std::string_view name) {
  std::string path = ResolveName(name);
  return !path.empty() && rmdir(path.c_str()) == 0;
}

bool DeleteFile(std::string_view name) {
  std::string path = ResolveName(name);
  struct stat info;
  return !path.empty() && lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
         unlink(path.c_str()) == 0;
}

// Like a Windows move, a rename never replaces an existing entry: the new
// name may only be taken by the old entry itself (a change of case).
bool RenameFile(std::string_view oldName, std::string_view newName) {
  std::string from = ResolveName(oldName), to = ResolveNewName(newName);
  struct stat source, taken;
  if (from.empty() || to.empty() || lstat(from.c_str(), &source) != 0) return false;
  if (from == to) return true;
  std::string current = ResolveName(newName);  // what the new name denotes now, in any case
  if (lstat(current.c_str(), &taken) == 0 && !SameEntry(source, taken)) return false;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // File systems without RENAME_NOREPLACE: check, then rename.
  return lstat(to.c_str(), &taken) != 0 && rename(from.c_str(), to.c_str()) == 0;
}

bool FileExists(std::string_view name) {
  struct stat info;
  return Stat(ResolveName(name), info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(std::string_view name) {
  struct stat info;
  return Stat(ResolveName(name), info) && S_ISDIR(info.st_mode);
}

bool WriteWholeFile(std::string_view name, std::string_view bytes) {
  std::string path = ResolveName(name);
  if (path.empty()) return false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) bytes.remove_prefix(size_t(written));
    else ok = written < 0 && errno == EINTR;
  }
  return close(fd) == 0 && ok;
}

}  // namespace basil
