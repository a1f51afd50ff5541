// The registry: typed values under keys below fixed root keys, kept in one
// file so that every run of every program sees what the others wrote.
//
// The file is the user's configuration file basil/registry (under
// $XDG_CONFIG_HOME, else ~/.config); BASIL_REGISTRY names another file.
// Each change is written at once (to a new file renamed over the old one,
// under a lock file beside it), and each operation first reads the file
// again when another run changed it. Without a home directory the store
// lives in memory for the run. The file's text form is in docs/objects.md.
//
// Keys are paths of names separated by backslashes (empty names are
// skipped) and compared without regard to ASCII case; a key keeps the
// spelling it was created with. Value names compare the same way.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace basil {

// Value types, numbered as the class library's data types.
enum class RegType : uint8_t { kUnknown = 0, kString = 1, kExpandString = 2, kInteger = 3, kBinary = 4 };

struct RegValue {
  RegType type = RegType::kUnknown;
  std::string data;  // text bytes; an integer's 4 little-endian bytes; raw bytes
  bool operator==(const RegValue&) const = default;
};

// The root keys: the platform's fixed handles.
inline constexpr uint32_t kClassesRoot = 0x80000000u, kCurrentUser = 0x80000001u, kLocalMachine = 0x80000002u,
                          kUsers = 0x80000003u, kPerformanceData = 0x80000004u, kCurrentConfig = 0x80000005u,
                          kDynData = 0x80000006u;
// "HKEY_CURRENT_USER" ...; nullptr for a number that is no root key.
const char* RootKeyName(uint32_t root);

class RegistryStore {
 public:
  // The store kept in `path`; "" keeps it in memory only.
  explicit RegistryStore(std::string path);
  ~RegistryStore();
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // The store of the user's configuration, made on first use.
  static RegistryStore& User();
  // Where the user's store is kept ("" in memory).
  static std::string UserPath();

  // Keys, by root key and path. Operations on a root that is no root key
  // find nothing and change nothing.
  bool KeyExists(uint32_t root, std::string_view key);
  // Creates the key and the keys above it; true when it exists afterwards.
  bool CreateKey(uint32_t root, std::string_view key);
  // Deletes the key with everything below it; a root key itself stays.
  bool DeleteKey(uint32_t root, std::string_view key);
  // Copies the key with everything below it to a new key (which must not
  // exist yet), then deletes the old one when told.
  bool MoveKey(uint32_t root, std::string_view from, std::string_view to, bool deleteOld);
  // The key's subkeys in alphabetical order, its values in the order written.
  std::vector<std::string> SubKeys(uint32_t root, std::string_view key);
  std::vector<std::string> ValueNames(uint32_t root, std::string_view key);

  std::optional<RegValue> Value(uint32_t root, std::string_view key, std::string_view name);
  // False when the key does not exist.
  bool SetValue(uint32_t root, std::string_view key, std::string_view name, const RegValue& value);
  bool DeleteValue(uint32_t root, std::string_view key, std::string_view name);
  // False when the old name is missing or the new one taken.
  bool RenameValue(uint32_t root, std::string_view key, std::string_view from, std::string_view to);

  // The text form of the whole store, and reading one (lines that are not
  // understood are skipped).
  std::string Format();
  void Parse(std::string_view text);

  struct Key;

 private:
  void Refresh();
  // Runs `change` on the current content under the lock and writes the
  // store out when it returns true.
  template <class F> bool Change(F&& change);
  void Save();

  std::string path_;
  std::unique_ptr<Key> roots_;
  // What the content was read from: the file's identity and time.
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  off_t size_ = -1;
  int64_t mtime_ = 0;
};

}  // namespace basil
