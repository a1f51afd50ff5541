// Shared objects opened when a program first needs them (sound, automation,
// terminal keys): linked in, each would load at the start of every program.
// Each keeps a table of its entry points, named as in the library, listed by
// an X-macro of its entries. Internal to platform/.
#pragma once
#include <dlfcn.h>

namespace basil {

// Opens `soname` and resolves every entry of `table` with `fill`; false,
// with the object closed again, when the object or any entry is missing.
// A library once loaded is never closed.
template <typename Table, typename Fill>
bool LoadLibraryTable(const char* soname, Table& table, Fill fill) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  if (fill(handle, table)) return true;
  dlclose(handle);
  return false;
}

}  // namespace basil

// In a fill function, with `handle`, `table` and `bool ok` in scope: the
// entry `name` into the table's member of the same name.
#define BASIL_RESOLVE_ENTRY(name) \
  ok = ok && (table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)));

// Defines `const Table* Accessor()`: the table with every entry of the
// X-macro `ENTRIES` resolved from `soname`, opened on the first call;
// nullptr when the library is not installed or lacks an entry.
#define BASIL_LAZY_LIBRARY(Accessor, Table, soname, ENTRIES)       \
  const Table* Accessor() {                                        \
    static Table table;                                            \
    static const bool loaded = ::basil::LoadLibraryTable(          \
        soname, table, [](void* handle, Table& table) {            \
          bool ok = true;                                          \
          ENTRIES(BASIL_RESOLVE_ENTRY)                             \
          return ok;                                               \
        });                                                        \
    return loaded ? &table : nullptr;                              \
  }
