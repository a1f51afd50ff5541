// OpenAL Soft and libsndfile, opened when the first sound needs them.
//
// Linked in, they and their codec libraries (about twenty shared objects)
// would load and relocate at every start of every program, sound or none:
// most of an empty program's start-up time. Opened here on demand, a program
// that never plays anything never pays for them. Internal to platform/.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

namespace basil::audio {

// The entry points the sound layer calls, by their library names.
#define BASIL_OPENAL_ENTRIES(X)                                                   \
  X(alcOpenDevice) X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext)     \
  X(alcMakeContextCurrent) X(alcGetIntegerv) X(alGetError) X(alIsExtensionPresent) \
  X(alGenSources) X(alDeleteSources) X(alGenBuffers) X(alDeleteBuffers)            \
  X(alBufferData) X(alSourcei) X(alSourcef) X(alSource3f) X(alSourcefv)           \
  X(alGetSourcei) X(alSourcePlay) X(alSourcePause) X(alSourceStop)                 \
  X(alSourcePlayv) X(alSourcePausev)
#define BASIL_SNDFILE_ENTRIES(X) X(sf_open) X(sf_open_virtual) X(sf_readf_short) X(sf_close)

#define BASIL_AUDIO_ENTRY(name) decltype(&::name) name = nullptr;
struct OpenAlLibrary {
  BASIL_OPENAL_ENTRIES(BASIL_AUDIO_ENTRY)
};
struct SndFileLibrary {
  BASIL_SNDFILE_ENTRIES(BASIL_AUDIO_ENTRY)
};
#undef BASIL_AUDIO_ENTRY

// The library with every entry resolved, opening it on the first call;
// nullptr when it is not installed or lacks an entry (then there is no sound
// and no decoding, as without a sound card). Never closed.
const OpenAlLibrary* OpenAl();
const SndFileLibrary* SndFile();

// The OpenAL entries once OpenAl() has succeeded: for code that only runs
// with an open output (a live track implies a loaded library).
const OpenAlLibrary& Al();

}  // namespace basil::audio
