/*
 * Resolves the OpenAL and libsndfile entry points on first use: OpenAl() loads its table once and
 * remembers the outcome, SndFile() comes from the lazy-library macro, and Al() returns the OpenAL
 * table unchecked.
 */
#include "platform/audio_libs.h"

#include "platform/lazy_library.h"

namespace basil::audio {
namespace {

bool FillOpenAl(void* handle, OpenAlLibrary& table) {
  bool ok = true;
  BASIL_OPENAL_ENTRIES(BASIL_RESOLVE_ENTRY)
  return ok;
}

OpenAlLibrary gOpenAl;

}  // namespace

const OpenAlLibrary* OpenAl() {
  static const bool loaded = LoadLibraryTable("libopenal.so.1", gOpenAl, FillOpenAl);
  return loaded ? &gOpenAl : nullptr;
}

BASIL_LAZY_LIBRARY(SndFile, SndFileLibrary, "libsndfile.so.1", BASIL_SNDFILE_ENTRIES)

const OpenAlLibrary& Al() { return gOpenAl; }

}  // namespace basil::audio
