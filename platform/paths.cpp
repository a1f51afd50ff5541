// Windows-style names onto the host tree: drive roots, the current drive and
// directory, and component-by-component lookup without regard to case.
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace basil {
namespace {

struct DriveTable {
  bool loaded = false;
  std::array<std::string, 26> root;     // host directory; "" = no such drive
  std::array<std::string, 26> lastDir;  // current directory while not current
};

DriveTable drives;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
int DriveIndex(char letter) { return IsLetter(letter) ? Upper(letter) - 'A' : -1; }

// An absolute host path without "." / ".." / empty components or a trailing
// slash, symbolic links resolved when it exists: working directories come
// back from the system in this form, so roots must match it.
std::string NormalRoot(const char* configured) {
  if (!configured || configured[0] != '/') return "";
  if (char* real = realpath(configured, nullptr)) {
    std::string path = real;
    std::free(real);
    return path;
  }
  std::string path;
  std::string_view rest = configured;
  while (!rest.empty()) {
    size_t cut = rest.find('/');
    std::string_view part = rest.substr(0, cut);
    rest = cut == rest.npos ? std::string_view() : rest.substr(cut + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      path.erase(path.empty() ? 0 : path.rfind('/'));
      continue;
    }
    path += '/';
    path += part;
  }
  return path.empty() ? "/" : path;
}

DriveTable& Drives() {
  if (!drives.loaded) {
    for (int i = 0; i < 26; ++i) {
      std::string variable = std::string("BASIL_DRIVE_") + char('A' + i);
      const char* value = std::getenv(variable.c_str());
      if (value && !*value) value = nullptr;
      if (!value && i == 'C' - 'A') value = "/";
      drives.root[i] = NormalRoot(value);
      drives.lastDir[i].clear();
    }
    drives.loaded = true;
  }
  return drives;
}

std::string HostCwd() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size())) return buffer.c_str();
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "";
    buffer.resize(buffer.size() * 2);
  }
}

bool Within(std::string_view path, std::string_view root) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path.substr(0, root.size()) == root &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// The drive whose root is the longest one containing the path; -1 for none.
int DriveOf(std::string_view path) {
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    const std::string& root = Drives().root[i];
    if (!root.empty() && Within(path, root) && (best < 0 || root.size() > Drives().root[best].size()))
      best = i;
  }
  return best;
}

// The current directory of drive i: the working directory when the drive is
// current, else the one it had when it was left, else its root.
std::string DriveDirectory(int i, const std::string& cwd) {
  if (DriveOf(cwd) == i) return cwd;
  const std::string& last = Drives().lastDir[i];
  return !last.empty() && Within(last, Drives().root[i]) ? last : Drives().root[i];
}

void RememberCurrentDirectory() {
  std::string cwd = HostCwd();
  if (int i = DriveOf(cwd); i >= 0) Drives().lastDir[i] = cwd;
}

std::string Join(const std::string& dir, std::string_view part) {
  std::string path = dir;
  if (path != "/") path += '/';
  path += part;
  return path;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// The entry of `dir` spelled as `part` but for ASCII case ("" when none);
// among several, the smallest by bytes, so the choice does not depend on the
// order the directory lists them in.
std::string FindIgnoringCase(const std::string& dir, std::string_view part) {
  DIR* stream = opendir(dir.c_str());
  if (!stream) return "";
  std::string best;
  while (dirent* entry = readdir(stream)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != ".." && SameIgnoringCase(name, part) && (best.empty() || name < best))
      best = name;
  }
  closedir(stream);
  return best;
}

std::string Resolve(std::string_view name, bool lastAsWritten) {
  if (name.empty() || name.find('\0') != name.npos) return "";
  std::string cwd = HostCwd();
  std::string base, floor;  // where the walk starts; what ".." stops at
  size_t at = 0;
  if (name.size() >= 2 && IsLetter(name[0]) && name[1] == ':') {
    int drive = DriveIndex(name[0]);
    floor = Drives().root[drive];
    if (floor.empty()) return "";
    at = 2;
    base = at < name.size() && IsSeparator(name[at]) ? floor : DriveDirectory(drive, cwd);
  } else if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
    base = floor = "/";  // a network name: the plain host path
  } else {
    if (cwd.empty()) return "";
    int drive = DriveOf(cwd);
    floor = drive >= 0 ? Drives().root[drive] : "/";
    base = IsSeparator(name[0]) ? floor : cwd;
  }

  // ".." is applied to the text first, as Windows does, so a missing
  // component followed by ".." does not stop the lookup of the rest.
  std::string path = base;
  std::vector<std::string_view> parts;
  while (at < name.size()) {
    size_t end = at;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    std::string_view part = name.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part != "..") parts.push_back(part);
    else if (!parts.empty()) parts.pop_back();
    else if (path != floor) path.erase(std::max<size_t>(path.rfind('/'), 1));
  }

  bool lookingUp = true;  // until a component matches nothing
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string exact = Join(path, parts[i]);
    struct stat info;
    if (!lookingUp || (lastAsWritten && i + 1 == parts.size()) || lstat(exact.c_str(), &info) == 0) {
      path = std::move(exact);
      continue;
    }
    std::string found = FindIgnoringCase(path, parts[i]);
    lookingUp = !found.empty();
    path = Join(path, lookingUp ? std::string_view(found) : parts[i]);
  }
  return path;
}

}  // namespace

void ReloadDriveRoots() {
  drives.loaded = false;
  Drives();
}

std::string DriveRoot(char letter) {
  int i = DriveIndex(letter);
  return i < 0 ? "" : Drives().root[i];
}

std::string ResolveName(std::string_view name) { return Resolve(name, false); }
std::string ResolveNewName(std::string_view name) { return Resolve(name, true); }

std::string WindowsName(std::string_view hostPath) {
  std::string text;
  std::string_view rest = hostPath;
  if (int i = DriveOf(hostPath); i >= 0) {
    text = {char('A' + i), ':'};
    const std::string& root = Drives().root[i];
    rest.remove_prefix(root == "/" ? 0 : root.size());
    if (rest.empty()) rest = "/";
  }
  for (char c : rest) text += c == '/' ? '\\' : c;
  return text;
}

bool ChangeDirectory(std::string_view name) {
  std::string path = ResolveName(name);
  if (path.empty()) return false;
  RememberCurrentDirectory();
  return chdir(path.c_str()) == 0;
}

bool ChangeDrive(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return false;
  int drive = DriveIndex(text[0]);
  if (drive < 0 || Drives().root[drive].empty()) return false;
  std::string cwd = HostCwd();
  if (DriveOf(cwd) == drive) return true;
  RememberCurrentDirectory();
  std::string target = DriveDirectory(drive, cwd);
  return chdir(target.c_str()) == 0 || chdir(Drives().root[drive].c_str()) == 0;
}

std::string CurrentDirectory() {
  std::string cwd = HostCwd();
  return cwd.empty() ? "" : WindowsName(cwd);
}

}  // namespace basil
