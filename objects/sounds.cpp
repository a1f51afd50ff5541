// Sound objects (class 115): one wave file at a time per object, played
// with its own volume, pan, frequency, looping and position.
//
// An object is declared without an owner; `attach` gives it a form and its
// defaults, and only then can `file` load a sound. The loaded file is its
// audio stream: members that act on the stream do nothing (and queries give
// 0 or "") while there is none, whereas the stored settings (volume, pan,
// buffer length, auto-update, sticky focus, the user value) store and read
// back at any time and reach every stream loaded later.
//
// Volume and pan are kept in hundredths of a decibel. The sound is heard
// through the audio layer's two hard-panned sources, so the pan law is
// plain: the side panned away from drops by |pan|, the other side keeps the
// volume. Without a sound device everything runs on silently.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/error.h"
#include "objects/classes.h"
#include "objects/file_stream.h"
#include "objects/forms.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "platform/audio.h"

namespace basil {
namespace {

using enum Opd;
using Readiness = audio::Voice::Readiness;

// Option bits.
constexpr uint8_t kGlobalFocus = 1, kStickyFocus = 2, kExclusive = 4;
// Hundredths of a decibel at and below which a side is silent.
constexpr int32_t kSilentLevel = -10000;

// A loaded (or failed) file: the sound and the settings that live with it.
struct AudioStream {
  std::string fileName;  // as the program named it; "" when the file did not load
  uint8_t looped = 0;    // the looped flag as the program gave it (its low 8 bits)
  audio::Voice voice;
};

struct Sound : Object {
  explicit Sound(int32_t index) : Object(kSound, index) { tag = 0; }
  Object* owner = nullptr;
  std::unique_ptr<AudioStream> stream;
  int32_t bufferLength = 0;  // milliseconds
  int32_t pan = 0;           // hundredths of a decibel, negative to the left
  int32_t volume = 0;        // hundredths of a decibel, 0 full, -10000 silent
  uint8_t autoUpdate = 0;
  uint8_t options = 0;
  int32_t userValue = 0;
};

Object* CreateSound(Runtime&, int32_t index) { return new Sound(index); }

Sound& S(MemberCall& c) { return static_cast<Sound&>(c.self); }

// Products the program's numbers may take beyond 32 bits wrap, as 32-bit
// arithmetic does.
int32_t WrappingMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// A level in hundredths of a decibel as a linear gain.
double Gain(double level) { return level <= kSilentLevel ? 0 : std::pow(10.0, level / 2000.0); }

// The stored volume and pan as the voice's gain and balance: the balance is
// how far the side panned away from drops, 0 (not at all) to 1 (silent).
void ApplyLevels(Sound& s) {
  if (!s.stream) return;
  s.stream->voice.SetVolume(Gain(s.volume));
  const double away = 1 - Gain(-std::abs(static_cast<double>(s.pan)));
  s.stream->voice.SetPan(s.pan < 0 ? -away : away);
}

// The stream when one was made, else nullptr: members on the stream do
// nothing before a file was loaded.
AudioStream* Stream(MemberCall& c) { return S(c).stream.get(); }

// The stream holding sound data; playing or positioning a stream whose file
// did not load is an error.
AudioStream* StreamWithData(MemberCall& c) {
  AudioStream* stream = Stream(c);
  if (stream && !stream->voice.Loaded()) Fail("WaveStream not set");
  return stream;
}

// When the output refuses the sound, the stream is left without data.
void Ready(AudioStream& stream, Readiness readiness) {
  if (readiness != Readiness::kRefused) return;
  stream.voice = audio::Voice();
  stream.fileName.clear();
  Fail("Sound Buffer cannot be made");
}

// Objects are made without owners: a form given by `attach` is the only
// owner a sound object can have.
bool HasForm(const Sound& s) { return dynamic_cast<const Form*>(s.owner) != nullptr; }

// file NAME: drops the stream, then loads the file into a new one. A file
// that cannot be read leaves the stream without data.
void LoadFile(MemberCall& c) {
  Sound& s = S(c);
  const std::string name(std::string_view(c.Text(0)));
  s.stream.reset();
  if (!HasForm(s)) Fail("Form not found");
  // Every load first makes, for the form, the output the sounds mix into:
  // a sound device that will not make it is an error; a machine without
  // any sound device plays silently.
  if (audio::OpenOutput() == audio::OutputState::kRefused) Fail("Primary Buffer cannot be made");
  s.stream = std::make_unique<AudioStream>();
  audio::Voice& voice = s.stream->voice;
  std::string error;
  const auto file = FileStream::Open(name, 0, &error);
  if (!file) Fail("%s", error.c_str());
  if (!voice.LoadMemory(ReadRest(*file)))
    Fail("Invalid sound file \"%.*s\"", static_cast<int>(name.size()), name.data());
  ApplyLevels(s);
  Ready(*s.stream, voice.Prepare());
  s.stream->fileName = name;
}
void GetFileName(MemberCall& c) { c.Push(Str(Stream(c) ? Stream(c)->fileName : std::string())); }

// attach OBJECT: the object starts again, owned by OBJECT, with the
// settings a new sound object has. Its stream, if any, stops and goes.
void Attach(MemberCall& c) {
  Object& owner = c.Obj(0);
  Sound& s = S(c);
  s.stream.reset();
  s.owner = &owner;
  s.tag = s.index;
  s.bufferLength = 1000;
  s.autoUpdate = 1;
  s.pan = 0;
  s.volume = 0;
  s.userValue = 0;
  s.options = kGlobalFocus | kExclusive;
}

void Play(MemberCall& c) {
  if (AudioStream* stream = StreamWithData(c)) {
    Ready(*stream, stream->voice.Prepare());
    stream->voice.Play();
  }
}
void StopSound(MemberCall& c) {
  if (AudioStream* stream = Stream(c)) stream->voice.Stop();
}
void Rebuild(MemberCall& c) {
  AudioStream* stream = Stream(c);
  if (stream && stream->voice.Loaded()) Ready(*stream, stream->voice.Rebuild());
}
// The whole file is in the output's buffers: there is nothing to refill.
void Update(MemberCall&) {}

void SetFrequency(MemberCall& c) {
  if (AudioStream* stream = Stream(c)) stream->voice.SetFrequency(c.Int(0));
}
void GetFrequency(MemberCall& c) { c.Push(Stream(c) ? Stream(c)->voice.Frequency() : 0); }
void SetLooped(MemberCall& c) {
  if (AudioStream* stream = Stream(c)) {
    stream->looped = static_cast<uint8_t>(c.Int(0));
    stream->voice.SetLooping(stream->looped != 0);
  }
}
void GetLooped(MemberCall& c) { c.Push(Stream(c) ? Stream(c)->looped : 0); }
void GetPlaying(MemberCall& c) { c.Push(Stream(c) && Stream(c)->voice.Playing() ? 1 : 0); }
void SetPosition(MemberCall& c) {
  if (AudioStream* stream = StreamWithData(c)) stream->voice.SetPosition(c.Int(0));
}
void GetPosition(MemberCall& c) {
  c.Push(Stream(c) ? static_cast<double>(Stream(c)->voice.Position()) : 0);
}
void GetSize(MemberCall& c) { c.Push(Stream(c) ? static_cast<double>(Stream(c)->voice.Size()) : 0); }

void SetPan(MemberCall& c) {
  S(c).pan = WrappingMul(c.Int(0), 100);
  ApplyLevels(S(c));
}
void GetPan(MemberCall& c) { c.Push(S(c).pan * 0.01); }
void SetVolume(MemberCall& c) {
  S(c).volume = WrappingMul(static_cast<int32_t>(static_cast<uint32_t>(c.Int(0)) - 100u), 100);
  ApplyLevels(S(c));
}
void GetVolume(MemberCall& c) { c.Push((S(c).volume + 10000.0) * 0.01); }

void SetStickyFocus(MemberCall& c) {
  if (c.Num(0) != 0)
    S(c).options |= kStickyFocus;
  else
    S(c).options &= ~kStickyFocus;
}
void GetStickyFocus(MemberCall& c) { c.Push(S(c).options & kStickyFocus ? -1 : 0); }
// Auto-update and the buffer length only matter to a streamer that refills
// a short buffer; the whole file is buffered here, so they are kept only.
void SetAutoUpdate(MemberCall& c) { S(c).autoUpdate = static_cast<uint8_t>(c.Int(0)); }
void GetAutoUpdate(MemberCall& c) { c.Push(S(c).autoUpdate); }
void SetBufferLength(MemberCall& c) { S(c).bufferLength = c.Int(0); }
void GetBufferLength(MemberCall& c) { c.Push(S(c).bufferLength); }
void SetUserValue(MemberCall& c) { S(c).userValue = c.Int(0); }
void GetUserValue(MemberCall& c) { c.Push(S(c).userValue); }

constexpr Member kRows[] = {
    Both(0, "file", LoadFile, Ops({kText}), GetFileName),
    Stmt(1, "play", Play),
    Stmt(2, "attach", Attach, Ops({kObject})),
    Stmt(3, "stop", StopSound),
    Stmt(4, "rebuild", Rebuild),
    Prop(5, "frequency", kNum, SetFrequency, GetFrequency),
    Prop(6, "looped", kEnum, SetLooped, GetLooped),
    Prop(7, "pan", kNum, SetPan, GetPan),
    Query(8, "playing", GetPlaying),
    Prop(9, "position", kNum, SetPosition, GetPosition),
    Query(10, "size", GetSize),
    Prop(11, "volume", kNum, SetVolume, GetVolume),
    Prop(12, "stickyfocus", kReal, SetStickyFocus, GetStickyFocus),
    Prop(13, "autoupdate", kEnum, SetAutoUpdate, GetAutoUpdate),
    Prop(14, "bufferlength", kNum, SetBufferLength, GetBufferLength),
    Stmt(15, "update", Update),
    Prop(16, "uservalue", kNum, SetUserValue, GetUserValue),
};
const MemberTable kSoundMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kSoundBinding{kSound, CreateSound, &kSoundMembers};

}  // namespace basil
