// The sound player: one wave sound at a time, from a file or from memory.
#include "platform/audio_libs.h"

#include "platform/audio.h"
#include "platform/audio_decode.h"
#include "platform/audio_device.h"

namespace basil::audio {
namespace {

// Never destroyed, like the device it plays on.
Track& ThePlayer() {
  static Track* player = new Track;
  return *player;
}

}  // namespace

bool PlaySound(std::uint32_t flags, std::string_view sound) {
  Track& player = ThePlayer();
  if (sound.empty() || (flags & kSndPurge)) {
    player.Stop();
    return true;
  }
  if ((flags & kSndNoStop) && player.Playing()) return false;
  player.Stop();  // a new sound ends the old one even when it cannot play itself
  if (!UseOutput()) return false;

  const auto pcm = (flags & kSndMemory) ? DecodeMemory(sound) : DecodeFile(std::string(sound));
  if (!pcm || !player.Load(*pcm)) return false;
  const bool async = flags & kSndAsync;
  Al().alSourcei(player.source(), AL_LOOPING, async && (flags & kSndLoop) ? AL_TRUE : AL_FALSE);
  player.Play();
  if (!async) player.WaitUntilDone();
  return true;
}

}  // namespace basil::audio
