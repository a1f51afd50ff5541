// advapi32: the registry functions, on the same typed store as the
// registry object. Opened keys get small synthetic handles; the root keys
// keep their fixed ones.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "engine/rawmem.h"
#include "platform/registry_store.h"
#include "platform/shim_args.h"

namespace basil {
namespace {

using Args = std::span<ShimArg>;

// Status codes returned as the functions' results: 0 is success, kMoreData means a buffer was too
// small.
constexpr int32_t kSuccess = 0, kNotFound = 2, kInvalidHandle = 6, kMoreData = 234;
// The platform's value types.
constexpr int32_t kRegSz = 1, kRegExpandSz = 2, kRegBinary = 3, kRegDword = 4;

// A call with fewer arguments than a function reads gets a default ShimArg for the rest instead of
// indexing past the span.
const ShimArg& At(Args a, size_t i) {
  static const ShimArg none{};
  return i < a.size() ? a[i] : none;
}

// A key as opened: its root handle's number and the backslash-joined subkey path under it, where
// an empty path is the root itself.
struct OpenKey {
  uint32_t root;
  std::string path;
};

// Keys opened or created here, by handle, shared by every function in this file until RegCloseKey
// erases them; root handles are never stored.
std::map<int32_t, OpenKey>& OpenKeys() {
  static std::map<int32_t, OpenKey> keys;
  return keys;
}

// Root handles need no opening: any number RootKeyName knows names its root directly.
bool IsRoot(int32_t handle) {
  return RootKeyName(static_cast<uint32_t>(handle)) != nullptr;
}

// The key a handle names; false for a handle that names none.
bool KeyOf(int32_t handle, OpenKey& key) {
  if (IsRoot(handle)) {
    key = {static_cast<uint32_t>(handle), ""};
    return true;
  }
  auto it = OpenKeys().find(handle);
  if (it == OpenKeys().end()) return false;
  key = it->second;
  return true;
}

// Example: Join("Software", "App\\Data") gives "Software\\App\\Data"; an empty side gives the
// other unchanged, so an empty subkey names the parent key itself.
std::string Join(const std::string& path, const std::string& sub) {
  if (path.empty()) return sub;
  if (sub.empty()) return path;
  return path + "\\" + sub;
}

// Each call takes the next number, 0x104 first and then 0x108, so opening one key twice gives two
// distinct handles that are closed separately.
int32_t NewHandle(const OpenKey& key) {
  static int32_t next = 0x100;
  next += 4;
  OpenKeys()[next] = key;
  return next;
}

// A numeric argument of 0 is a null pointer, so nothing is written; a text argument is written
// within its length.
void WriteInt(const ShimArg& a, int32_t v) {
  if (a.kind != 0 && a.value == 0) return;  // no place asked for
  ShimWrite(a, &v, sizeof v);
}

// RegOpenKeyExA(key, subkey, options, access, result) and RegOpenKeyA(key,
// subkey, result).
int32_t Open(const ShimArg& parent, const ShimArg& sub, const ShimArg& result) {
  OpenKey key;
  // The parent may be a root or an open handle, and the new handle keeps the full path from the
  // root.
  if (!KeyOf(parent.value, key)) return kInvalidHandle;
  key.path = Join(key.path, ShimTextOr(sub));
  // Opening never creates: a missing key is kNotFound and no handle is made.
  if (!RegistryStore::User().KeyExists(key.root, key.path)) return kNotFound;
  WriteInt(result, NewHandle(key));
  return kSuccess;
}

// The two forms differ only in where the result pointer sits: the fifth argument here, the third
// in the old form.
ShimResult OpenKeyEx(Args a) { return Int(Open(At(a, 0), At(a, 1), At(a, 4))); }
ShimResult OpenKeyOld(Args a) { return Int(Open(At(a, 0), At(a, 1), At(a, 2))); }

// RegCreateKeyExA(key, subkey, reserved, class, options, access, security,
// result, disposition): disposition 1 made, 2 opened.
ShimResult CreateKeyEx(Args a) {
  OpenKey key;
  if (!KeyOf(At(a, 0).value, key)) return Int(kInvalidHandle);
  key.path = Join(key.path, ShimTextOr(At(a, 1)));
  RegistryStore& store = RegistryStore::User();
  // Whether the key existed decides the disposition written to the ninth argument: 2 for an
  // existing key, 1 for one just made.
  const bool existed = store.KeyExists(key.root, key.path);
  if (!existed && !store.CreateKey(key.root, key.path)) return Int(kNotFound);
  WriteInt(At(a, 7), NewHandle(key));
  WriteInt(At(a, 8), existed ? 2 : 1);
  return Int(kSuccess);
}

ShimResult CreateKeyOld(Args a) {  // RegCreateKeyA(key, subkey, result)
  OpenKey key;
  if (!KeyOf(At(a, 0).value, key)) return Int(kInvalidHandle);
  key.path = Join(key.path, ShimTextOr(At(a, 1)));
  // The old form calls CreateKey without checking whether the key exists and writes no
  // disposition.
  if (!RegistryStore::User().CreateKey(key.root, key.path)) return Int(kNotFound);
  WriteInt(At(a, 2), NewHandle(key));
  return Int(kSuccess);
}

ShimResult CloseKey(Args a) {
  // Closing a root always succeeds; any other handle must be open, so closing it twice gives
  // kInvalidHandle the second time.
  if (IsRoot(At(a, 0).value)) return Int(kSuccess);
  return Int(OpenKeys().erase(At(a, 0).value) ? kSuccess : kInvalidHandle);
}

// The store's types as the platform's numbers; any other type reads as binary.
int32_t TypeNumber(RegType type) {
  switch (type) {
    case RegType::kString: return kRegSz;
    case RegType::kExpandString: return kRegExpandSz;
    case RegType::kInteger: return kRegDword;
    default: return kRegBinary;
  }
}

// RegQueryValueExA(key, name, reserved, type, data, size): the size goes in
// as the buffer's room and comes back as the value's; texts count their
// zero byte. Too little room is "more data" with nothing written.
ShimResult QueryValueEx(Args a) {
  OpenKey key;
  if (!KeyOf(At(a, 0).value, key)) return Int(kInvalidHandle);
  const auto value = RegistryStore::User().Value(key.root, key.path, ShimTextOr(At(a, 1)));
  if (!value) return Int(kNotFound);
  std::string data = value->data;
  // Texts gain their zero byte so the size counts it: "abc" is reported as 4 bytes.
  if (value->type == RegType::kString || value->type == RegType::kExpandString) data += '\0';
  WriteInt(At(a, 3), TypeNumber(value->type));
  const ShimArg& size = At(a, 5);
  int32_t room = 0;
  // Room is read only from a non-null size argument; a null one leaves room 0.
  if (!(size.kind != 0 && size.value == 0)) ShimRead(size, &room, sizeof room);
  const ShimArg& buffer = At(a, 4);
  const bool wantsData = !(buffer.kind != 0 && buffer.value == 0);
  // The value's size goes back before the room is compared, so a caller given kMoreData learns how
  // much to allocate.
  WriteInt(size, static_cast<int32_t>(data.size()));
  if (!wantsData) return Int(kSuccess);
  // Example: room 3 for "abc" with its zero (4 bytes) gives kMoreData and leaves the buffer
  // untouched; a null buffer gives kSuccess with only type and size written.
  if (room < static_cast<int32_t>(data.size())) return Int(kMoreData);
  ShimWrite(buffer, data.data(), data.size());
  return Int(kSuccess);
}

// RegSetValueExA(key, name, reserved, type, data, size).
ShimResult SetValueEx(Args a) {
  OpenKey key;
  if (!KeyOf(At(a, 0).value, key)) return Int(kInvalidHandle);
  const int32_t type = At(a, 3).value;
  const ShimArg& data = At(a, 4);
  // A negative size counts as 0; a text argument yields at most its length plus its zero byte.
  size_t count = static_cast<size_t>(std::max(At(a, 5).value, 0));
  if (data.kind == 0) count = std::min(count, data.length + 1);
  std::string bytes(count, '\0');
  ShimRead(data, bytes.data(), count);
  RegValue v;
  if (type == kRegSz || type == kRegExpandSz) {
    v.type = type == kRegSz ? RegType::kString : RegType::kExpandString;
    // Text types keep the bytes up to the first zero, or all of them when there is none.
    v.data = bytes.substr(0, bytes.find('\0'));
  } else if (type == kRegDword && count >= 4) {
    v.type = RegType::kInteger;
    v.data = bytes.substr(0, 4);
  } else {
    v.type = RegType::kBinary;
    v.data = bytes;
  }
  return Int(RegistryStore::User().SetValue(key.root, key.path, ShimTextOr(At(a, 1)), v) ? kSuccess : kNotFound);
}

ShimResult DeleteKey(Args a) {
  OpenKey key;
  if (!KeyOf(At(a, 0).value, key)) return Int(kInvalidHandle);
  const std::string sub = ShimTextOr(At(a, 1));
  // An empty subkey is refused, so this call never deletes the key the handle itself names.
  if (sub.empty()) return Int(kNotFound);
  return Int(RegistryStore::User().DeleteKey(key.root, Join(key.path, sub)) ? kSuccess : kNotFound);
}

ShimResult DeleteValue(Args a) {
  OpenKey key;
  if (!KeyOf(At(a, 0).value, key)) return Int(kInvalidHandle);
  return Int(RegistryStore::User().DeleteValue(key.root, key.path, ShimTextOr(At(a, 1))) ? kSuccess : kNotFound);
}

// Each entry ties a library and function name to its shim; RegistryShims hands out this table.
const ShimEntry kRegistry[] = {
    {"advapi32", "RegCloseKey", CloseKey},
    {"advapi32", "RegQueryValueExA", QueryValueEx},
    {"advapi32", "RegOpenKeyExA", OpenKeyEx},
    {"advapi32", "RegOpenKeyA", OpenKeyOld},
    {"advapi32", "RegSetValueExA", SetValueEx},
    {"advapi32", "RegDeleteKeyA", DeleteKey},
    {"advapi32", "RegDeleteValueA", DeleteValue},
    {"advapi32", "RegCreateKeyExA", CreateKeyEx},
    {"advapi32", "RegCreateKeyA", CreateKeyOld},
};

}  // namespace

std::span<const ShimEntry> RegistryShims() { return kRegistry; }

}  // namespace basil
