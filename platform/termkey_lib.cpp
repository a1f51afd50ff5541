#include "platform/termkey_lib.h"

#include "platform/lazy_library.h"

namespace basil {
namespace {

bool Fill(void* handle, TermKeyLibrary& table) {
  bool ok = true;
  BASIL_TERMKEY_ENTRIES(BASIL_RESOLVE_ENTRY)
  return ok;
}

}  // namespace

const TermKeyLibrary* TermKeyLib() {
  static TermKeyLibrary table;
  static const bool loaded = LoadLibraryTable("libtermkey.so.1", table, Fill);
  return loaded ? &table : nullptr;
}

}  // namespace basil
