// winmm: sndPlaySoundA and a small interpreter of MCI command strings, both
// on the engine's sound player.
#include <strings.h>

#include <chrono>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_decode.h"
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

// --- MCI command strings: "open FILE [type T] [alias A]", "play A [wait]",
// "stop A", "pause A", "resume A", "seek A to start|end|N", "status A
// mode|length|position|ready", "set A ..." (accepted), "close A|all". Wave
// files play on the sound player (one sound at a time, as the player
// holds); the MIDI sequencer is not available.
constexpr int32_t kMciUnrecognisedCommand = 261, kMciInvalidDevice = 263, kMciMissingParameter = 273,
                  kMciFileNotFound = 275, kMciDeviceOpen = 265;

using Clock = std::chrono::steady_clock;

struct MciDevice {
  std::string path;
  std::string mode = "stopped";
  int64_t length = -1;       // milliseconds, -1 until asked
  int64_t held = 0;          // the position while not playing, milliseconds
  Clock::time_point started; // when it started playing (from the start)
  bool samples = false;      // "set ... time format samples"
  int32_t rate = 0;          // samples per second, for that format
};

int64_t LengthOf(MciDevice& d) {
  if (d.length < 0) d.length = audio::FileMilliseconds(d.path).value_or(0);
  return d.length;
}

// The position: the player plays every sound from its start, so while
// playing it is the time since then, and a sound that has played to its
// end has stopped.
int64_t PositionOf(MciDevice& d) {
  if (d.mode == "playing") {
    const int64_t elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - d.started).count();
    if (elapsed < LengthOf(d)) return elapsed;
    d.mode = "stopped";
    d.held = LengthOf(d);
  }
  return d.held;
}

// A time in the device's time format.
std::string TimeText(const MciDevice& d, int64_t ms) {
  return std::to_string(d.samples ? ms * d.rate / 1000 : ms);
}

std::map<std::string, MciDevice>& Devices() {
  static std::map<std::string, MciDevice> devices;
  return devices;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Words of a command; a quoted word keeps its spaces.
std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && command[i] == ' ') ++i;
    if (i >= command.size()) break;
    if (command[i] == '"') {
      const size_t end = command.find('"', i + 1);
      words.push_back(command.substr(i + 1, (end == std::string::npos ? command.size() : end) - i - 1));
      i = end == std::string::npos ? command.size() : end + 1;
    } else {
      const size_t end = command.find(' ', i);
      words.push_back(command.substr(i, (end == std::string::npos ? command.size() : end) - i));
      i = end == std::string::npos ? command.size() : end;
    }
  }
  return words;
}

bool Has(const std::vector<std::string>& words, const char* word) {
  for (size_t i = 2; i < words.size(); ++i)
    if (strcasecmp(words[i].c_str(), word) == 0) return true;
  return false;
}

// The word after `word`, or "".
std::string After(const std::vector<std::string>& words, const char* word) {
  for (size_t i = 2; i + 1 < words.size(); ++i)
    if (strcasecmp(words[i].c_str(), word) == 0) return words[i + 1];
  return {};
}

// "set A time format ms|milliseconds|samples"; other settings change nothing.
void Set(MciDevice& d, const std::vector<std::string>& w) {
  const std::string format = LowerAscii(After(w, "format"));
  if (format == "samples") {
    d.samples = true;
    if (d.rate == 0) d.rate = audio::FileSampleRate(d.path).value_or(0);
  } else if (format == "ms" || format == "milliseconds") {
    d.samples = false;
  }
}

int32_t Open(const std::vector<std::string>& w, std::string& answer) {
  const std::string type = LowerAscii(After(w, "type"));
  const std::string name = w[1];
  std::string alias = LowerAscii(After(w, "alias"));
  if (alias.empty()) alias = LowerAscii(name);
  if (type == "sequencer" || LowerAscii(name) == "sequencer" ||
      (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".mid") == 0))
    return kMciInvalidDevice;  // no MIDI synthesiser here
  if (Devices().count(alias)) return kMciDeviceOpen;
  const std::string path = ResolveName(name);
  if (path.empty() || !FileExists(name)) return kMciFileNotFound;
  Devices()[alias].path = path;
  answer = "1";  // the device identifier
  return 0;
}

int32_t Command(const std::string& text, std::string& answer) {
  const std::vector<std::string> w = Words(text);
  if (w.empty()) return kMciUnrecognisedCommand;
  const std::string verb = LowerAscii(w[0]);
  if (w.size() < 2) return kMciMissingParameter;
  if (verb == "open") return Open(w, answer);
  const std::string alias = LowerAscii(w[1]);
  if (verb == "close" && alias == "all") {
    if (!Devices().empty()) audio::PlaySound(audio::kSndPurge, {});
    Devices().clear();
    return 0;
  }
  auto it = Devices().find(alias);
  if (it == Devices().end()) return kMciInvalidDevice;
  MciDevice& d = it->second;
  if (verb == "play" || verb == "resume") {
    const bool wait = Has(w, "wait");
    audio::PlaySound(wait ? audio::kSndSync | audio::kSndFileName : audio::kSndAsync | audio::kSndFileName, d.path);
    d.mode = wait ? "stopped" : "playing";
    d.started = Clock::now();
    d.held = wait ? LengthOf(d) : 0;
    return 0;
  }
  if (verb == "stop" || verb == "pause") {
    d.held = PositionOf(d);
    audio::PlaySound(audio::kSndPurge, {});
    d.mode = verb == "stop" ? "stopped" : "paused";
    return 0;
  }
  if (verb == "close") {
    if (d.mode != "stopped") audio::PlaySound(audio::kSndPurge, {});
    Devices().erase(it);
    return 0;
  }
  if (verb == "set") {
    Set(d, w);
    return 0;
  }
  if (verb == "seek" || verb == "setaudio" || verb == "window") return 0;
  if (verb == "status") {
    const std::string item = w.size() > 2 ? LowerAscii(w[2]) : std::string();
    if (item == "mode") PositionOf(d), answer = d.mode;
    else if (item == "ready") answer = "true";
    else if (item == "length") answer = TimeText(d, LengthOf(d));
    else if (item == "position") answer = TimeText(d, PositionOf(d));
    else if (item == "time") answer = d.samples ? "samples" : "milliseconds";  // "status A time format"
    else return kMciMissingParameter;
    return 0;
  }
  return kMciUnrecognisedCommand;
}

// mciSendStringA(command, answer, answer size, callback window): 0 or an
// MCI error number; the answer text goes into the buffer within its size.
ShimResult SendMciString(Args a) {
  std::string answer;
  const int32_t error = Command(ShimTextOr(At(a, 0)), answer);
  if (!(At(a, 1).kind != 0 && At(a, 1).value == 0)) ShimReturnText(At(a, 1), At(a, 2).value, answer);
  return Int(error);
}

const ShimEntry kWinmm[] = {
    {"winmm", "mciSendStringA", SendMciString},
    {"winmm", "mciSendString", SendMciString},
    {"winmm", "sndPlaySoundA", PlaySoundShim},
    {"winmm", "sndPlaySound", PlaySoundShim},
};

}  // namespace

std::span<const ShimEntry> WinmmShims() { return kWinmm; }

}  // namespace basil
