// The emulated speaker ports: what a program writes to timer channel 2 and
// the speaker gate turns into tone starts and stops.
#include "platform/ports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace basil {
namespace {

// Records every Start and Stop call in order as one string, so a whole sequence of port writes is
// checked with a single comparison.
struct RecordedTone : ToneOutput {
  std::string log;
  void Start(int hz) override { log += "start " + std::to_string(hz) + ";"; }
  void Stop() override { log += "stop;"; }
};

struct Write { uint16_t port; uint8_t value; };

// Control words to 0x43 with bits 7-6 set to 10 address channel 2: 0xB6 takes the count's low then
// high byte in mode 3, 0x96 the low byte only, 0xA6 the high byte only, 0xB0 selects mode 0 and
// 0xB4 mode 2, while 0x36 addresses channel 0 and leaves channel 2 alone. The tone is the timer
// clock divided by the count, rounded: 0x0254 = 596 gives 1193181 / 596 = 2001.98, so 2002.
TEST(SpeakerPorts, WritesBecomeTones) {
  struct Case {
    const char* what;
    std::vector<Write> writes;
    const char* log;
  };
  // 1193181 / 1193 = 1000.15 Hz; 0x04A9 = 1193.
  const std::vector<Case> cases = {
      {"mode, low and high byte, gate on", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}}, "start 1000;"},
      {"gate on first, then the count", {{0x61, 3}, {0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}}, "start 1000;"},
      {"gate off stops", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}, {0x61, 0}}, "start 1000;stop;"},
      {"one gate bit is not enough", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 1}, {0x61, 2}}, ""},
      {"half a count does not sound", {{0x61, 3}, {0x43, 0xB6}, {0x42, 0xA9}}, ""},
      {"a new count changes the tone",
       {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}, {0x42, 0x54}, {0x42, 0x02}}, "start 1000;start 2002;"},
      {"a new mode silences until its count",
       {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}, {0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}},
       "start 1000;stop;start 1000;"},
      {"low byte only access", {{0x61, 3}, {0x43, 0x96}, {0x42, 200}}, "start 5966;"},
      {"high byte only access", {{0x61, 3}, {0x43, 0xA6}, {0x42, 0x10}}, "start 291;"},
      {"count 0 is 65536", {{0x61, 3}, {0x43, 0xB6}, {0x42, 0}, {0x42, 0}}, "start 18;"},
      {"one-shot mode 0 is silent", {{0x61, 3}, {0x43, 0xB0}, {0x42, 0xA9}, {0x42, 0x04}}, ""},
      {"rate generator mode 2 sounds", {{0x61, 3}, {0x43, 0xB4}, {0x42, 0xA9}, {0x42, 0x04}}, "start 1000;"},
      {"other channels are not the speaker", {{0x61, 3}, {0x43, 0x36}, {0x42, 0xA9}, {0x42, 0x04}}, "start 1000;"},
      {"other gate bits do not matter", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 0x4F}, {0x61, 0x4C}},
       "start 1000;stop;"},
  };
  // Each case gets a fresh recorder and port set, so no mode, count or gate state carries over.
  // The gate sounds only with both bits 0 and 1 of port 0x61 set, which 0x4F has and 0x4C lacks.
  for (const Case& c : cases) {
    RecordedTone tone;
    SpeakerPorts ports(tone);
    for (const Write& w : c.writes) ASSERT_TRUE(ports.Write(w.port, w.value)) << c.what;
    EXPECT_EQ(tone.log, c.log) << c.what;
  }
}

TEST(SpeakerPorts, ReadsAndUnavailablePorts) {
  RecordedTone tone;
  SpeakerPorts ports(tone);
  uint8_t value = 0;
  EXPECT_TRUE(ports.Read(0x61, value));
  EXPECT_EQ(value, 0);
  ports.Write(0x61, 0x4C);
  ports.Read(0x61, value);
  EXPECT_EQ(value, 0x4C);  // the gate reads back what was written
  ports.Write(0x43, 0xB6);
  ports.Write(0x42, 0x34);
  ports.Write(0x42, 0x12);
  // Reading port 0x42 gives back the written count 0x1234, low byte first, then high byte.
  ports.Read(0x42, value);
  EXPECT_EQ(value, 0x34);
  ports.Read(0x42, value);
  EXPECT_EQ(value, 0x12);
  // Other ports, including the timer channels at 0x40 and 0x41, are refused for reads and writes
  // alike.
  for (uint16_t port : {0x40, 0x41, 0x60, 0x62, 0x378, 0x3F8}) {
    EXPECT_FALSE(ports.Write(port, 1)) << port;
    EXPECT_FALSE(ports.Read(port, value)) << port;
  }
  EXPECT_EQ(tone.log, "");
}

// A word access covers the port and the next one up, so it fails when either byte port is not
// emulated: 0x60 is refused even though 0x61 is served.
TEST(SpeakerPorts, WordAccessNeedsBothPorts) {
  uint16_t value;
  EXPECT_FALSE(PortOutWord(0x43, 0x0000));  // 0x44 is no port of ours
  EXPECT_FALSE(PortInWord(0x60, value));
  EXPECT_FALSE(PortOutByte(0x80, 1));
}

}  // namespace
}  // namespace basil
