#include "platform/audio_libs.h"

#include <dlfcn.h>

namespace basil::audio {
namespace {

// Resolves every entry of `table` from the shared object `soname`; false when
// the object or any entry is missing.
template <typename Table, typename Fill>
bool Load(const char* soname, Table& table, Fill fill) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  if (fill(handle, table)) return true;
  dlclose(handle);
  return false;
}

#define BASIL_RESOLVE(name)                                              \
  ok = ok && (table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name)));

bool FillOpenAl(void* handle, OpenAlLibrary& table) {
  bool ok = true;
  BASIL_OPENAL_ENTRIES(BASIL_RESOLVE)
  return ok;
}

bool FillSndFile(void* handle, SndFileLibrary& table) {
  bool ok = true;
  BASIL_SNDFILE_ENTRIES(BASIL_RESOLVE)
  return ok;
}
#undef BASIL_RESOLVE

OpenAlLibrary gOpenAl;

}  // namespace

const OpenAlLibrary* OpenAl() {
  static const bool loaded = Load("libopenal.so.1", gOpenAl, FillOpenAl);
  return loaded ? &gOpenAl : nullptr;
}

const SndFileLibrary* SndFile() {
  static SndFileLibrary table;
  static const bool loaded = Load("libsndfile.so.1", table, FillSndFile);
  return loaded ? &table : nullptr;
}

const OpenAlLibrary& Al() { return gOpenAl; }

}  // namespace basil::audio
