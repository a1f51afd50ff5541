// Voices: decoded sounds with their own playback settings, for the streaming
// sound objects. Each voice plays through two sources, one hard left and one
// hard right, started, paused and moved together.
#include "platform/audio_libs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/audio.h"
#include "platform/audio_decode.h"
#include "platform/audio_device.h"

namespace basil::audio {
namespace {

// Each side is also the channel it takes from stereo data, so interleaved channel 0 goes to the
// left track and channel 1 to the right.
constexpr int kLeft = 0, kRight = 1, kSides = 2;
// Listener-relative places: right is +x. A source straight to one side
// reaches only that side's output channel, at its full gain.
constexpr float kSideX[kSides] = {-1.0f, 1.0f};

// One channel of a stereo sound, as a mono sound of the same layout.
Pcm ChannelOf(const Pcm& pcm, int channel) {
  // The source layout is copied unchanged so that the sizes and positions a voice reports stay in
  // the file's terms, not those of the split channel.
  Pcm one;
  one.rate = pcm.rate;
  one.channels = 1;
  one.source_channels = pcm.source_channels;
  one.source_bits = pcm.source_bits;
  const auto frames = static_cast<std::size_t>(pcm.Frames());
  one.samples.resize(frames);
  // Stereo samples are interleaved, so frame f of channel c sits at f*2+c: frame 3 of the right
  // channel is samples[7].
  for (std::size_t f = 0; f < frames; ++f) one.samples[f] = pcm.samples[f * 2 + channel];
  return one;
}

}  // namespace

// The settings outlive the tracks: when tracks_current is false, the next Prepare reloads the
// tracks and applies the stored settings again.
struct Voice::State {
  std::optional<Pcm> pcm;
  Track tracks[kSides];
  bool tracks_current = false;  // the tracks hold `pcm` with the settings below
  bool looping = false;
  double volume = 1;
  double pan = 0;
  int frequency = 0;             // 0: the data's own rate
  std::int64_t start_frame = 0;  // where Play starts tracks that are not under way

  bool Ready() const {
    return pcm && tracks_current && tracks[kLeft].Live() && tracks[kRight].Live();
  }
  // Both tracks always share one state: the left one speaks for them.
  ALint TrackState() const { return tracks[kLeft].State(); }
  // Paused counts as under way, so Frame and SetPosition use the source's own offset and not
  // start_frame.
  bool UnderWay() const {
    if (!Ready()) return false;
    const ALint state = TrackState();
    return state == AL_PLAYING || state == AL_PAUSED;
  }
  void Sources(ALuint (&ids)[kSides]) const {
    for (int side = 0; side < kSides; ++side) ids[side] = tracks[side].source();
  }
  template <typename Fn>
  void EachSource(Fn fn) const {
    if (!Ready()) return;
    for (const Track& track : tracks) fn(track.source());
  }

  // Gives the tracks the data and every setting; opens the output if needed.
  Readiness Prepare() {
    if (Ready()) return Readiness::kReady;
    if (!pcm || !UseOutput()) return Readiness::kNoOutput;
    for (int side = 0; side < kSides; ++side) {
      // Mono data goes into both tracks as it is, and stereo data is split so that each track gets
      // one channel.
      const bool loaded = pcm->channels == 1 ? tracks[side].Load(*pcm)
                                             : tracks[side].Load(ChannelOf(*pcm, side));
      if (!loaded) {
        // Both tracks are released after a failed load, so a voice never keeps one loaded track
        // without the other.
        Release();
        return Readiness::kRefused;
      }
      Al().alSource3f(tracks[side].source(), AL_POSITION, kSideX[side], 0, 0);
    }
    // This is set before the settings are applied, because EachSource does nothing until Ready,
    // and Ready needs tracks_current.
    tracks_current = true;
    ApplyLooping();
    ApplyGains();
    ApplyFrequency();
    return Readiness::kReady;
  }

  void Release() {
    for (Track& track : tracks) track.Release();
    tracks_current = false;
  }

  void ApplyLooping() {
    EachSource([&](ALuint s) { Al().alSourcei(s, AL_LOOPING, looping ? AL_TRUE : AL_FALSE); });
  }
  void ApplyGains() {
    // Pan takes gain from the opposite side only: volume 0.8 with pan 0.5 gives left 0.8*0.5=0.4
    // and right 0.8.
    const double gains[kSides] = {volume * (pan > 0 ? 1 - pan : 1), volume * (pan < 0 ? 1 + pan : 1)};
    int side = 0;
    // side++ matches gains to sources because EachSource visits tracks in array order, left first.
    EachSource([&](ALuint s) { Al().alSourcef(s, AL_GAIN, static_cast<float>(gains[side++])); });
  }
  void ApplyFrequency() {
    EachSource([&](ALuint s) {
      // The pitch is the wanted rate over the data's rate: 44100 asked of 22050 data gives 2, and
      // frequency 0 gives 1.
      Al().alSourcef(s, AL_PITCH, static_cast<float>(Rate()) / static_cast<float>(pcm->rate));
    });
  }
  void SetOffset(std::int64_t frame) {
    EachSource([&](ALuint s) { Al().alSourcei(s, AL_SAMPLE_OFFSET, static_cast<ALint>(frame)); });
  }

  int Rate() const { return frequency > 0 ? frequency : pcm ? pcm->rate : 0; }
  std::int64_t Frames() const { return pcm ? pcm->Frames() : 0; }
  int BytesPerFrame() const { return pcm ? pcm->SourceBytesPerFrame() : 0; }
  std::int64_t Frame() const {
    if (!UnderWay()) return start_frame;
    ALint offset = 0;
    Al().alGetSourcei(tracks[kLeft].source(), AL_SAMPLE_OFFSET, &offset);
    return offset;
  }

  // Volume and pan carry over to the new sound, while looping, frequency and start position are
  // reset; the tracks are stopped but not released.
  bool Load(std::optional<Pcm> decoded) {
    for (Track& track : tracks) track.Stop();
    pcm = std::move(decoded);
    tracks_current = false;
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

Voice::Readiness Voice::Prepare() { return state_->Prepare(); }

// Playing and the frame are read before Release, because once the tracks are released Ready is
// false and Frame would only return the old start_frame.
Voice::Readiness Voice::Rebuild() {
  State& s = *state_;
  const bool playing = Playing();
  const std::int64_t frame = s.Frame();
  s.Release();
  s.start_frame = frame;
  const Readiness readiness = s.Prepare();
  if (readiness == Readiness::kReady && playing) Play();
  return readiness;
}

void Voice::Play() {
  State& s = *state_;
  if (s.Prepare() != Readiness::kReady) return;
  ALuint ids[kSides];
  s.Sources(ids);
  switch (s.TrackState()) {
    case AL_PLAYING:
      return;
    case AL_PAUSED:
      Al().alSourcePlayv(kSides, ids);
      return;
    // start_frame is cleared once used, so a voice that played to its end and is played again
    // starts from frame 0.
    default:  // not started, or played to the end: start at the position set
      s.SetOffset(s.start_frame);
      s.start_frame = 0;
      Al().alSourcePlayv(kSides, ids);
  }
}

void Voice::Stop() {
  State& s = *state_;
  if (!Playing()) return;
  ALuint ids[kSides];
  s.Sources(ids);
  // Pausing instead of stopping keeps the offset, so Play resumes from the same frame and Position
  // does not jump back.
  Al().alSourcePausev(kSides, ids);
}

bool Voice::Playing() const { return state_->Ready() && state_->TrackState() == AL_PLAYING; }

void Voice::SetLooping(bool looping) {
  state_->looping = looping;
  state_->ApplyLooping();
}
bool Voice::Looping() const { return state_->looping; }

void Voice::SetVolume(double gain) {
  // A NaN gain becomes silence; other values are clamped to 0..1.
  state_->volume = std::isnan(gain) ? 0 : std::clamp(gain, 0.0, 1.0);
  state_->ApplyGains();
}
double Voice::Volume() const { return state_->volume; }

void Voice::SetPan(double pan) {
  state_->pan = std::isnan(pan) ? 0 : std::clamp(pan, -1.0, 1.0);
  state_->ApplyGains();
}
double Voice::Pan() const { return state_->pan; }

void Voice::SetFrequency(int hz) {
  // A negative rate becomes 0, which means the data's own rate.
  state_->frequency = std::max(hz, 0);
  state_->ApplyFrequency();
}
int Voice::Frequency() const { return state_->Rate(); }

// A frame position is turned into bytes of the source layout: for 16-bit stereo (4 bytes per
// frame), frame 100 is 400.
std::int64_t Voice::Position() const { return state_->Frame() * state_->BytesPerFrame(); }

void Voice::SetPosition(std::int64_t bytes) {
  State& s = *state_;
  if (!s.pcm || s.BytesPerFrame() == 0) return;
  // The byte count rounds down to a whole frame and is clamped to the last frame: 401 bytes at 4
  // bytes per frame gives frame 100.
  const std::int64_t frame =
      std::clamp<std::int64_t>(bytes / s.BytesPerFrame(), 0, std::max<std::int64_t>(s.Frames() - 1, 0));
  // A voice that is not under way keeps the frame for its next start from the beginning, which
  // Play applies.
  if (s.UnderWay())
    s.SetOffset(frame);
  else
    s.start_frame = frame;
}

std::int64_t Voice::Size() const { return state_->Frames() * state_->BytesPerFrame(); }
int Voice::SampleRate() const { return state_->pcm ? state_->pcm->rate : 0; }
int Voice::Channels() const { return state_->pcm ? state_->pcm->source_channels : 0; }
int Voice::BitsPerSample() const { return state_->pcm ? state_->pcm->source_bits : 0; }
int Voice::BytesPerFrame() const { return state_->BytesPerFrame(); }

}  // namespace basil::audio
