// The OpenAL output device shared by the player, the tone and the voices.
// Internal to platform/.
#pragma once
#include <AL/al.h>

#include "platform/audio_decode.h"

namespace basil::audio {

struct Output {
  int rate = 0;             // mixing rate of the device, in hertz
  unsigned generation = 0;  // counts device openings; handles of older ones are gone
};

// The open output, opening it on first use; nullptr when there is no sound
// device. After a failed attempt the device is not searched again until
// CloseAudio.
const Output* UseOutput();
// The open output without trying to open one.
const Output* OpenOutput();

// One OpenAL source playing a buffer of its own. A track made on an output
// that has since been closed forgets its handles: closing freed them.
class Track {
 public:
  Track() = default;
  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;
  ~Track();

  // Has a source on the open output.
  bool Live() const;
  // Stops the track and gives it `pcm` (opening the output if needed). False
  // when there is no output or OpenAL refuses.
  bool Load(const Pcm& pcm);
  ALuint source() const { return Live() ? source_ : 0; }

  ALint State() const;  // AL_INITIAL, AL_PLAYING, AL_PAUSED or AL_STOPPED
  bool Playing() const { return State() == AL_PLAYING; }
  void Play();
  void Pause();
  void Stop();
  // Blocks until the track has stopped playing.
  void WaitUntilDone() const;

 private:
  void Release();

  ALuint source_ = 0;
  ALuint buffer_ = 0;
  unsigned generation_ = 0;
};

}  // namespace basil::audio
