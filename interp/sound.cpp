// Sound statements: wave files and embedded wave resources on the sound
// player, the speaker tone, and the I/O port statements (the speaker's ports
// are emulated, platform/ports.h). Without a sound device everything runs on
// silently.
#include "engine/convert.h"
#include "engine/reader.h"
#include "engine/resource.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/ports.h"

namespace basil {
namespace {

uint32_t EvaluateFlags(Runtime& rt) { return static_cast<uint32_t>(TruncInt32(EvaluateNumber(rt))); }

// 37: file name, flags. An empty name hands the player no sound, which
// stops the one playing.
bool PlaySoundFile(Runtime& rt) {
  Str name = EvaluateString(rt);
  uint32_t flags = EvaluateFlags(rt);
  if (rt.sandboxed) return true;
  if (name.empty()) {
    audio::PlaySound(flags, {});
    return true;
  }
  std::string path = ResolveName(name);
  if (!path.empty()) audio::PlaySound(flags | audio::kSndFileName, path);
  return true;
}

// 71: 16-bit resource number, flags. The resource's bytes go through the
// scratch stream and play from memory; only the low 16 bits of the flags
// count.
bool PlayResourceSound(Runtime& rt) {
  int32_t number = ReadI16(rt);
  std::string_view bytes = ResourceNumbered(rt, number);
  rt.scratch.Truncate(0);
  rt.scratch.Append(bytes.data(), static_cast<int64_t>(bytes.size()));
  uint32_t flags = (EvaluateFlags(rt) | audio::kSndMemory) & 0xFFFF;
  if (rt.sandboxed) return true;
  std::string_view wave(reinterpret_cast<const char*>(rt.scratch.data()), static_cast<size_t>(rt.scratch.size()));
  audio::PlaySound(flags, wave);
  return true;
}

// 69: frequency, duration in eighteenths of a second.
bool PlayTone(Runtime& rt) {
  int32_t hz = TruncInt32(EvaluateNumber(rt));
  double duration = EvaluateNumber(rt);
  if (rt.sandboxed) return true;
  audio::PlayTone(hz, TruncInt32(duration * (1.0 / 18) * 1000));
  return true;
}

[[noreturn]] void NoPort(uint16_t port) { Fail("Port I/O is not available (port 0x%04X)", port); }

// 51: port, 16-bit value; 65: port, byte value.
bool PortOutWordStatement(Runtime& rt) {
  auto port = static_cast<uint16_t>(TruncInt32(EvaluateNumber(rt)));
  auto value = static_cast<uint16_t>(TruncInt32(EvaluateNumber(rt)));
  if (!PortOutWord(port, value)) NoPort(port);
  return true;
}

bool PortOutByteStatement(Runtime& rt) {
  auto port = static_cast<uint16_t>(TruncInt32(EvaluateNumber(rt)));
  auto value = static_cast<uint8_t>(TruncInt32(EvaluateNumber(rt)));
  if (!PortOutByte(port, value)) NoPort(port);
  return true;
}

}  // namespace

void RegisterSoundStatements() {
  gKeywords[37] = PlaySoundFile;
  gKeywords[51] = PortOutWordStatement;
  gKeywords[65] = PortOutByteStatement;
  gKeywords[69] = PlayTone;
  gKeywords[71] = PlayResourceSound;
}

}  // namespace basil
