#include "platform/audio_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace basil::audio {
namespace {

struct Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  Output output;
  bool searched = false;  // an open was tried since the last close
  bool refused = false;   // that try found a device that would not mix for us
  bool exit_hook = false;
  std::vector<Track*> tracks;  // those holding a source
};

// Never destroyed: voices living in static objects may ask for it during
// static destruction.
Device& TheDevice() {
  static Device* device = new Device;
  return *device;
}

// Sound back-ends and the libraries under them (ALSA, PulseAudio, JACK) report
// a missing sound card on stderr. A program without sound hardware runs on
// silently, so their talk while the device is searched goes to /dev/null.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);  // not for a sound server it may start
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Opens the default device and makes the context that mixes into it. No
// device (or no OpenAL) is the machine without sound; a device whose
// context cannot be made is a device that refused.
OutputState Open(Device& d) {
  if (!OpenAl()) return OutputState::kNone;  // no OpenAL: as without a sound card
  QuietStderr quiet;
  d.device = Al().alcOpenDevice(nullptr);
  if (!d.device) return OutputState::kNone;
  d.context = Al().alcCreateContext(d.device, nullptr);
  if (!d.context || !Al().alcMakeContextCurrent(d.context)) {
    if (d.context) Al().alcDestroyContext(d.context);
    Al().alcCloseDevice(d.device);
    d.device = nullptr;
    d.context = nullptr;
    return OutputState::kRefused;
  }
  ALCint rate = 0;
  Al().alcGetIntegerv(d.device, ALC_FREQUENCY, 1, &rate);
  d.output.rate = rate > 0 ? rate : 44100;
  return OutputState::kOpen;
}

void Search(Device& d) {
  d.searched = true;
  const OutputState state = Open(d);
  d.refused = state == OutputState::kRefused;
  if (state == OutputState::kOpen && !d.exit_hook) {
    d.exit_hook = true;
    std::atexit(CloseAudio);  // a program's sounds end with it
  }
}

constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

const Output* UseOutput() {
  Device& d = TheDevice();
  if (!d.context && !d.searched) Search(d);
  return d.context ? &d.output : nullptr;
}

OutputState OpenOutput() {
  Device& d = TheDevice();
  if (!d.context && (!d.searched || d.refused)) Search(d);
  if (d.context) return OutputState::kOpen;
  return d.refused ? OutputState::kRefused : OutputState::kNone;
}

void CloseAudio() {
  Device& d = TheDevice();
  d.searched = false;
  d.refused = false;
  if (!d.context) return;
  while (!d.tracks.empty()) d.tracks.back()->Release();
  Al().alcMakeContextCurrent(nullptr);
  Al().alcDestroyContext(d.context);
  Al().alcCloseDevice(d.device);
  d.context = nullptr;
  d.device = nullptr;
}

bool AudioAvailable() { return UseOutput() != nullptr; }

Track::~Track() { Release(); }

void Track::Release() {
  if (!source_) return;
  Al().alSourceStop(source_);
  Al().alSourcei(source_, AL_BUFFER, 0);
  Al().alDeleteSources(1, &source_);
  if (buffer_) Al().alDeleteBuffers(1, &buffer_);
  source_ = buffer_ = 0;
  auto& tracks = TheDevice().tracks;
  tracks.erase(std::find(tracks.begin(), tracks.end(), this));
}

bool Track::Load(const Pcm& pcm) {
  const Output* output = UseOutput();
  if (!output) return false;
  if (!Live()) {
    Al().alGetError();
    Al().alGenSources(1, &source_);
    if (Al().alGetError() != AL_NO_ERROR) {
      source_ = 0;
      return false;
    }
    TheDevice().tracks.push_back(this);
    Al().alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    Al().alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
  }
  Al().alSourceStop(source_);
  Al().alSourcei(source_, AL_BUFFER, 0);
  if (buffer_) Al().alDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  if (pcm.Frames() == 0) return true;  // nothing to hear: the source plays no buffer

  Al().alGetError();
  Al().alGenBuffers(1, &buffer_);
  if (Al().alGetError() != AL_NO_ERROR) {
    buffer_ = 0;
    return false;
  }
  Al().alBufferData(buffer_, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)),
               pcm.rate);
  Al().alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
  if (Al().alGetError() == AL_NO_ERROR) return true;
  Release();
  return false;
}

ALint Track::State() const {
  ALint state = AL_INITIAL;
  if (Live()) Al().alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state;
}

void Track::Play() {
  if (Live()) Al().alSourcePlay(source_);
}

void Track::Pause() {
  if (Live()) Al().alSourcePause(source_);
}

void Track::Stop() {
  if (Live()) Al().alSourceStop(source_);
}

void Track::WaitUntilDone() const {
  while (Playing()) std::this_thread::sleep_for(kPollInterval);
}

}  // namespace basil::audio
