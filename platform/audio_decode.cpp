/*
 * Turns sound files and in-memory wave images into interleaved 16-bit samples through libsndfile,
 * which SndFile() loads on first use. DecodeFile opens a path and DecodeMemory opens a byte range
 * through MemoryReader's virtual I/O; both pass the handle to Decode, which owns it, reads it in
 * chunks, keeps mono and stereo as they are and averages more channels into one. FileMilliseconds
 * and FileSampleRate only open the file, read its header and close it. Each returns empty when
 * libsndfile is absent or the data cannot be opened or decoded.
 */
#include "platform/audio_decode.h"

#include "platform/audio_libs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace basil::audio {
namespace {

// OpenAL takes a buffer's size as an int.
constexpr std::size_t kMaxSamples = INT_MAX / sizeof(std::int16_t);
// Frames read per libsndfile call; the chunk buffer holds this many frames of every source
// channel, e.g. 4096 frames of 6 channels is 24576 shorts.
constexpr sf_count_t kChunkFrames = 4096;

struct SubtypeBits {
  int subtype;
  int bits;
};
constexpr SubtypeBits kSubtypeBits[] = {
    {SF_FORMAT_PCM_S8, 8},  {SF_FORMAT_PCM_U8, 8},  {SF_FORMAT_PCM_16, 16},
    {SF_FORMAT_PCM_24, 24}, {SF_FORMAT_PCM_32, 32}, {SF_FORMAT_FLOAT, 32},
    {SF_FORMAT_DOUBLE, 64},
};

// For example, PCM_24 gives 24, so a 24-bit stereo file counts 2 * 3 = 6 bytes per frame in
// Pcm::SourceBytesPerFrame.
int SourceBits(int format) {
  const int subtype = format & SF_FORMAT_SUBMASK;
  for (const auto& entry : kSubtypeBits)
    if (entry.subtype == subtype) return entry.bits;
  return 16;  // compressed: counted as the 16-bit samples it decodes to
}

// Lets the unique_ptr close the file on every return from Decode, the failing ones included.
struct CloseSndFile {
  void operator()(SNDFILE* file) const { SndFile()->sf_close(file); }
};

std::optional<Pcm> Decode(SNDFILE* opened, const SF_INFO& info) {
  // Ownership is taken before any check, so the handle is closed on every path; a null handle from
  // a failed open gives empty.
  std::unique_ptr<SNDFILE, CloseSndFile> file(opened);
  if (!file || info.channels < 1 || info.samplerate < 1) return std::nullopt;
  Pcm pcm;
  pcm.rate = info.samplerate;
  pcm.source_channels = info.channels;
  pcm.channels = info.channels == 2 ? 2 : 1;
  pcm.source_bits = SourceBits(info.format);
  // The header's frame count is only a hint: a damaged file may claim anything.
  pcm.samples.reserve(static_cast<std::size_t>(
      std::clamp<sf_count_t>(info.frames, 0, sf_count_t{1} << 22) * pcm.channels));

  std::vector<short> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
  for (sf_count_t got; (got = SndFile()->sf_readf_short(file.get(), chunk.data(), kChunkFrames)) > 0;) {
    const auto frames = static_cast<std::size_t>(got);
    // Checked before appending: a sound longer than OpenAL can take fails as a whole rather than
    // being cut short.
    if (pcm.samples.size() + frames * pcm.channels > kMaxSamples) return std::nullopt;
    if (info.channels <= 2) {
      pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
      continue;
    }
    for (std::size_t f = 0; f < frames; ++f) {  // many channels: mix down to one
      long sum = 0;
      // The average of int16 values stays within int16, so the cast does not wrap; e.g. 100, 200,
      // 300 and 400 give 1000 / 4 = 250.
      for (int c = 0; c < info.channels; ++c) sum += chunk[f * info.channels + c];
      pcm.samples.push_back(static_cast<std::int16_t>(sum / info.channels));
    }
  }
  return pcm;
}

// libsndfile's virtual I/O over a byte range; reads past the end yield nothing.
struct MemoryReader {
  std::string_view data;
  sf_count_t position = 0;

  static MemoryReader& Of(void* user) { return *static_cast<MemoryReader*>(user); }
  static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).data.size()); }
  static sf_count_t Tell(void* user) { return Of(user).position; }
  // Decoding opens read-only, so a write reports nothing written.
  static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

  static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    MemoryReader& reader = Of(user);
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? reader.position
                                                 : Length(user);
    sf_count_t target;
    // An overflowing sum or a target before the start fails with -1 and keeps the position; a
    // target past the end is accepted and Read then yields nothing.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
    reader.position = target;
    return target;
  }

  static sf_count_t Read(void* into, sf_count_t count, void* user) {
    MemoryReader& reader = Of(user);
    const auto size = static_cast<sf_count_t>(reader.data.size());
    if (count <= 0 || reader.position >= size) return 0;
    // Only what is left is copied: with 100 bytes, position 90 and count 50, 10 bytes are read.
    const sf_count_t n = std::min(count, size - reader.position);
    std::memcpy(into, reader.data.data() + reader.position, static_cast<std::size_t>(n));
    reader.position += n;
    return n;
  }
};

}  // namespace

std::optional<Pcm> DecodeFile(const std::string& path) {
  // c_str() would end the path at an embedded NUL and open another file, so such a path is
  // refused.
  if (!SndFile() || path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  SF_INFO info{};
  return Decode(SndFile()->sf_open(path.c_str(), SFM_READ, &info), info);
}

std::optional<std::int64_t> FileMilliseconds(const std::string& path) {
  if (!SndFile() || path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  SF_INFO info{};
  SNDFILE* file = SndFile()->sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return std::nullopt;
  SndFile()->sf_close(file);
  if (info.samplerate <= 0 || info.frames < 0) return std::nullopt;
  // Frames beyond any real file would overflow the product: cap them.
  const std::int64_t frames = std::min<std::int64_t>(info.frames, std::int64_t{1} << 40);
  // For example, 88200 frames at 44100 Hz give 2000 ms; the cap keeps frames * 1000 inside int64.
  return frames * 1000 / info.samplerate;
}

std::optional<int> FileSampleRate(const std::string& path) {
  if (!SndFile() || path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  SF_INFO info{};
  SNDFILE* file = SndFile()->sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return std::nullopt;
  SndFile()->sf_close(file);
  if (info.samplerate <= 0) return std::nullopt;
  return info.samplerate;
}

std::optional<Pcm> DecodeMemory(std::string_view image) {
  if (!SndFile() || image.empty()) return std::nullopt;
  SF_VIRTUAL_IO io{MemoryReader::Length, MemoryReader::Seek, MemoryReader::Read,
                   MemoryReader::Write, MemoryReader::Tell};
  // The reader must outlive the libsndfile handle; Decode closes that handle before returning,
  // while the reader is still in scope.
  MemoryReader reader{image};
  SF_INFO info{};
  return Decode(SndFile()->sf_open_virtual(&io, SFM_READ, &info, &reader), info);
}

}  // namespace basil::audio
