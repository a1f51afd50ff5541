#include "platform/ports.h"

#include "platform/audio.h"

namespace basil {

bool SpeakerPorts::Handles(uint16_t port) { return port == 0x42 || port == 0x43 || port == 0x61; }

bool SpeakerPorts::Write(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x42: WriteCount(value); return true;
    case 0x43: WriteMode(value); return true;
    case 0x61: gate_ = value; Update(); return true;
    default: return false;
  }
}

bool SpeakerPorts::Read(uint16_t port, uint8_t& value) {
  switch (port) {
    case 0x42:  // the count as loaded, through the same flip-flop as writes
      value = readHighNext_ ? static_cast<uint8_t>(count_ >> 8) : static_cast<uint8_t>(count_);
      if (access_ == 3) readHighNext_ = !readHighNext_;
      return true;
    case 0x43: value = 0xFF; return true;  // write-only: nothing drives the bus
    case 0x61: value = gate_; return true;
    default: return false;
  }
}

void SpeakerPorts::WriteMode(uint8_t value) {
  if (value >> 6 != 2) return;  // channels 0 and 1 and read-back: not the speaker
  uint8_t access = (value >> 4) & 3;
  if (access == 0) {  // counter latch: the next reads return the count
    readHighNext_ = false;
    return;
  }
  access_ = access;
  mode_ = (value >> 1) & 7;
  highNext_ = readHighNext_ = false;
  loaded_ = false;  // a new mode waits for its count
  Update();
}

void SpeakerPorts::WriteCount(uint8_t value) {
  bool high = access_ == 2 || (access_ == 3 && highNext_);
  if (high) count_ = static_cast<uint16_t>((count_ & 0x00FF) | (value << 8));
  else count_ = static_cast<uint16_t>((count_ & 0xFF00) | value);
  if (access_ == 3) {
    highNext_ = !highNext_;
    if (highNext_) return;  // the high byte completes the count
  }
  loaded_ = true;
  Update();
}

void SpeakerPorts::Update() {
  bool periodic = (mode_ & 3) == 2 || (mode_ & 3) == 3;
  int hz = 0;
  if (loaded_ && periodic && (gate_ & 3) == 3) {
    int divisor = count_ == 0 ? 65536 : count_;
    hz = (kTimerClockHz + divisor / 2) / divisor;
  }
  if (hz == sounding_) return;
  sounding_ = hz;
  if (hz > 0) output_.Start(hz);
  else output_.Stop();
}

namespace {

constexpr int kSlowestTone = 18;

struct SpeakerTone : ToneOutput {
  // The generator ignores 18 Hz and below and keeps its tone, but a speaker
  // switched to such a slow count stops sounding the old one.
  void Start(int hz) override {
    if (hz <= kSlowestTone) audio::StopTone();
    else audio::StartTone(hz);
  }
  void Stop() override { audio::StopTone(); }
};

SpeakerPorts& Ports() {
  static auto* tone = new SpeakerTone;
  static auto* ports = new SpeakerPorts(*tone);
  return *ports;
}

}  // namespace

bool PortOutByte(uint16_t port, uint8_t value) { return Ports().Write(port, value); }

// A word access needs both of its ports; a failed one changes nothing.
bool PortOutWord(uint16_t port, uint16_t value) {
  auto next = static_cast<uint16_t>(port + 1);
  if (!SpeakerPorts::Handles(port) || !SpeakerPorts::Handles(next)) return false;
  return Ports().Write(port, static_cast<uint8_t>(value)) &&
         Ports().Write(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

bool PortInByte(uint16_t port, uint8_t& value) { return Ports().Read(port, value); }

bool PortInWord(uint16_t port, uint16_t& value) {
  auto next = static_cast<uint16_t>(port + 1);
  if (!SpeakerPorts::Handles(port) || !SpeakerPorts::Handles(next)) return false;
  uint8_t low, high;
  if (!Ports().Read(port, low) || !Ports().Read(static_cast<uint16_t>(port + 1), high)) return false;
  value = static_cast<uint16_t>(low | (high << 8));
  return true;
}

}  // namespace basil
