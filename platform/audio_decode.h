// Decoding sound files and in-memory wave images into 16-bit samples.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basil::audio {

// Decoded sound: interleaved 16-bit samples in one or two channels (data with
// more channels is mixed down to one), plus the layout of the source data so
// that positions can be given in its bytes.
struct Pcm {
  int rate = 0;
  int channels = 0;  // of `samples`: 1 or 2
  std::vector<std::int16_t> samples;
  int source_channels = 0;
  int source_bits = 0;  // bits per sample of the source; 16 for compressed encodings

  std::int64_t Frames() const {
    return channels ? static_cast<std::int64_t>(samples.size()) / channels : 0;
  }
  int SourceBytesPerFrame() const { return source_channels * (source_bits / 8); }
};

// Whatever libsndfile reads (WAV in all its PCM and compressed forms, AIFF,
// FLAC, Ogg, ...). Empty when the data cannot be opened or decoded.
std::optional<Pcm> DecodeFile(const std::string& path);
std::optional<Pcm> DecodeMemory(std::string_view image);

// How long a sound file plays, in milliseconds, read from its header
// without decoding; empty when it cannot be opened.
std::optional<std::int64_t> FileMilliseconds(const std::string& path);
// Its samples per second, the same way.
std::optional<int> FileSampleRate(const std::string& path);

}  // namespace basil::audio
