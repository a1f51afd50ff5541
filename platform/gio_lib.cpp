#include "platform/gio_lib.h"

#include "platform/lazy_library.h"

namespace basil::automation {
namespace {

bool Fill(void* handle, GioLibrary& table) {
  bool ok = true;
  BASIL_GIO_ENTRIES(BASIL_RESOLVE_ENTRY)
  return ok;
}

}  // namespace

const GioLibrary* Gio() {
  static GioLibrary table;
  static const bool loaded = LoadLibraryTable("libgio-2.0.so.0", table, Fill);
  return loaded ? &table : nullptr;
}

}  // namespace basil::automation
