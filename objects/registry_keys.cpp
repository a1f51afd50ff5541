// Registry access objects (class 72) over the registry store
// (platform/registry_store.h): a root key, the key the object has open and
// its path. Key names that start with a backslash start at the root key;
// others are relative to the open key (to the root key when none is open).
// Values are read and written in the open key only: without one, reads
// find nothing and writes fail. A sandboxed run keeps a store of its own in
// memory.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/convert.h"
#include "engine/error.h"
#include "objects/classes.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "platform/registry_store.h"

namespace basil {
namespace {

using enum Opd;

// Binary data is read into a buffer of this size, and written at most this long.
constexpr int32_t kDataBuffer = 32000;
// Handles of opened keys: small multiples of 4, as the platform gives them.
constexpr int32_t kFirstKeyHandle = 0x100;

struct RegistryKey : Object {
  explicit RegistryKey(int32_t index) : Object(kRegistryKey, index) {}
  uint32_t root = kCurrentUser;
  bool open = false;
  std::string path;     // the open key below the root key
  int32_t handle = 0;   // the open key's handle, 0 when none is open
};

Object* CreateRegistryKey(Runtime&, int32_t index) { return new RegistryKey(index); }

RegistryKey& K(MemberCall& c) { return static_cast<RegistryKey&>(c.self); }

RegistryStore& Store(MemberCall& c) {
  static RegistryStore* sandbox = new RegistryStore("");
  return c.rt.sandboxed ? *sandbox : RegistryStore::User();
}

// The path of `key` below the root key.
std::string PathOf(RegistryKey& k, std::string_view key) {
  if (!key.empty() && key[0] == '\\') return std::string(key.substr(1));
  if (!k.open || k.path.empty()) return std::string(key);
  return k.path + "\\" + std::string(key);
}

// Without doubled, leading or trailing backslashes, as the open key's path shows.
std::string Tidy(std::string_view path) {
  std::string tidy;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('\\', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at) tidy += (tidy.empty() ? "" : "\\") + std::string(path.substr(at, end - at));
    at = end + 1;
  }
  return tidy;
}

void CloseKey(RegistryKey& k) {
  k.open = false;
  k.path.clear();
  k.handle = 0;
}

// --- Keys.

void SetRoot(MemberCall& c) {
  K(c).root = static_cast<uint32_t>(c.Int(0));
  CloseKey(K(c));
}
// As a signed number, so that it goes back into the statement unchanged.
void GetRoot(MemberCall& c) { c.Push(static_cast<int32_t>(K(c).root)); }
void CurrentKey(MemberCall& c) { c.Push(K(c).handle); }
void CurrentPath(MemberCall& c) { c.Push(Str(K(c).path)); }

bool OpenKey(MemberCall& c) {
  static int32_t next = kFirstKeyHandle;
  RegistryKey& k = K(c);
  const std::string path = Tidy(PathOf(k, c.Text(0).view()));
  const bool ok = c.Bool(1) ? Store(c).CreateKey(k.root, path) : Store(c).KeyExists(k.root, path);
  if (!ok) return false;
  k.open = true;
  k.path = path;
  k.handle = next;
  next = next < 0x7FFFFFF0 ? next + 4 : kFirstKeyHandle;
  return true;
}
void OpenKeyStatement(MemberCall& c) { OpenKey(c); }
void OpenKeyQuery(MemberCall& c) { c.Push(OpenKey(c) ? 1 : 0); }
void CloseKeyMember(MemberCall& c) { CloseKey(K(c)); }

bool CreateKey(MemberCall& c) { return Store(c).CreateKey(K(c).root, PathOf(K(c), c.Text(0).view())); }
bool DeleteKey(MemberCall& c) { return Store(c).DeleteKey(K(c).root, PathOf(K(c), c.Text(0).view())); }
bool KeyExists(MemberCall& c) { return Store(c).KeyExists(K(c).root, PathOf(K(c), c.Text(0).view())); }

template <bool (*Fn)(MemberCall&)> void Run(MemberCall& c) { Fn(c); }
template <bool (*Fn)(MemberCall&)> void Ask(MemberCall& c) { c.Push(Fn(c) ? 1 : 0); }

void MoveKey(MemberCall& c) {
  RegistryKey& k = K(c);
  Store(c).MoveKey(k.root, PathOf(k, c.Text(0).view()), PathOf(k, c.Text(1).view()), c.Bool(2));
}

std::vector<std::string> SubKeys(MemberCall& c) {
  return K(c).open ? Store(c).SubKeys(K(c).root, K(c).path) : std::vector<std::string>{};
}
std::vector<std::string> ValueNames(MemberCall& c) {
  return K(c).open ? Store(c).ValueNames(K(c).root, K(c).path) : std::vector<std::string>{};
}
const std::string& Entry(const std::vector<std::string>& names, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(names.size())) Fail("List index out of bounds (%d)", index);
  return names[static_cast<size_t>(index)];
}
void KeyName(MemberCall& c) { c.Push(Str(Entry(SubKeys(c), c.Int(0)))); }
void ValueName(MemberCall& c) { c.Push(Str(Entry(ValueNames(c), c.Int(0)))); }
void KeyCount(MemberCall& c) { c.Push(static_cast<double>(SubKeys(c).size())); }
void ValueCount(MemberCall& c) { c.Push(static_cast<double>(ValueNames(c).size())); }
void HasSubKeys(MemberCall& c) { c.Push(SubKeys(c).empty() ? 0 : 1); }

void Connect(MemberCall&) {}
// Only this machine's own registry can be reached.
void ConnectQuery(MemberCall& c) {
  std::string name = c.Text(0).str();
  while (!name.empty() && name[0] == '\\') name.erase(0, 1);
  for (char& ch : name)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  for (char* p = host; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
  const bool local = name.empty() || name == "." || name == "localhost" || name == host;
  c.Push(local ? 1 : 0);
}

// --- Values of the open key.

std::optional<RegValue> ValueOf(MemberCall& c, std::string_view name) {
  if (!K(c).open) return std::nullopt;
  return Store(c).Value(K(c).root, K(c).path, name);
}

[[noreturn]] void BadType(std::string_view name) {
  Fail("Invalid data type for '%.*s'", static_cast<int>(name.size()), name.data());
}
[[noreturn]] void NoData(std::string_view name) {
  Fail("Failed to get data for '%.*s'", static_cast<int>(name.size()), name.data());
}

void Put(MemberCall& c, std::string_view name, RegType type, std::string data) {
  RegistryKey& k = K(c);
  if (!k.open || !Store(c).SetValue(k.root, k.path, name, RegValue{type, std::move(data)}))
    Fail("Failed to set data for '%.*s'", static_cast<int>(name.size()), name.data());
}

void ReadInteger(MemberCall& c) {
  const std::string_view name = c.Text(0).view();
  const auto v = ValueOf(c, name);
  if (!v) NoData(name);
  if (v->type != RegType::kInteger || v->data.size() != 4) BadType(name);
  int32_t i;
  std::memcpy(&i, v->data.data(), 4);
  c.Push(i);
}
void ReadString(MemberCall& c) {
  const std::string_view name = c.Text(0).view();
  const auto v = ValueOf(c, name);
  if (!v) return c.Push(Str());
  if (v->type != RegType::kString && v->type != RegType::kExpandString) BadType(name);
  c.Push(Str(v->data));
}
void ReadFloat(MemberCall& c) {
  const std::string_view name = c.Text(0).view();
  const auto v = ValueOf(c, name);
  if (!v) NoData(name);
  if (v->type != RegType::kBinary || v->data.size() != 8) BadType(name);
  double d;
  std::memcpy(&d, v->data.data(), 8);
  c.Push(d);
}
// The byte at offset index + 1 of the data in its 32,000-byte buffer;
// 0 beyond the data and for a missing value.
void ReadBinaryByte(MemberCall& c) {
  const std::string_view name = c.Text(0).view();
  const int64_t offset = int64_t{c.Int(1)} + 1;
  if (offset < 0 || offset >= kDataBuffer)
    Fail("Offset %lld is outside the 32,000-byte buffer of '%.*s'", static_cast<long long>(offset),
         static_cast<int>(name.size()), name.data());
  const auto v = ValueOf(c, name);
  if (!v) return c.Push(0);
  if ((v->type != RegType::kBinary && v->type != RegType::kUnknown) || v->data.size() > kDataBuffer) BadType(name);
  c.Push(offset < static_cast<int64_t>(v->data.size()) ? static_cast<uint8_t>(v->data[offset]) : 0);
}
// Strings count their terminating zero byte; -1 for a missing value.
void DataSize(MemberCall& c) {
  const auto v = ValueOf(c, c.Text(0).view());
  if (!v) return c.Push(-1);
  const bool text = v->type == RegType::kString || v->type == RegType::kExpandString;
  c.Push(static_cast<double>(v->data.size() + (text ? 1 : 0)));
}
void DataType(MemberCall& c) {
  const auto v = ValueOf(c, c.Text(0).view());
  c.Push(v ? static_cast<int>(v->type) : 0);
}
void ValueExists(MemberCall& c) { c.Push(ValueOf(c, c.Text(0).view()) ? 1 : 0); }

bool DeleteValue(MemberCall& c) {
  return K(c).open && Store(c).DeleteValue(K(c).root, K(c).path, c.Text(0).view());
}
void RenameValue(MemberCall& c) {
  if (K(c).open) Store(c).RenameValue(K(c).root, K(c).path, c.Text(0).view(), c.Text(1).view());
}

void WriteInteger(MemberCall& c) {
  const int32_t i = c.Int(1);
  Put(c, c.Text(0).view(), RegType::kInteger, std::string(reinterpret_cast<const char*>(&i), 4));
}
void WriteString(MemberCall& c) { Put(c, c.Text(0).view(), RegType::kString, c.Text(1).str()); }
void WriteFloat(MemberCall& c) {
  const double d = c.Num(1);
  Put(c, c.Text(0).view(), RegType::kBinary, std::string(reinterpret_cast<const char*>(&d), 8));
}
// The first `count` bytes of a byte array (at most 32,000); bytes beyond
// the array's own elements are written as zero.
void WriteBinary(MemberCall& c) {
  const std::string_view name = c.Text(1).view();
  const int32_t count = c.Int(5);
  if (count < 0) Fail("Failed to set data for '%.*s'", static_cast<int>(name.size()), name.data());
  const Descriptor& d = c.rt.ArrayDescriptor(Kind::kByte, c.Int(3));
  const ByteStore& store = c.rt.arrays[Kind::kByte];
  std::string data(static_cast<size_t>(std::min(count, kDataBuffer)), '\0');
  const int64_t base = d.d[0];
  const int64_t there = std::clamp<int64_t>(std::min<int64_t>(d.d[6], store.size() - base), 0,
                                            static_cast<int64_t>(data.size()));
  if (base >= 0 && there > 0) std::memcpy(data.data(), store.data() + base, static_cast<size_t>(there));
  Put(c, name, RegType::kBinary, std::move(data));
}

void Discard(MemberCall&) {}

constexpr Member kRows[] = {
    Prop(0, "rootkey", kNum, SetRoot, GetRoot),
    Query(1, "currentkey", CurrentKey),
    Query(2, "currentpath", CurrentPath),
    Both(3, "openkey", OpenKeyStatement, Ops({kText, kBool}), OpenKeyQuery, Ops({kText, kRound})),
    Stmt(4, "closekey", CloseKeyMember),
    Both(5, "keyname", Discard, Ops({kDiscard}), KeyName, Ops({kRound})),
    Both(6, "valuename", Discard, Ops({kDiscard}), ValueName, Ops({kRound})),
    Query(7, "keycount", KeyCount),
    Query(8, "valuecount", ValueCount),
    Both(9, "readinteger", Discard, Ops({kDiscard}), ReadInteger, Ops({kText})),
    Both(10, "readbinarybyte", Discard, Ops({kDiscard, kDiscard}), ReadBinaryByte, Ops({kText, kRound})),
    Both(11, "readstring", Discard, Ops({kDiscard}), ReadString, Ops({kText})),
    Both(12, "createkey", Run<CreateKey>, Ops({kText}), Ask<CreateKey>, Ops({kText})),
    Both(13, "deletekey", Run<DeleteKey>, Ops({kText}), Ask<DeleteKey>, Ops({kText})),
    Both(14, "deletevalue", Run<DeleteValue>, Ops({kText}), Ask<DeleteValue>, Ops({kText})),
    Query(15, "hassubkeys", HasSubKeys),
    Both(16, "keyexists", Discard, Ops({kDiscard}), Ask<KeyExists>, Ops({kText})),
    Stmt(17, "movekey", MoveKey, Ops({kText, kText, kBool})),
    Both(18, "connect", Connect, Ops({kText}), ConnectQuery, Ops({kText})),
    Both(19, "readfloat", Discard, Ops({kDiscard}), ReadFloat, Ops({kText})),
    Stmt(20, "renamevalue", RenameValue, Ops({kText, kText})),
    Both(21, "valueexists", Discard, Ops({kDiscard}), ValueExists, Ops({kText})),
    Stmt(22, "writeinteger", WriteInteger, Ops({kText, kNum})),
    Stmt(23, "writebinary", WriteBinary, Ops({kByte, kText, kByte, kByteArray, kByte, kNum, kByte})),
    Stmt(24, "writestring", WriteString, Ops({kText, kText})),
    Stmt(25, "writefloat", WriteFloat, Ops({kText, kReal})),
    Both(26, "datasize", Discard, Ops({kDiscard}), DataSize, Ops({kText})),
    Both(27, "datatype", Discard, Ops({kDiscard}), DataType, Ops({kText})),
};
const MemberTable kRegistryKeyMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kRegistryKeyBinding{kRegistryKey, CreateRegistryKey, &kRegistryKeyMembers};

}  // namespace basil
