#include "platform/gio_lib.h"

#include <dlfcn.h>

namespace basil::automation {
namespace {

bool Fill(void* handle, GioLibrary& table) {
  bool ok = true;
#define BASIL_RESOLVE(name) \
  ok = ok && (table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)));
  BASIL_GIO_ENTRIES(BASIL_RESOLVE)
#undef BASIL_RESOLVE
  return ok;
}

bool Load(GioLibrary& table) {
  void* handle = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  if (Fill(handle, table)) return true;
  dlclose(handle);
  return false;
}

}  // namespace

const GioLibrary* Gio() {
  static GioLibrary table;
  static const bool loaded = Load(table);
  return loaded ? &table : nullptr;
}

}  // namespace basil::automation
