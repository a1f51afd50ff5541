// The OpenAL output device shared by the player, the tone and the voices.
// Internal to platform/.
#pragma once
#include "platform/audio_libs.h"

#include "platform/audio_decode.h"

namespace basil::audio {

struct Output {
  int rate = 0;  // mixing rate of the device, in hertz
};

// The open output, opening it on first use; nullptr when there is no sound
// device. After a failed attempt the device is not searched again until
// CloseAudio.
const Output* UseOutput();

// One OpenAL source playing a buffer of its own. Closing the output releases
// every track; a released track loads again on the next output.
class Track {
 public:
  Track() = default;
  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;
  ~Track();

  // Has a source on the open output.
  bool Live() const { return source_ != 0; }
  // Stops the track and gives it `pcm` (opening the output if needed). False
  // when there is no output or OpenAL refuses.
  bool Load(const Pcm& pcm);
  ALuint source() const { return source_; }

  ALint State() const;  // AL_INITIAL, AL_PLAYING, AL_PAUSED or AL_STOPPED
  bool Playing() const { return State() == AL_PLAYING; }
  void Play();
  void Pause();
  void Stop();
  // Blocks until the track has stopped playing.
  void WaitUntilDone() const;
  // Deletes the source and the buffer.
  void Release();

 private:
  ALuint source_ = 0;
  ALuint buffer_ = 0;
};

}  // namespace basil::audio
