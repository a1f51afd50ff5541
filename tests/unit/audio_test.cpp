// Sound output, heard through OpenAL Soft's wave-file writer: each scene
// plays into a wave file, which is then read back and measured.
#include "platform/audio.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

namespace basil::audio {
namespace {

// ---- Sounds made for the tests ----

std::string LittleEndian(std::uint32_t value, int bytes) {
  // Appends the low `bytes` bytes of `value`, least significant first, so 0x12345678 with bytes 2
  // gives 0x78 then 0x56; higher bytes are dropped without notice.
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// A canonical PCM wave image around `data`; `declared` overrides the data
// chunk's stated size.
std::string WaveImage(int rate, int channels, int bits, const std::string& data,
                      std::uint32_t declared = 0) {
  // Bytes per frame: 2 channels of 16 bits give 2 * 16 / 8 = 4, and the byte rate written below is
  // rate * block.
  const int block = channels * bits / 8;
  // The RIFF size of 36 + data covers "WAVE", the 24-byte format chunk with its header and the
  // 8-byte data chunk header. A `declared` of 0 means the real data size, so a stated size of zero
  // cannot be forced.
  return "RIFF" + LittleEndian(36 + data.size(), 4) + "WAVE" + "fmt " + LittleEndian(16, 4) +
         LittleEndian(1, 2) + LittleEndian(channels, 2) + LittleEndian(rate, 4) +
         LittleEndian(rate * block, 4) + LittleEndian(block, 2) + LittleEndian(bits, 2) + "data" +
         LittleEndian(declared ? declared : data.size(), 4) + data;
}

// Holds rate * ms / 1000 samples, for example 22050 * 250 / 1000 = 5512. The size is computed in
// size_t. The wave starts at full amplitude because cos(0) is 1, which later lets a test find its
// first sample as the first loud frame.
std::vector<std::int16_t> Cosine(int hz, int rate, int ms, int amplitude = 12000) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(rate) * ms / 1000);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(
        std::lround(amplitude * std::cos(2 * std::numbers::pi * hz * i / rate)));
  return samples;
}

// Each sample goes through uint16 so that negative values keep their two's-complement bits in the
// two little-endian bytes.
std::string Bytes16(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (std::int16_t s : samples) out += LittleEndian(static_cast<std::uint16_t>(s), 2);
  return out;
}

// A 16-bit mono image of a cosine at the default amplitude.
std::string MonoWave(int hz, int rate, int ms) {
  return WaveImage(rate, 1, 16, Bytes16(Cosine(hz, rate, ms)));
}

// Blocks the calling thread; scenes use it because the output plays in real time.
void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---- Reading and measuring a recording ----

struct Recording {
  // Taken from the recorded file, not from the requested Output.
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved

  // Zero channels gives zero frames instead of dividing by zero.
  long Frames() const { return channels ? static_cast<long>(samples.size()) / channels : 0; }
  // Does no bounds check; callers keep frame inside [0, Frames()).
  float At(long frame, int channel) const { return samples[frame * channels + channel]; }
  // For example 44100 Hz and 10 ms give 441 frames.
  long FramesIn(int ms) const { return static_cast<long>(rate) * ms / 1000; }
};

// Frames [first, last] of a recording.
struct Span {
  // The defaults form an empty span, last being first - 1, whose Ms is 0.
  long first = 0;
  long last = -1;
  // Counts both ends: frames 0..4409 at 44100 Hz make 4410 frames, so 100 ms.
  double Ms(const Recording& r) const { return (last - first + 1) * 1000.0 / r.rate; }
};

// A magnitude at or below this, on the float scale the recording is read at, counts as silence.
constexpr float kSilence = 0.01f;

// The stretches of sound between silences of 10 ms or more.
std::vector<Span> Sounds(const Recording& r) {
  // A frame is loud when any channel exceeds kSilence. A loud frame opens a new span only when it
  // lies more than `gap` frames after the last loud one; otherwise it extends that span. Short
  // quiet stretches inside a sound, such as zero crossings, therefore do not split it. At 44100 Hz
  // the gap is 441 frames, so a loud frame at 1000 after one at 500 starts a new span.
  std::vector<Span> spans;
  const long gap = r.FramesIn(10);
  for (long f = 0; f < r.Frames(); ++f) {
    bool loud = false;
    for (int c = 0; c < r.channels; ++c) loud |= std::fabs(r.At(f, c)) > kSilence;
    if (!loud) continue;
    if (spans.empty() || f - spans.back().last > gap)
      spans.push_back({f, f});
    else
      spans.back().last = f;
  }
  return spans;
}

// Counts sign changes between neighbouring frames, where zero counts as non-negative. A cycle has
// two of them, so the count is halved and divided by the span's seconds: 352 crossings over 400 ms
// give 352 / 2 / 0.4 = 440 Hz.
double Frequency(const Recording& r, int channel, Span span) {
  long crossings = 0;
  for (long f = span.first + 1; f <= span.last; ++f)
    crossings += (r.At(f - 1, channel) < 0) != (r.At(f, channel) < 0);
  return crossings / 2.0 / (span.Ms(r) / 1000);
}

// Starts from 0, so an empty span has peak 0.
float Peak(const Recording& r, int channel, Span span) {
  float peak = 0;
  for (long f = span.first; f <= span.last; ++f) peak = std::max(peak, std::fabs(r.At(f, channel)));
  return peak;
}

// The output follows the wall clock in small mixing steps, so lengths come out
// near, not exactly at, what was asked for.
void ExpectLength(const Recording& r, Span span, double ms) {
  // The allowance is the larger of 80 ms and a fifth of the expected length: ±80 ms for 400 ms,
  // ±150 ms for 750 ms.
  EXPECT_NEAR(span.Ms(r), ms, std::max(80.0, ms / 5)) << "span at frame " << span.first;
}

void ExpectFrequency(const Recording& r, int channel, Span span, double hz) {
  // Allows 3 percent, so 1000 Hz passes from 970 to 1030 Hz.
  EXPECT_NEAR(Frequency(r, channel, span), hz, hz * 0.03) << "span at frame " << span.first;
}

// Inside a recording process: prints a failed check on stderr, which the test
// then shows.
struct Checks {
  // Once any check fails, ok stays false, but later checks still run, so every failure is printed.
  // Any print also breaks the death test's empty-stderr match.
  bool ok = true;
  void operator()(bool passed, const char* what) {
    if (!passed) std::fprintf(stderr, "failed: %s\n", what);
    ok &= passed;
  }
};

// ---- Recording scenes ----

// OpenAL Soft reads its configuration once per process, so every scene plays
// in a fresh process: a threadsafe death test runs the test binary again for
// just this test. The scene's folder reaches that process through the
// environment.
constexpr const char* kFolderVariable = "BASIL_AUDIO_TEST_DIR";
// What a scene's process may print on stderr: nothing at all.
constexpr const char* kNothingPrinted = "^$";

// `channels` is the text written as OpenAL Soft's channels setting and `rate` as its frequency.
struct Output {
  const char* channels;
  int rate;
};

class AudioTest : public testing::Test {
 protected:
  // In the parent the variable is unset, so it creates the folder and exports it. The re-run
  // process inherits the variable, reuses the same folder and does not own it, so only the parent
  // removes it.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const char* inherited = std::getenv(kFolderVariable)) {
      folder_ = inherited;
      return;
    }
    // mkdtemp rewrites the trailing XXXXXX in place, so the name needs a writable array rather
    // than a literal.
    char name[] = "/tmp/basil-audio-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    setenv(kFolderVariable, name, 1);
    owns_folder_ = true;
  }

  void TearDown() override {
    // The re-run process leaves the folder alone, because the parent still has to read out.wav
    // from it.
    if (!owns_folder_) return;
    std::filesystem::remove_all(folder_);
    unsetenv(kFolderVariable);
  }

  std::string InFolder(const std::string& name) const { return folder_ + "/" + name; }

  // Plays `scene` in a fresh process into a wave file and reads it back. The
  // process must succeed (every check in the scene passed) and print nothing.
  void Record(Output output, const std::function<bool()>& scene, Recording& recording) {
    // Both paths sit in the shared folder: the child process writes them and the parent reads the
    // wave back.
    const std::string wav = InFolder("out.wav");
    const std::string conf = InFolder("alsoft.conf");
    ASSERT_EXIT(
        {
          std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = " << output.channels
                              << "\nfrequency = " << output.rate
                              << "\nsample-type = float32\nperiod_size = 256\n"
                                 "output-limiter = false\nstereo-mode = speakers\n"
                                 "[wave]\nfile = "
                              << wav << "\n";
          setenv("ALSOFT_CONF", conf.c_str(), 1);
          const bool ok = scene();
          Wait(150);  // let the mixer write out what it has mixed
          CloseAudio();
          std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), kNothingPrinted);
    // `recording` is an out-parameter because ASSERT macros return from a void function only;
    // callers wrap Record in ASSERT_NO_FATAL_FAILURE so that a failed assert here also ends the
    // test.
    SF_INFO info{};
    // On failure sf_strerror(nullptr) reports libsndfile's last error.
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    recording.rate = info.samplerate;
    recording.channels = info.channels;
    // frames * channels floats, since sf_readf_float reads whole interleaved frames.
    recording.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, recording.samples.data(), info.frames);
    sf_close(file);
  }

  std::string folder_;
  bool owns_folder_ = false;
};

// The four tones are played in turn with 100 ms pauses, which are far above the 10 ms that splits
// sounds. Only the two heard tones should leave spans, and they are matched in play order.
TEST_F(AudioTest, TonesSoundAtTheirFrequencyForTheirDuration) {
  struct Case {
    int hz;
    int ms;
    bool heard;
  };
  const Case cases[] = {
      {440, 400, true},
      {1000, 250, true},
      {18, 150, false},     // at or below 18 Hz the speaker timer is not set
      {30000, 150, false},  // beyond what the output carries
  };
  Recording r;
  ASSERT_NO_FATAL_FAILURE(Record({"mono", 44100}, [&] {
    for (const Case& c : cases) {
      PlayTone(c.hz, c.ms);
      Wait(100);
    }
    return true;
  }, r));
  const auto sounds = Sounds(r);
  ASSERT_EQ(sounds.size(), 2u);
  // `next` advances only on heard cases, so sounds[0] is the 440 Hz tone and sounds[1] the 1000 Hz
  // tone.
  std::size_t next = 0;
  for (const Case& c : cases) {
    if (!c.heard) continue;
    const Span span = sounds[next++];
    ExpectLength(r, span, c.ms);
    ExpectFrequency(r, 0, span, c.hz);
    // The tone's level in the recording is expected at a quarter of full scale, within 0.01.
    EXPECT_NEAR(Peak(r, 0, span), 0.25, 0.01);
  }
}

// 300 + 100 + 300 ms of sound with no pause makes a single 700 ms span.
TEST_F(AudioTest, StartToneSoundsUntilStopToneAndChangesPitchWhileSounding) {
  Recording r;
  ASSERT_NO_FATAL_FAILURE(Record({"mono", 44100}, [] {
    StartTone(500);
    Wait(300);
    StartTone(12);  // ignored: the 500 Hz tone goes on
    Wait(100);
    StartTone(800);
    Wait(300);
    StopTone();
    return true;
  }, r));
  const auto sounds = Sounds(r);
  ASSERT_EQ(sounds.size(), 1u);
  ExpectLength(r, sounds[0], 700);
  // The windows leave out the sound's edges and the pitch change. At 44100 Hz a tenth is 4410
  // frames, so the 500 Hz window runs from first + 2205 to first + 13230 and the 800 Hz window
  // ends 2205 frames before the last frame.
  const long tenth = r.FramesIn(100);
  ExpectFrequency(r, 0, {sounds[0].first + tenth / 2, sounds[0].first + 3 * tenth}, 500);
  ExpectFrequency(r, 0, {sounds[0].last - 2 * tenth, sounds[0].last - tenth / 2}, 800);
}

// Data rate and output rate are both 22050 Hz, so the first sound can be compared sample for
// sample. If the sync call waits and the async sound then follows at once, the two sounds form one
// span.
TEST_F(AudioTest, InMemoryWavePlaysSampleForSampleAndSyncWaitsForItsEnd) {
  const int rate = 22050;
  const auto first = Cosine(1000, rate, 250);
  const std::string first_image = WaveImage(rate, 1, 16, Bytes16(first));
  const std::string second_image = MonoWave(500, rate, 150);
  Recording r;
  ASSERT_NO_FATAL_FAILURE(Record({"mono", rate}, [&] {
    Checks check;
    check(PlaySound(kSndMemory | kSndSync, first_image), "sync memory sound plays");
    // Had the first sound not been waited for, this one would cut it short.
    check(PlaySound(kSndMemory | kSndAsync, second_image), "async memory sound plays");
    // Lets the 150 ms second sound finish before the scene returns.
    Wait(250);
    return check.ok;
  }, r));
  const auto sounds = Sounds(r);
  ASSERT_EQ(sounds.size(), 1u);
  const long start = sounds[0].first;
  // Keeps every At() in the comparison loop inside the recording.
  ASSERT_LE(start + static_cast<long>(first.size()), r.Frames());
  // Each recorded float is scaled by 32768 back to the 16-bit scale, and only differences above 1
  // count.
  long differing = 0;
  for (std::size_t i = 0; i < first.size(); ++i)
    differing += std::fabs(r.At(start + static_cast<long>(i), 0) * 32768 - first[i]) > 1;
  EXPECT_EQ(differing, 0) << "of " << first.size() << " samples";
  // The rest starts right after the first sound. Its leading quiet frames are skipped so that any
  // pause between the sounds does not count toward the second sound's length.
  Span rest{start + static_cast<long>(first.size()), sounds[0].last};
  while (rest.first < rest.last && std::fabs(r.At(rest.first, 0)) <= kSilence) ++rest.first;
  ExpectLength(r, rest, 150);
  ExpectFrequency(r, 0, rest, 500);
}

// The 1000 Hz loop runs for 100 + 350 ms, while the no-stop sound must be refused. The 500 Hz loop
// then runs 300 ms until the empty name stops it, and the purge must add nothing, giving one 750
// ms span.
TEST_F(AudioTest, LoopingSoundRepeatsUntilReplacedOrStopped) {
  const int rate = 22050;
  const std::string high = MonoWave(1000, rate, 100);
  const std::string low = MonoWave(500, rate, 100);
  Recording r;
  ASSERT_NO_FATAL_FAILURE(Record({"mono", rate}, [&] {
    Checks check;
    check(PlaySound(kSndMemory | kSndAsync | kSndLoop, high), "looping sound starts");
    Wait(100);
    check(!PlaySound(kSndMemory | kSndAsync | kSndNoStop, low), "no-stop sound yields");
    Wait(350);
    check(PlaySound(kSndMemory | kSndAsync | kSndLoop, low), "new sound replaces the loop");
    Wait(300);
    check(PlaySound(kSndAsync, ""), "empty name stops the sound");
    Wait(200);
    check(PlaySound(kSndMemory | kSndAsync | kSndPurge, high), "purge plays nothing");
    return check.ok;
  }, r));
  const auto sounds = Sounds(r);
  ASSERT_EQ(sounds.size(), 1u);
  ExpectLength(r, sounds[0], 750);
  const long tenth = r.FramesIn(100);
  // 35 * tenth / 10 is 3.5 tenths, the first 350 ms, all of which is the 1000 Hz loop.
  ExpectFrequency(r, 0, {sounds[0].first, sounds[0].first + 35 * tenth / 10}, 1000);
  ExpectFrequency(r, 0, {sounds[0].last - 2 * tenth, sounds[0].last}, 500);
}

TEST_F(AudioTest, SoundFilesPlayAndUnreadableSoundsFail) {
  const std::string wave = InFolder("beep.wav");
  const std::string stereo_u8 = InFolder("beep8.wav");
  std::ofstream(wave, std::ios::binary) << MonoWave(750, 11025, 200);
  {
    // Every frame holds the same byte on both channels. That byte switches between two values
    // every 11 frames, so a period is 22 frames and the pitch is 11025 / 22, about 501 Hz. 11025 /
    // 5 = 2205 frames make 200 ms.
    std::string frames;  // unsigned 8-bit stereo: a square wave on both channels
    for (int i = 0; i < 11025 / 5; ++i) frames += std::string(2, (i / 11) % 2 ? '\xE0' : '\x20');
    std::ofstream(stereo_u8, std::ios::binary) << WaveImage(11025, 2, 8, frames);
  }
  const std::string valid = MonoWave(750, 11025, 50);
  struct Failure {
    std::uint32_t flags;
    std::string sound;
    const char* what;
  };
  // Every entry must make PlaySound return false and play nothing, so the recording holds only the
  // two valid files.
  const Failure failures[] = {
      {kSndFileName, InFolder("missing.wav"), "missing file"},
      {kSndFileName, folder_, "folder"},
      {kSndMemory, "not a wave at all", "garbage image"},
      {kSndMemory, valid.substr(0, 30), "image cut inside its header"},
      {kSndMemory, WaveImage(0, 1, 16, Bytes16(Cosine(100, 8000, 10))), "rate 0"},
      {kSndFileName | kSndMemory, wave, "file name read as an image"},
  };
  Recording r;
  ASSERT_NO_FATAL_FAILURE(Record({"mono", 44100}, [&] {
    Checks check;
    check(PlaySound(kSndFileName, wave), "16-bit wave file plays");
    Wait(100);
    check(PlaySound(kSndFileName | kSndNoDefault, stereo_u8), "8-bit stereo wave file plays");
    for (const Failure& f : failures) check(!PlaySound(f.flags, f.sound), f.what);
    return check.ok;
  }, r));
  const auto sounds = Sounds(r);
  ASSERT_EQ(sounds.size(), 2u);
  ExpectLength(r, sounds[0], 200);
  ExpectFrequency(r, 0, sounds[0], 750);
  ExpectLength(r, sounds[1], 200);
  ExpectFrequency(r, 0, sounds[1], 11025 / 22.0);
}

// First pass: half volume, full left, twice the data rate, so the 300 ms of data plays in 150 ms
// at 2000 Hz. Second pass: full right at the data's own rate, from two thirds of the data onward.
// Third pass: centred and looping for 450 ms.
TEST_F(AudioTest, VoicePlaysWithItsVolumePanFrequencyPositionAndLooping) {
  const int rate = 22050;
  const auto samples = Cosine(1000, rate, 300);
  const std::string image = WaveImage(rate, 1, 16, Bytes16(samples));
  Recording r;
  ASSERT_NO_FATAL_FAILURE(Record({"stereo", 44100}, [&] {
    Checks check;
    Voice voice;
    check(voice.LoadMemory(image), "voice loads");
    voice.SetVolume(0.5);
    voice.SetPan(-1);
    voice.SetFrequency(2 * rate);
    voice.Play();
    check(voice.Playing(), "voice plays");
    while (voice.Playing()) Wait(5);
    check(voice.Position() == 0, "finished voice is back at the start");
    Wait(100);

    voice.SetVolume(1);
    voice.SetPan(1);
    voice.SetFrequency(0);
    check(voice.Frequency() == rate, "frequency 0 is the data's own");
    // Size is in bytes: 5512 samples are 11024 bytes, and 11024 / 3 * 2 = 7348. That leaves 3676
    // bytes, 1838 frames or about 83 ms, which the 100 ms length check accepts.
    voice.SetPosition(voice.Size() / 3 * 2);
    voice.Play();  // the last third only
    while (voice.Playing()) Wait(5);
    Wait(100);

    voice.SetPan(0);
    voice.SetLooping(true);
    voice.Play();
    Wait(450);  // longer than the sound
    check(voice.Playing(), "looping voice still plays");
    voice.Stop();
    check(!voice.Playing(), "stopped voice is not playing");
    const auto position = voice.Position();
    check(position > 0 && position < voice.Size(), "stopped voice keeps its position");
    return check.ok;
  }, r));
  const auto sounds = Sounds(r);
  ASSERT_EQ(sounds.size(), 3u);
  // The Cosine amplitude on the float scale, about 0.366.
  const float full = 12000 / 32768.0f;

  ExpectLength(r, sounds[0], 150);  // twice as fast
  ExpectFrequency(r, 0, sounds[0], 2000);
  EXPECT_NEAR(Peak(r, 0, sounds[0]), full / 2, 0.01);
  EXPECT_LT(Peak(r, 1, sounds[0]), 0.001);

  ExpectLength(r, sounds[1], 100);
  ExpectFrequency(r, 1, sounds[1], 1000);
  EXPECT_NEAR(Peak(r, 1, sounds[1]), full, 0.01);
  EXPECT_LT(Peak(r, 0, sounds[1]), 0.001);

  ExpectLength(r, sounds[2], 450);
  for (int channel : {0, 1}) {
    ExpectFrequency(r, channel, sounds[2], 1000);
    EXPECT_GT(Peak(r, channel, sounds[2]), full / 4);
  }
}

// ALSOFT_DRIVERS is set in the child before any audio call. Every call must then return without
// printing, failing or doing nothing as checked, and the process must still exit 0.
TEST_F(AudioTest, WithoutASoundDeviceEverythingRunsOnSilently) {
  const std::string image = MonoWave(1000, 8000, 100);
  const std::string file = InFolder("beep.wav");
  std::ofstream(file, std::ios::binary) << image;
  ASSERT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        Checks check;
        check(!AudioAvailable(), "no device");
        check(!PlaySound(kSndMemory | kSndSync, image), "memory sound cannot play");
        check(!PlaySound(kSndFileName | kSndAsync | kSndLoop, file), "file sound cannot play");
        check(PlaySound(kSndSync, ""), "stopping succeeds");
        StartTone(440);
        StopTone();
        PlayTone(440, 50);
        Voice voice;
        check(voice.LoadMemory(image), "voice still loads");
        check(voice.Prepare() == Voice::Readiness::kNoOutput, "voice has no output");
        check(voice.Rebuild() == Voice::Readiness::kNoOutput, "voice rebuilds nothing");
        voice.SetPosition(100);
        voice.Play();
        check(!voice.Playing(), "voice is silent");
        check(voice.Position() == 100, "voice keeps its position");
        CloseAudio();
        std::exit(check.ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), kNothingPrinted);
}

// ---- Decoding, without any output ----

TEST(VoiceData, DescribesTheLoadedData) {
  // `size` is the data's byte count as the voice reports it.
  struct Case {
    const char* what;
    std::string image;
    int rate, channels, bits;
    std::int64_t size;
  };
  // 400 bytes are 200 frames as 16-bit mono, 100 as 8-bit stereo and 50 with 4 channels. The
  // 24-bit case uses 600 bytes so that its 6-byte frames divide evenly.
  const std::string pcm16(400, '\x10');
  const Case cases[] = {
      {"16-bit mono", WaveImage(8000, 1, 16, pcm16), 8000, 1, 16, 400},
      {"8-bit stereo", WaveImage(11025, 2, 8, pcm16), 11025, 2, 8, 400},
      {"24-bit stereo", WaveImage(48000, 2, 24, std::string(600, '\x10')), 48000, 2, 24, 600},
      {"4 channels mixed down", WaveImage(8000, 4, 16, pcm16), 8000, 4, 16, 400},
      {"data shorter than declared", WaveImage(8000, 1, 16, pcm16, 1 << 30), 8000, 1, 16, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Voice voice;
    ASSERT_TRUE(voice.LoadMemory(c.image));
    EXPECT_EQ(voice.SampleRate(), c.rate);
    EXPECT_EQ(voice.Frequency(), c.rate);
    EXPECT_EQ(voice.Channels(), c.channels);
    EXPECT_EQ(voice.BitsPerSample(), c.bits);
    EXPECT_EQ(voice.BytesPerFrame(), c.channels * c.bits / 8);
    // The shortened case expects 400, the bytes actually present, not the 1 << 30 stated in the
    // header.
    EXPECT_EQ(voice.Size(), c.size);
  }
}

TEST(VoiceData, RejectsWhatCannotBeDecodedAndForgetsTheOldSound) {
  const std::string valid = MonoWave(1000, 8000, 50);
  std::string no_channels = valid;
  // In the canonical layout, the 12-byte RIFF header, the 8-byte fmt chunk header and the 2-byte
  // format tag put the channel count's low byte at offset 22; with one channel this makes the
  // count 0.
  no_channels[22] = 0;  // the channel count of the format chunk
  // A 40-byte prefix ends inside the 44-byte header, before any data.
  const std::string images[] = {"", "RIFF", "garbage that is no sound", valid.substr(0, 40),
                                no_channels};
  for (const std::string& image : images) {
    Voice voice;
    // A good sound is loaded first, so each failed load must also drop it.
    ASSERT_TRUE(voice.LoadMemory(valid));
    EXPECT_FALSE(voice.LoadMemory(image)) << testing::PrintToString(image);
    EXPECT_FALSE(voice.Loaded());
    EXPECT_EQ(voice.Size(), 0);
  }
  Voice voice;
  EXPECT_FALSE(voice.LoadFile("/nonexistent/sound.wav"));
  EXPECT_FALSE(voice.LoadFile("/"));
  EXPECT_FALSE(voice.LoadFile(""));
}

TEST(VoiceData, PositionsAreWholeFramesInsideTheData) {
  Voice voice;
  // 2 channels of 16 bits make 4-byte frames, so positions round down to a multiple of 4. They are
  // clamped to [0, 396], the start of the last frame: 11 becomes 8, 400 becomes 396.
  ASSERT_TRUE(voice.LoadMemory(WaveImage(8000, 2, 16, std::string(400, '\x10'))));  // 100 frames
  struct Case {
    std::int64_t set, expected;
  };
  for (const Case c : {Case{0, 0}, Case{8, 8}, Case{11, 8}, Case{-5, 0}, Case{396, 396},
                       Case{400, 396}, Case{INT64_MAX, 396}}) {
    voice.SetPosition(c.set);
    EXPECT_EQ(voice.Position(), c.expected) << "set " << c.set;
  }
  voice.SetLooping(true);
  voice.SetFrequency(16000);
  // Loading new data resets the position, the looping and the frequency to the new data's rate.
  ASSERT_TRUE(voice.LoadMemory(WaveImage(8000, 1, 16, std::string(40, '\x10'))));
  EXPECT_EQ(voice.Position(), 0);
  EXPECT_FALSE(voice.Looping());
  EXPECT_EQ(voice.Frequency(), 8000);
}

}  // namespace
}  // namespace basil::audio
