// Processor I/O ports. User programs on this platform cannot reach real
// ports, so the engine emulates the only ones programs use for sound: the PC
// speaker, that is channel 2 of the programmable interval timer (data port
// 0x42, mode port 0x43) and the speaker gate (port 0x61, bit 0 gates the
// timer, bit 1 connects it to the speaker). While both gate bits are set and
// channel 2 holds a complete count in a periodic mode (2, 3, 6, 7), the
// speaker sounds 1193181 / count hertz (a count of 0 means 65536) through the
// tone generator. Every other port is not available.
#pragma once
#include <cstdint>

namespace basil {

// Where the emulated speaker sends its tone.
struct ToneOutput {
  virtual ~ToneOutput() = default;
  virtual void Start(int hz) = 0;
  virtual void Stop() = 0;
};

inline constexpr int kTimerClockHz = 1193181;

class SpeakerPorts {
 public:
  explicit SpeakerPorts(ToneOutput& output) : output_(output) {}
  static bool Handles(uint16_t port);
  // False when `port` is not one of the emulated ports.
  bool Write(uint16_t port, uint8_t value);
  bool Read(uint16_t port, uint8_t& value);
  // The frequency sounding now, 0 for silence.
  int Sounding() const { return sounding_; }

 private:
  void WriteMode(uint8_t value);
  void WriteCount(uint8_t value);
  void Update();

  ToneOutput& output_;
  uint8_t gate_ = 0;         // last value written to 0x61
  uint8_t access_ = 3;       // 1 low byte, 2 high byte, 3 low then high
  uint8_t mode_ = 3;
  uint16_t count_ = 0;
  bool highNext_ = false;    // the low/high flip-flop, for writes and reads
  bool readHighNext_ = false;
  bool loaded_ = false;      // a complete count was written since the mode
  int sounding_ = 0;
};

// The process's ports, driving the audio layer's speaker tone. Word accesses
// move the low byte through `port` and the high byte through `port + 1`.
// False when a port involved is not available.
bool PortOutByte(uint16_t port, uint8_t value);
bool PortOutWord(uint16_t port, uint16_t value);
bool PortInByte(uint16_t port, uint8_t& value);
bool PortInWord(uint16_t port, uint16_t& value);

}  // namespace basil
