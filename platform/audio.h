// Sound output: the sound player (one wave sound at a time), the speaker
// tone and voices for the streaming sound objects.
//
// The output device opens on the first call that needs it. Without sound
// hardware every call runs on silently: nothing is heard, nothing is printed,
// nothing throws. PlayTone still waits its duration so a program keeps its
// timing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace basil::audio {

// Sound-player flags, with the values programs pass.
inline constexpr std::uint32_t kSndSync = 0x0000;       // wait until the sound has played
inline constexpr std::uint32_t kSndAsync = 0x0001;      // return at once, the sound plays on
inline constexpr std::uint32_t kSndNoDefault = 0x0002;  // no effect: there is no default sound
inline constexpr std::uint32_t kSndMemory = 0x0004;     // the sound is an in-memory wave image
inline constexpr std::uint32_t kSndLoop = 0x0008;       // with kSndAsync: repeat until stopped
inline constexpr std::uint32_t kSndNoStop = 0x0010;     // fail rather than interrupt a playing sound
inline constexpr std::uint32_t kSndPurge = 0x0040;      // stop the playing sound, play nothing
inline constexpr std::uint32_t kSndFileName = 0x00020000;  // the sound is a file name

// Plays a sound on the player, which holds one sound at a time: a new sound
// replaces the playing one. `sound` is a wave image (kSndMemory) or a file
// name already resolved to a host path (otherwise). An empty `sound`, or
// kSndPurge, stops the playing sound and returns true. Returns false, playing
// nothing, when the sound cannot be read or decoded, when kSndNoStop finds a
// sound playing, or when there is no output device. kSndLoop without kSndAsync
// plays the sound once: waiting for an endless sound would hang the program.
bool PlaySound(std::uint32_t flags, std::string_view sound);

// Starts a continuous square-wave tone of `hz` hertz, replacing any tone that
// sounds. Frequencies of 18 Hz and below are ignored (the tone that sounds
// keeps sounding); frequencies the output cannot carry are silent.
void StartTone(int hz);
// Stops the tone.
void StopTone();
// StartTone(hz), waits `milliseconds` (negative counts as 0), StopTone().
void PlayTone(int hz, int milliseconds);

// Stops every sound and closes the output device (a wave-file output is
// finished then). The next call that needs the device opens it again; voices
// keep their data and play on the new device. Also runs at process exit.
void CloseAudio();

// True when an output device is open or could be opened now.
bool AudioAvailable();

// How the output stands after an attempt to open it: open; no device at all
// (the machine without sound, which runs on silently); or a device that was
// found but refused to make the output that mixes into it.
enum class OutputState { kOpen, kNone, kRefused };
// Opens the output unless it is open. A device that refused is tried again
// at each call; a search that found no device is not repeated until
// CloseAudio. The sound statements never need this: they stay silent
// whatever the reason.
OutputState OpenOutput();

// One sound of a streaming sound object: decoded data with its own playback
// settings. Works without an output device too (it is then silent and never
// playing). Byte positions and sizes count in the frames of the source data
// (BytesPerFrame bytes each), as the file stores them.
//
// A voice sounds through two sources placed hard left and hard right, each
// feeding one output channel only; a stereo sound gives each its own
// channel, a mono sound gives both the same samples. Volume and pan are then
// two plain gains, one per side, so a pan law computed by the caller is
// heard exactly as computed.
class Voice {
 public:
  Voice();
  ~Voice();
  Voice(Voice&&) noexcept;
  Voice& operator=(Voice&&) noexcept;

  // Load a sound file or an in-memory wave image, replacing the loaded sound.
  // Frequency, looping and position return to their defaults; volume and pan
  // stay. False (and nothing loaded) when the data cannot be decoded.
  bool LoadFile(const std::string& path);
  bool LoadMemory(std::string_view wave_image);
  bool Loaded() const;

  // Whether the loaded sound can be heard: the sources and buffers exist on
  // the output (made now if they do not), there is no output device (the
  // voice keeps its state and stays silent), or the output refused them
  // (too many sources, no memory for the data).
  enum class Readiness { kReady, kNoOutput, kRefused };
  Readiness Prepare();
  // Makes the sources and buffers again, keeping position, settings and
  // whether the sound was playing.
  Readiness Rebuild();

  void Play();  // from the current position
  void Stop();  // keeps the position: Play resumes there
  bool Playing() const;

  void SetLooping(bool looping);
  bool Looping() const;
  void SetVolume(double gain);  // linear, 0 (silent) to 1 (full); clamped
  double Volume() const;
  // -1 (left) to 1 (right), clamped: the side panned away from sounds at
  // 1 - |pan| of the volume, the other side at the full volume.
  void SetPan(double pan);
  double Pan() const;
  void SetFrequency(int hz);    // playback sample rate; 0 or less: the data's own
  int Frequency() const;

  std::int64_t Position() const;  // bytes into the data; 0 when finished
  void SetPosition(std::int64_t bytes);
  std::int64_t Size() const;      // bytes of data; 0 when nothing is loaded

  int SampleRate() const;    // of the data
  int Channels() const;      // of the data
  int BitsPerSample() const; // of the data (16 for compressed encodings)
  int BytesPerFrame() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace basil::audio
