#include "platform/audio_libs.h"

#include "platform/lazy_library.h"

namespace basil::audio {
namespace {

bool FillOpenAl(void* handle, OpenAlLibrary& table) {
  bool ok = true;
  BASIL_OPENAL_ENTRIES(BASIL_RESOLVE_ENTRY)
  return ok;
}

bool FillSndFile(void* handle, SndFileLibrary& table) {
  bool ok = true;
  BASIL_SNDFILE_ENTRIES(BASIL_RESOLVE_ENTRY)
  return ok;
}

OpenAlLibrary gOpenAl;

}  // namespace

const OpenAlLibrary* OpenAl() {
  static const bool loaded = LoadLibraryTable("libopenal.so.1", gOpenAl, FillOpenAl);
  return loaded ? &gOpenAl : nullptr;
}

const SndFileLibrary* SndFile() {
  static SndFileLibrary table;
  static const bool loaded = LoadLibraryTable("libsndfile.so.1", table, FillSndFile);
  return loaded ? &table : nullptr;
}

const OpenAlLibrary& Al() { return gOpenAl; }

}  // namespace basil::audio
