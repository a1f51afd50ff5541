/* A stand-in for the OpenAL library, built as libopenal.so.1 in a folder of
 * its own: a test that puts that folder on LD_LIBRARY_PATH decides what the
 * sound device does, whatever the machine has.
 *
 * BASIL_FAKE_OPENAL says which device there is:
 *   none     no device at all (the machine without sound);
 *   refuse   a device that opens but will not make a context to mix into;
 *   anything else: a silent device that takes every source and buffer.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <stdlib.h>
#include <string.h>

static int mode(const char* name) {
  const char* m = getenv("BASIL_FAKE_OPENAL");
  return m && strcmp(m, name) == 0;
}

static char device_token, context_token;
static ALuint next_name = 1;

ALCdevice* alcOpenDevice(const ALCchar* name) {
  (void)name;
  return mode("none") ? NULL : (ALCdevice*)&device_token;
}
ALCboolean alcCloseDevice(ALCdevice* device) { return device ? ALC_TRUE : ALC_FALSE; }
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attributes) {
  (void)attributes;
  return device && !mode("refuse") ? (ALCcontext*)&context_token : NULL;
}
void alcDestroyContext(ALCcontext* context) { (void)context; }
ALCboolean alcMakeContextCurrent(ALCcontext* context) {
  (void)context;
  return ALC_TRUE;
}
void alcGetIntegerv(ALCdevice* device, ALCenum param, ALCsizei size, ALCint* values) {
  (void)device;
  if (size > 0 && values) values[0] = param == ALC_FREQUENCY ? 44100 : 0;
}
ALenum alGetError(void) { return AL_NO_ERROR; }
ALboolean alIsExtensionPresent(const ALchar* name) {
  (void)name;
  return AL_FALSE;
}
static void names(ALsizei n, ALuint* out) {
  for (ALsizei i = 0; i < n; ++i) out[i] = next_name++;
}
void alGenSources(ALsizei n, ALuint* sources) { names(n, sources); }
void alDeleteSources(ALsizei n, const ALuint* sources) { (void)n, (void)sources; }
void alGenBuffers(ALsizei n, ALuint* buffers) { names(n, buffers); }
void alDeleteBuffers(ALsizei n, const ALuint* buffers) { (void)n, (void)buffers; }
void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei rate) {
  (void)buffer, (void)format, (void)data, (void)size, (void)rate;
}
void alSourcei(ALuint source, ALenum param, ALint value) { (void)source, (void)param, (void)value; }
void alSourcef(ALuint source, ALenum param, ALfloat value) { (void)source, (void)param, (void)value; }
void alSource3f(ALuint source, ALenum param, ALfloat a, ALfloat b, ALfloat c) {
  (void)source, (void)param, (void)a, (void)b, (void)c;
}
void alSourcefv(ALuint source, ALenum param, const ALfloat* values) { (void)source, (void)param, (void)values; }
/* Nothing is ever heard: every source has stopped. */
void alGetSourcei(ALuint source, ALenum param, ALint* value) {
  (void)source;
  if (value) *value = param == AL_SOURCE_STATE ? AL_STOPPED : 0;
}
void alSourcePlay(ALuint source) { (void)source; }
void alSourcePause(ALuint source) { (void)source; }
void alSourceStop(ALuint source) { (void)source; }
void alSourcePlayv(ALsizei n, const ALuint* sources) { (void)n, (void)sources; }
void alSourcePausev(ALsizei n, const ALuint* sources) { (void)n, (void)sources; }
