#include "platform/termkey_lib.h"

#include <dlfcn.h>

namespace basil {
namespace {

bool Fill(void* handle, TermKeyLibrary& table) {
  bool ok = true;
#define BASIL_RESOLVE(name) \
  ok = ok && (table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)));
  BASIL_TERMKEY_ENTRIES(BASIL_RESOLVE)
#undef BASIL_RESOLVE
  return ok;
}

bool Load(TermKeyLibrary& table) {
  void* handle = dlopen("libtermkey.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  if (Fill(handle, table)) return true;
  dlclose(handle);
  return false;
}

}  // namespace

const TermKeyLibrary* TermKeyLib() {
  static TermKeyLibrary table;
  static const bool loaded = Load(table);
  return loaded ? &table : nullptr;
}

}  // namespace basil
