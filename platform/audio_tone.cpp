// The speaker tone: a square wave generated here and looped by OpenAL.
#include "platform/audio_libs.h"

#include <chrono>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_decode.h"
#include "platform/audio_device.h"

namespace basil::audio {
namespace {

// The speaker's timer cannot be programmed for these.
constexpr int kHighestIgnoredTone = 18;
// A quarter of full scale: the speaker is loud enough as it is.
constexpr std::int16_t kToneLevel = 8192;

struct Tone {
  Track track;
  int hz = 0;  // of the wave loaded in the track
};

Tone& TheTone() {
  static Tone* tone = new Tone;
  return *tone;
}

// One second of a square wave at the output's own rate. With a whole number
// of cycles per second the wave repeats seamlessly when looped.
Pcm SquareWave(int hz, int rate) {
  Pcm pcm;
  pcm.rate = rate;
  pcm.channels = pcm.source_channels = 1;
  pcm.source_bits = 16;
  pcm.samples.resize(static_cast<std::size_t>(rate));
  for (std::int64_t i = 0; i < rate; ++i) {
    const std::int64_t phase = i * hz % rate;  // position in the cycle, in 1/rate cycles
    pcm.samples[static_cast<std::size_t>(i)] = 2 * phase < rate ? kToneLevel : -kToneLevel;
  }
  return pcm;
}

}  // namespace

void StartTone(int hz) {
  if (hz <= kHighestIgnoredTone) return;
  const Output* output = UseOutput();
  if (!output) return;
  Tone& tone = TheTone();
  if (2 * static_cast<std::int64_t>(hz) >= output->rate) {  // beyond what the output carries
    tone.track.Stop();
    return;
  }
  if (!tone.track.Live() || tone.hz != hz) {
    tone.hz = 0;
    if (!tone.track.Load(SquareWave(hz, output->rate))) return;
    tone.hz = hz;
    Al().alSourcei(tone.track.source(), AL_LOOPING, AL_TRUE);
  }
  if (!tone.track.Playing()) tone.track.Play();
}

void StopTone() { TheTone().track.Stop(); }

void PlayTone(int hz, int milliseconds) {
  StartTone(hz);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
  StopTone();
}

}  // namespace basil::audio
