// winmm: sndPlaySoundA on the engine's sound player.
#include <cstring>
#include <string>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/shim_args.h"

namespace basil {
namespace {

using Args = std::span<ShimArg>;

const ShimArg& At(Args a, size_t i) {
  static const ShimArg none{};
  return i < a.size() ? a[i] : none;
}

// The bytes of an in-memory wave image: the RIFF header says how many.
std::string WaveImage(const ShimArg& a) {
  char header[8];
  ShimRead(a, header, sizeof header);
  if (std::memcmp(header, "RIFF", 4) != 0) return {};
  uint32_t size;
  std::memcpy(&size, header + 4, 4);
  if (size > (64u << 20)) return {};  // larger than any sound a program embeds
  std::string bytes(size + 8, '\0');
  ShimRead(a, bytes.data(), bytes.size());
  return bytes;
}

// sndPlaySoundA(sound, flags): a file name, or with SND_MEMORY the address
// of a wave image; no sound stops the playing one. 1 when it plays.
ShimResult PlaySoundShim(Args a) {
  const uint32_t flags = static_cast<uint32_t>(At(a, 1).value);
  if (flags & audio::kSndMemory) {
    const std::string image = WaveImage(At(a, 0));
    if (image.empty()) return Int(0);
    return Int(audio::PlaySound(flags, image) ? 1 : 0);
  }
  const std::string name = ShimText(At(a, 0)).value_or(std::string());
  if (name.empty()) return Int(audio::PlaySound(flags, {}) ? 1 : 0);
  const std::string path = ResolveName(name);
  if (path.empty()) return Int(0);
  return Int(audio::PlaySound(flags | audio::kSndFileName, path) ? 1 : 0);
}

const ShimEntry kWinmm[] = {
    {"winmm", "sndPlaySoundA", PlaySoundShim},
    {"winmm", "sndPlaySound", PlaySoundShim},
};

}  // namespace

std::span<const ShimEntry> WinmmShims() { return kWinmm; }

}  // namespace basil
