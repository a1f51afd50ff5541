/*
 * Keeps registry keys and typed values as a tree of Key nodes under one hidden top node whose
 * children are the root keys, and mirrors that tree in a text file. Reads call Refresh, which
 * parses the file again only when its device, inode, size or nanosecond modification time differ
 * from what was last seen. Every change runs through Change: it takes the lock file, calls
 * Refresh, applies the edit to the tree, then calls Save. Save writes the whole tree through
 * Format to a temporary file and renames it over the store. Parse and Format are the two
 * directions of the text form, and every lookup folds ASCII case through Fold and Walk.
 */
#include "platform/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/error.h"

namespace basil {

// A node of the tree. Children sit in a map keyed by folded name, so lookups ignore case and
// listings come out sorted by the folded form, while `name` keeps the spelling the key was created
// with. Values stay in the order they were first set.
struct RegistryStore::Key {
  std::string name;
  std::vector<std::pair<std::string, RegValue>> values;
  std::map<std::string, std::unique_ptr<Key>> children;  // by folded name

  // Deep copy of the whole subtree, used by MoveKey so the copy stays whole when the source is
  // erased.
  std::unique_ptr<Key> Clone() const {
    auto copy = std::make_unique<Key>();
    copy->name = name;
    copy->values = values;
    for (const auto& [folded, child] : children) copy->children[folded] = child->Clone();
    return copy;
  }
};

namespace {

using Key = RegistryStore::Key;

// Written as the first line by Format. Parse does not check it; it simply skips any line that is
// neither a key line nor a value line.
constexpr const char* kHeader = "basil registry 1";

struct Root {
  uint32_t handle;
  const char* name;
};
// Maps each root handle to the name used as the first path component in the file and as the root
// node's name in the tree.
constexpr Root kRoots[] = {
    {kClassesRoot, "HKEY_CLASSES_ROOT"},       {kCurrentUser, "HKEY_CURRENT_USER"},
    {kLocalMachine, "HKEY_LOCAL_MACHINE"},     {kUsers, "HKEY_USERS"},
    {kPerformanceData, "HKEY_PERFORMANCE_DATA"}, {kCurrentConfig, "HKEY_CURRENT_CONFIG"},
    {kDynData, "HKEY_DYN_DATA"},
};

// Lowers only ASCII 'A'..'Z' by adding 32; every other byte is kept, so names that differ only in
// non-ASCII letters stay different.
std::string Fold(std::string_view s) {
  std::string folded(s);
  for (char& ch : folded)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return folded;
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('\\', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// The key at `path` below `top`; created (with the keys above it) when
// `create` is set, else nullptr when it is missing.
Key* Walk(Key* top, std::string_view path, bool create) {
  Key* key = top;
  // An empty path returns `top` itself. A new node takes the spelling of the part as given, so the
  // first creator fixes a key's spelling.
  for (std::string_view part : Components(path)) {
    const std::string folded = Fold(part);
    auto it = key->children.find(folded);
    if (it == key->children.end()) {
      if (!create) return nullptr;
      auto child = std::make_unique<Key>();
      child->name = std::string(part);
      it = key->children.emplace(folded, std::move(child)).first;
    }
    key = it->second.get();
  }
  return key;
}

// The folded path of a key, its names joined by single backslashes.
std::string Normal(std::string_view path) {
  std::string normal;
  for (std::string_view part : Components(path)) normal += "\\" + Fold(part);
  return normal;
}

// Linear search by folded name, returning an iterator into key.values or its end. Callers replace
// values in place through it, so a value keeps the spelling and position it was first set with.
auto FindValue(Key& key, std::string_view name) {
  const std::string folded = Fold(name);
  for (auto it = key.values.begin(); it != key.values.end(); ++it)
    if (Fold(it->first) == folded) return it;
  return key.values.end();
}

// --- The text form: quoted texts keep printable ASCII as it is and write
// every other byte, '"' and '%' as %HH.

std::string Quote(std::string_view bytes) {
  // Writes uppercase hex digits; Unquote reads either case.
  static const char* hex = "0123456789ABCDEF";
  std::string out = "\"";
  for (unsigned char ch : bytes) {
    if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '%') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out + '"';
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  // -1 marks a character that is not a hex digit; every caller rejects the whole text then.
  return -1;
}

// Reads a quoted text at `at` (moved past it and one space); false when
// there is none.
bool Unquote(std::string_view line, size_t& at, std::string& out) {
  if (at >= line.size() || line[at] != '"') return false;
  out.clear();
  for (++at; at < line.size(); ++at) {
    const char ch = line[at];
    if (ch == '"') {
      ++at;
      // Skipping one space lets the caller read the next field directly after the quoted text.
      if (at < line.size() && line[at] == ' ') ++at;
      return true;
    }
    if (ch != '%') {
      out += ch;
      continue;
    }
    // A '%' needs two hex digits and still room for the closing quote; a '%' too near the end
    // fails the whole text.
    if (at + 2 >= line.size()) return false;
    const int hi = HexDigit(line[at + 1]), lo = HexDigit(line[at + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    at += 2;
  }
  return false;
}

const char* TypeName(RegType type) {
  switch (type) {
    case RegType::kString: return "string";
    case RegType::kExpandString: return "expand";
    case RegType::kInteger: return "integer";
    case RegType::kBinary: return "binary";
    default: return "unknown";
  }
}

std::string ValueText(const RegValue& v) {
  switch (v.type) {
    // Any type other than the two text types and the integer falls to the hex branch, kUnknown
    // included.
    case RegType::kString: case RegType::kExpandString: return Quote(v.data);
    case RegType::kInteger: {
      int32_t i = 0;
      // Reads up to the first four bytes in native byte order as a signed number; shorter data
      // leaves the high bytes zero. So 4294967295 stored by ParseValue reads back as -1.
      std::memcpy(&i, v.data.data(), std::min<size_t>(v.data.size(), 4));
      return std::to_string(i);
    }
    default: {
      static const char* hex = "0123456789abcdef";
      std::string out;
      for (unsigned char ch : v.data) out += hex[ch >> 4], out += hex[ch & 15];
      return out;
    }
  }
}

bool ParseValue(std::string_view type, std::string_view rest, RegValue& v) {
  size_t at = 0;
  if (type == "string" || type == "expand") {
    v.type = type == "string" ? RegType::kString : RegType::kExpandString;
    // The quoted text must end the line; anything after it, beyond the one space Unquote skips,
    // rejects the value.
    return Unquote(rest, at, v.data) && at == rest.size();
  }
  if (type == "integer") {
    char* end = nullptr;
    const std::string text(rest);
    errno = 0;
    const long long i = std::strtoll(text.c_str(), &end, 10);
    // Accepts the signed and the unsigned 32-bit ranges together. The cast keeps the low 32 bits,
    // so "-1" and "4294967295" store the same four bytes. Empty text, trailing characters or
    // strtoll overflow fail.
    if (text.empty() || *end || errno || i < INT32_MIN || i > UINT32_MAX) return false;
    const auto bits = static_cast<uint32_t>(i);
    v.type = RegType::kInteger;
    v.data.assign(reinterpret_cast<const char*>(&bits), 4);
    return true;
  }
  if (type == "binary" || type == "unknown") {
    // An odd number of hex digits is rejected; an empty field gives empty data.
    if (rest.size() % 2) return false;
    v.type = type == "binary" ? RegType::kBinary : RegType::kUnknown;
    v.data.clear();
    for (size_t i = 0; i < rest.size(); i += 2) {
      const int hi = HexDigit(rest[i]), lo = HexDigit(rest[i + 1]);
      if (hi < 0 || lo < 0) return false;
      v.data += static_cast<char>(hi * 16 + lo);
    }
    return true;
  }
  return false;
}

void FormatKey(const Key& key, const std::string& path, bool implicit, std::string& out) {
  // Root keys come with `implicit` set and get a key line only when they hold values, since
  // lookups create them. Every key below a root gets its own line even when empty, so empty keys
  // survive a reload.
  if (!implicit || !key.values.empty()) {
    out += "key " + Quote(path) + "\n";
    for (const auto& [name, value] : key.values) {
      out += "value " + Quote(name) + " " + TypeName(value.type);
      const std::string text = ValueText(value);
      // Empty binary data leaves no trailing field, which ParseValue reads back as an empty field.
      if (!text.empty()) out += " " + text;
      out += "\n";
    }
  }
  // Children follow in map order, their paths built from each child's stored spelling.
  for (const auto& [folded, child] : key.children) FormatKey(*child, path + "\\" + child->name, false, out);
}

// A lock held on the file beside the store while a change is read, made
// and written, so that two runs never lose each other's changes.
class Lock {
 public:
  // With no file there is nothing to share, so no lock is taken. If the lock file cannot be opened
  // the change goes on without a lock. flock is retried when a signal interrupts it, and the lock
  // ends when the destructor closes the descriptor.
  explicit Lock(const std::string& path) {
    if (path.empty()) return;
    fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~Lock() {
    if (fd_ >= 0) close(fd_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  int fd_ = -1;
};

// Makes the directories above `path`, private to the user.
void MakeParents(const std::string& path) {
  // The search starts at index 1 so a leading '/' is not taken as an empty directory. mkdir
  // failures, such as an existing directory, are ignored and left for Save's open to report. For
  // /h/.config/basil/registry it makes /h, /h/.config and /h/.config/basil.
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    mkdir(path.substr(0, at).c_str(), 0700);
}

}  // namespace

const char* RootKeyName(uint32_t root) {
  // Linear scan of kRoots, which also serves as the check that a number is a root key.
  for (const Root& r : kRoots)
    if (r.handle == root) return r.name;
  return nullptr;
}

RegistryStore::RegistryStore(std::string path) : path_(std::move(path)), roots_(std::make_unique<Key>()) {}
RegistryStore::~RegistryStore() = default;

std::string RegistryStore::UserPath() {
  // Order: BASIL_REGISTRY when non-empty, then XDG_CONFIG_HOME and HOME only when they are
  // absolute paths, else "" for an in-memory store.
  if (const char* file = std::getenv("BASIL_REGISTRY"); file && *file) return file;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
    return std::string(config) + "/basil/registry";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.config/basil/registry";
  return "";
}

RegistryStore& RegistryStore::User() {
  // Allocated on the first call and not deleted here; the environment is read only at that call.
  static RegistryStore* store = new RegistryStore(UserPath());
  return *store;
}

void RegistryStore::Refresh() {
  if (path_.empty()) return;
  struct stat st;
  // On a missing file, a positive size_ means content came from a file that another run removed,
  // so the tree is emptied. When no file was ever seen, the in-memory content is kept. The
  // identity fields are reset either way.
  if (stat(path_.c_str(), &st) != 0) {
    if (size_ >= 0) roots_ = std::make_unique<Key>();  // another run removed the file
    dev_ = 0, ino_ = 0, size_ = -1, mtime_ = 0;
    return;
  }
  const int64_t mtime = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  // Any difference in device, inode, size or nanosecond time means the file changed since it was
  // last read or written by this store.
  if (st.st_dev == dev_ && st.st_ino == ino_ && st.st_size == size_ && mtime == mtime_) return;
  // The whole file is read and Parse replaces the tree. A file that cannot be opened at this point
  // reads as empty text, giving an empty store.
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Parse(text.str());
  dev_ = st.st_dev, ino_ = st.st_ino, size_ = st.st_size, mtime_ = mtime;
}

void RegistryStore::Save() {
  if (path_.empty()) return;
  MakeParents(path_);
  const std::string text = Format();
  // The process id in the temporary name keeps two runs from writing the same temporary file.
  const std::string temp = path_ + ".new" + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 counts as failure, so the loop cannot spin.
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // errno is kept before close can change it.
  const int error = ok ? 0 : errno;
  if (fd >= 0 && close(fd) != 0 && ok) ok = false;
  // rename replaces the store in one step, so readers see either the old file or the new one. On
  // any failure the temporary file is removed before Fail reports it.
  if (!ok || rename(temp.c_str(), path_.c_str()) != 0) {
    const int e = error ? error : errno;
    unlink(temp.c_str());
    Fail("Cannot write the registry store %s: %s", path_.c_str(), std::strerror(e));
  }
  struct stat st;
  // Recording the written file's identity lets the next Refresh skip reading back what this run
  // just wrote.
  if (stat(path_.c_str(), &st) == 0) {
    dev_ = st.st_dev, ino_ = st.st_ino, size_ = st.st_size;
    mtime_ = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  }
}

template <class F>
bool RegistryStore::Change(F&& change) {
  // Locking before Refresh makes the change apply to the latest content, with no other run's write
  // landing between reading and saving. A change that returns false writes nothing. The lock ends
  // when `lock` goes out of scope.
  Lock lock(path_);
  Refresh();
  if (!change()) return false;
  Save();
  return true;
}

namespace {

// The key below a root key, or nullptr (also for a number that is no root).
Key* At(Key& roots, uint32_t root, std::string_view key, bool create) {
  const char* name = RootKeyName(root);
  if (!name) return nullptr;
  // The root node is created even for a lookup, so reads add empty roots to the tree; FormatKey
  // writes them only when they hold values. An empty `key` returns the root itself.
  Key* top = Walk(&roots, name, true);
  return Walk(top, key, create);
}

}  // namespace

bool RegistryStore::KeyExists(uint32_t root, std::string_view key) {
  Refresh();
  // An empty path names the root itself, which exists for every valid root number.
  return At(*roots_, root, key, false) != nullptr;
}

bool RegistryStore::CreateKey(uint32_t root, std::string_view key) {
  if (!RootKeyName(root)) return false;
  Refresh();
  // Checking first without the lock means creating an existing key writes nothing. Inside Change
  // the walk with `create` set does not fail, so the file is written.
  if (At(*roots_, root, key, false)) return true;
  return Change([&] { return At(*roots_, root, key, true) != nullptr; });
}

bool RegistryStore::DeleteKey(uint32_t root, std::string_view key) {
  auto parts = Components(key);
  // A path with no names would be the root itself, which cannot be deleted.
  if (parts.empty() || !RootKeyName(root)) return false;
  return Change([&] {
    const std::string_view last = parts.back();
    // The parts are views into `key`, so the parent's path is the text before the last name: for
    // Software\Basil\Old it is Software\Basil\. Erasing the map entry frees the whole subtree.
    const std::string_view above = key.substr(0, static_cast<size_t>(last.data() - key.data()));
    Key* parent = At(*roots_, root, above, false);
    return parent && parent->children.erase(Fold(last)) > 0;
  });
}

bool RegistryStore::MoveKey(uint32_t root, std::string_view from, std::string_view to, bool deleteOld) {
  const std::string a = Normal(from), b = Normal(to);
  // A key cannot move into itself or below itself.
  if (a.empty() || b.empty() || b == a || b.starts_with(a + "\\")) return false;
  return Change([&] {
    Key* source = At(*roots_, root, from, false);
    // A missing source or an existing target returns false, so nothing is saved.
    if (!source || At(*roots_, root, to, false)) return false;
    std::unique_ptr<Key> copy = source->Clone();
    Key* target = At(*roots_, root, to, true);
    // The copy takes the target's spelling of its last name, as given in `to`. It then replaces
    // the empty key just created, values and children included.
    copy->name = target->name;
    *target = std::move(*copy);
    if (deleteOld) {
      auto parts = Components(from);
      // Same parent computation as DeleteKey. `parts` is not empty, because `from` normalised to a
      // non-empty path.
      Key* parent = At(*roots_, root, from.substr(0, static_cast<size_t>(parts.back().data() - from.data())), false);
      if (parent) parent->children.erase(Fold(parts.back()));
    }
    return true;
  });
}

std::vector<std::string> RegistryStore::SubKeys(uint32_t root, std::string_view key) {
  Refresh();
  std::vector<std::string> names;
  if (Key* k = At(*roots_, root, key, false))
    for (const auto& [folded, child] : k->children) names.push_back(child->name);
  return names;
}

std::vector<std::string> RegistryStore::ValueNames(uint32_t root, std::string_view key) {
  Refresh();
  std::vector<std::string> names;
  if (Key* k = At(*roots_, root, key, false))
    for (const auto& [name, value] : k->values) names.push_back(name);
  return names;
}

std::optional<RegValue> RegistryStore::Value(uint32_t root, std::string_view key, std::string_view name) {
  Refresh();
  Key* k = At(*roots_, root, key, false);
  if (!k) return std::nullopt;
  auto it = FindValue(*k, name);
  if (it == k->values.end()) return std::nullopt;
  return it->second;
}

bool RegistryStore::SetValue(uint32_t root, std::string_view key, std::string_view name, const RegValue& value) {
  return Change([&] {
    Key* k = At(*roots_, root, key, false);
    if (!k) return false;
    auto it = FindValue(*k, name);
    // A new name is appended. An existing name keeps its spelling and place, and only the value
    // changes. The file is written even when the value is unchanged.
    if (it == k->values.end()) k->values.emplace_back(std::string(name), value);
    else it->second = value;
    return true;
  });
}

bool RegistryStore::DeleteValue(uint32_t root, std::string_view key, std::string_view name) {
  return Change([&] {
    Key* k = At(*roots_, root, key, false);
    if (!k) return false;
    auto it = FindValue(*k, name);
    if (it == k->values.end()) return false;
    k->values.erase(it);
    return true;
  });
}

bool RegistryStore::RenameValue(uint32_t root, std::string_view key, std::string_view from, std::string_view to) {
  return Change([&] {
    Key* k = At(*roots_, root, key, false);
    if (!k) return false;
    auto it = FindValue(*k, from);
    // A rename that changes only case passes this check and just respells the value. Otherwise the
    // new name must not be present already.
    if (it == k->values.end() || (Fold(from) != Fold(to) && FindValue(*k, to) != k->values.end())) return false;
    it->first = std::string(to);
    return true;
  });
}

std::string RegistryStore::Format() {
  std::string out = std::string(kHeader) + "\n";
  // Roots come out in the order of their folded names.
  for (const auto& [folded, root] : roots_->children) FormatKey(*root, root->name, true, out);
  return out;
}

void RegistryStore::Parse(std::string_view text) {
  // Parsing starts from an empty tree. Lines before the first valid key line, the header among
  // them, set nothing.
  roots_ = std::make_unique<Key>();
  Key* current = nullptr;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t pos;
    std::string first;
    if (line.starts_with("key ")) {
      pos = 4;
      // Each key line resets `current`, so value lines after an unreadable key line are dropped
      // instead of going to the previous key.
      current = nullptr;
      if (!Unquote(line, pos, first) || pos != line.size()) continue;
      auto parts = Components(first);
      if (parts.empty()) continue;
      uint32_t root = 0;
      // The first name must be a root key name, in any case. The rest of the path starts right
      // after it: for HKEY_CURRENT_USER\Software it is \Software. A key seen twice is merged, as
      // At finds the existing node.
      for (const Root& r : kRoots)
        if (Fold(r.name) == Fold(parts[0])) root = r.handle;
      if (!root) continue;
      current = At(*roots_, root, first.substr(static_cast<size_t>(parts[0].data() + parts[0].size() - first.data())), true);
    } else if (line.starts_with("value ") && current) {
      pos = 6;
      if (!Unquote(line, pos, first)) continue;
      // The type is the word after the name. `rest` is everything after the next space, or empty
      // when there is none, as for empty binary data.
      const size_t space = line.find(' ', pos);
      const std::string_view type = line.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
      const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
      RegValue v;
      if (!ParseValue(type, rest, v)) continue;
      // A repeated value name replaces the earlier value and keeps its first spelling.
      auto it = FindValue(*current, first);
      if (it == current->values.end()) current->values.emplace_back(first, std::move(v));
      else it->second = std::move(v);
    }
  }
}

}  // namespace basil
