// Voices: decoded sounds with their own playback settings, for the streaming
// sound objects.
#include "platform/audio_libs.h"
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/audio.h"
#include "platform/audio_decode.h"
#include "platform/audio_device.h"

namespace basil::audio {
namespace {

// Where OpenAL Soft places the speakers of stereo output, and the channels
// of a stereo sound: 30 degrees either side of ahead.
constexpr float kSpeakerAngle = std::numbers::pi_v<float> / 6;

}  // namespace

struct Voice::State {
  std::optional<Pcm> pcm;
  Track track;
  bool track_current = false;  // the track holds `pcm` with the settings below
  bool looping = false;
  double volume = 1;
  double pan = 0;
  int frequency = 0;           // 0: the data's own rate
  std::int64_t start_frame = 0;  // where Play starts a track that is not under way

  bool Ready() const { return pcm && track_current && track.Live(); }
  bool UnderWay() const {
    if (!Ready()) return false;
    const ALint state = track.State();
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  // Gives the track the data and every setting; opens the output if needed.
  bool Prepare() {
    if (Ready()) return true;
    if (!pcm || !track.Load(*pcm)) return false;
    track_current = true;
    ApplyLooping();
    ApplyVolume();
    ApplyPan();
    ApplyFrequency();
    return true;
  }

  void ApplyLooping() {
    if (Ready()) Al().alSourcei(track.source(), AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  }
  void ApplyVolume() {
    if (Ready()) Al().alSourcef(track.source(), AL_GAIN, static_cast<float>(volume));
  }
  void ApplyFrequency() {
    if (Ready()) Al().alSourcef(track.source(), AL_PITCH, static_cast<float>(Rate()) / pcm->rate);
  }
  // One channel: the sound moves along the line between the speakers, fully
  // to one side at -1 and 1. Two channels: the far channel moves over to the
  // near side, so a hard pan leaves the other speaker silent.
  void ApplyPan() {
    if (!Ready()) return;
    const auto x = static_cast<float>(pan);  // listener-relative: right is +x, ahead is -z
    if (pcm->channels == 1) {
      Al().alSource3f(track.source(), AL_POSITION, x, 0, -std::sqrt(1 - x * x));
    } else if (Al().alIsExtensionPresent("AL_EXT_STEREO_ANGLES")) {
      const float shift = x * 2 * kSpeakerAngle;
      const ALfloat angles[2] = {kSpeakerAngle - std::max(shift, 0.0f),     // left, counter-clockwise
                                 -kSpeakerAngle - std::min(shift, 0.0f)};  // right
      Al().alSourcefv(track.source(), AL_STEREO_ANGLES, angles);
    }
  }

  int Rate() const { return frequency > 0 ? frequency : pcm ? pcm->rate : 0; }
  std::int64_t Frames() const { return pcm ? pcm->Frames() : 0; }
  int BytesPerFrame() const { return pcm ? pcm->SourceBytesPerFrame() : 0; }

  bool Load(std::optional<Pcm> decoded) {
    track.Stop();
    pcm = std::move(decoded);
    track_current = false;
    looping = false;
    frequency = 0;
    start_frame = 0;
    return pcm.has_value();
  }
};

Voice::Voice() : state_(std::make_unique<State>()) {}
Voice::~Voice() = default;
Voice::Voice(Voice&&) noexcept = default;
Voice& Voice::operator=(Voice&&) noexcept = default;

bool Voice::LoadFile(const std::string& path) { return state_->Load(DecodeFile(path)); }
bool Voice::LoadMemory(std::string_view wave_image) {
  return state_->Load(DecodeMemory(wave_image));
}
bool Voice::Loaded() const { return state_->pcm.has_value(); }

void Voice::Play() {
  State& s = *state_;
  if (!s.Prepare()) return;
  switch (s.track.State()) {
    case AL_PLAYING:
      return;
    case AL_PAUSED:
      s.track.Play();
      return;
    default:  // not started, or played to the end: start at the position set
      Al().alSourcei(s.track.source(), AL_SAMPLE_OFFSET, static_cast<ALint>(s.start_frame));
      s.start_frame = 0;
      s.track.Play();
  }
}

void Voice::Stop() {
  if (state_->Ready() && state_->track.Playing()) state_->track.Pause();
}

bool Voice::Playing() const { return state_->Ready() && state_->track.Playing(); }

void Voice::SetLooping(bool looping) {
  state_->looping = looping;
  state_->ApplyLooping();
}
bool Voice::Looping() const { return state_->looping; }

void Voice::SetVolume(double gain) {
  state_->volume = std::isnan(gain) ? 0 : std::clamp(gain, 0.0, 1.0);
  state_->ApplyVolume();
}
double Voice::Volume() const { return state_->volume; }

void Voice::SetPan(double pan) {
  state_->pan = std::isnan(pan) ? 0 : std::clamp(pan, -1.0, 1.0);
  state_->ApplyPan();
}
double Voice::Pan() const { return state_->pan; }

void Voice::SetFrequency(int hz) {
  state_->frequency = std::max(hz, 0);
  state_->ApplyFrequency();
}
int Voice::Frequency() const { return state_->Rate(); }

std::int64_t Voice::Position() const {
  const State& s = *state_;
  std::int64_t frame = s.start_frame;
  if (s.UnderWay()) {
    ALint offset = 0;
    Al().alGetSourcei(s.track.source(), AL_SAMPLE_OFFSET, &offset);
    frame = offset;
  }
  return frame * s.BytesPerFrame();
}

void Voice::SetPosition(std::int64_t bytes) {
  State& s = *state_;
  if (!s.pcm || s.BytesPerFrame() == 0) return;
  const std::int64_t frame =
      std::clamp<std::int64_t>(bytes / s.BytesPerFrame(), 0, std::max<std::int64_t>(s.Frames() - 1, 0));
  if (s.UnderWay())
    Al().alSourcei(s.track.source(), AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
  else
    s.start_frame = frame;
}

std::int64_t Voice::Size() const { return state_->Frames() * state_->BytesPerFrame(); }
int Voice::SampleRate() const { return state_->pcm ? state_->pcm->rate : 0; }
int Voice::Channels() const { return state_->pcm ? state_->pcm->source_channels : 0; }
int Voice::BitsPerSample() const { return state_->pcm ? state_->pcm->source_bits : 0; }
int Voice::BytesPerFrame() const { return state_->BytesPerFrame(); }

}  // namespace basil::audio
