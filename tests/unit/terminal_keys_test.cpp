// Terminal key sequences -> Windows-style key events, and the two console
// inputs (terminal, byte stream) on real file descriptors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>

#include "platform/key_decoder.h"
#include "platform/terminal_input.h"

namespace basil {
namespace {

// A key-down event; state defaults to no modifier keys.
InputEvent Key(uint8_t ch, uint16_t scan, uint16_t state = 0) {
  return InputEvent{InputEvent::kKey, KeyEvent{true, ch, scan, state}};
}
const InputEvent kOtherEvent{InputEvent::kOther, {}};

// Renders events as text so whole sequences compare at once and show in a failure message; other
// events carry no fields.
std::string Show(const std::deque<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    s += e.kind == InputEvent::kOther ? "{other}"
                                      : "{" + std::to_string(e.key.ch) + "," + std::to_string(e.key.scan) +
                                            "," + std::to_string(e.key.state) + "}";
  }
  return s;
}

TEST(KeyDecoder, SequencesBecomeKeyEvents) {
  constexpr uint16_t E = kEnhancedKey, S = kShiftDown, C = kLeftCtrl, A = kLeftAlt;
  struct Case {
    const char* name;
    std::string_view bytes;
    std::deque<InputEvent> expected;
  };
  // Letters and symbols take the scan code of their key, with Shift for capitals and shifted
  // symbols ('!' shares 2 with '1'); UTF-8 input becomes its code page byte with scan 0, or '?'
  // when it has none; focus and mouse reports each become one other event.
  const Case cases[] = {
      {"up arrow (CSI)", "\x1b[A", {Key(0, 72, E)}},
      {"up arrow (SS3)", "\x1bOA", {Key(0, 72, E)}},
      {"arrows", "\x1b[B\x1b[D\x1b[C", {Key(0, 80, E), Key(0, 75, E), Key(0, 77, E)}},
      {"F1 (SS3)", "\x1bOP", {Key(0, 59)}},
      {"F1 (CSI)", "\x1b[11~", {Key(0, 59)}},
      {"F5, F10, F11, F12", "\x1b[15~\x1b[21~\x1b[23~\x1b[24~", {Key(0, 63), Key(0, 68), Key(0, 87), Key(0, 88)}},
      {"Shift+F1", "\x1b[1;2P", {Key(0, 59, S)}},
      {"Shift+Tab", "\x1b[Z", {Key(9, 15, S)}},
      {"Ctrl+A", "\x01", {Key(1, 30, C)}},
      {"Ctrl+Z", "\x1a", {Key(26, 44, C)}},
      {"Ctrl+Space", std::string_view("\0", 1), {Key(0, 57, C)}},
      {"letters and digits", "aZ1!", {Key('a', 30), Key('Z', 44, S), Key('1', 2), Key('!', 2, S)}},
      {"space", " ", {Key(' ', 57)}},
      {"Delete", "\x1b[3~", {Key(0, 83, E)}},
      {"Insert, Home, End", "\x1b[2~\x1b[H\x1b[F", {Key(0, 82, E), Key(0, 71, E), Key(0, 79, E)}},
      {"Home, End (VT220)", "\x1b[1~\x1b[4~", {Key(0, 71, E), Key(0, 79, E)}},
      {"Page Up, Page Down", "\x1b[5~\x1b[6~", {Key(0, 73, E), Key(0, 81, E)}},
      {"Ctrl+up arrow", "\x1b[1;5A", {Key(0, 72, C | E)}},
      {"Backspace (DEL)", "\x7f", {Key(8, 14)}},
      {"Enter, Tab", "\r\t", {Key(13, 28), Key(9, 15)}},
      {"Alt+x", "\x1bx", {Key('x', 45, A)}},
      {"UTF-8 typed: e acute", "\xc3\xa9", {Key(0x82, 0)}},
      {"UTF-8 typed: not in the code page", "\xe2\x82\xac", {Key('?', 0)}},
      {"focus report", "\x1b[I", {kOtherEvent}},
      {"mouse report", "\x1b[M !!", {kOtherEvent}},
  };
  // Each case gets a fresh decoder and must leave nothing waiting.
  for (const Case& k : cases) {
    KeyDecoder decoder("xterm");
    std::deque<InputEvent> events;
    decoder.Feed(k.bytes, events);
    EXPECT_EQ(Show(events), Show(k.expected)) << k.name;
    EXPECT_FALSE(decoder.Incomplete()) << k.name;
  }
}

TEST(KeyDecoder, EscAloneWaitsForTheRestThenIsTheEscKey) {
  KeyDecoder decoder("xterm");
  std::deque<InputEvent> events;
  // A lone Esc may begin a sequence, so it is held; WaitMs gives how long to wait for more, and
  // Force turns what is held into the Esc key.
  decoder.Feed("\x1b", events);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_GT(decoder.WaitMs(), 0);
  decoder.Force(events);
  EXPECT_EQ(Show(events), Show({Key(27, 1)}));
  EXPECT_FALSE(decoder.Incomplete());
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
  KeyDecoder decoder("xterm");
  std::deque<InputEvent> events;
  decoder.Feed("\x1b[", events);
  // Partial sequences are kept between Feed calls until they are complete.
  decoder.Feed("1;5", events);
  EXPECT_TRUE(events.empty());
  decoder.Feed("Aq", events);
  EXPECT_EQ(Show(events), Show({Key(0, 72, kLeftCtrl | kEnhancedKey), Key('q', 16)}));
}

TEST(KeyDecoder, UnknownTerminalStillDecodesAnsiSequences) {
  // An empty, unknown or null terminal name still gets the common CSI and SS3 sequences.
  for (const char* term : {"", "no-such-terminal", static_cast<const char*>(nullptr)}) {
    KeyDecoder decoder(term);
    std::deque<InputEvent> events;
    decoder.Feed("\x1b[A\x1bOP", events);
    EXPECT_EQ(Show(events), Show({Key(0, 72, kEnhancedKey), Key(0, 59)}));
  }
}

TEST(KeyDecoder, LongInputIsDecodedWhole) {
  KeyDecoder decoder("xterm");
  std::deque<InputEvent> events;
  std::string bytes;
  // 500 times an arrow sequence and a letter: 1000 events.
  for (int i = 0; i < 500; ++i) bytes += "\x1b[Ab";
  decoder.Feed(bytes, events);
  EXPECT_EQ(events.size(), 1000u);
  // An unfinished control string longer than the decoder's buffer is dropped, not looped on.
  decoder.Feed("\x1bP" + std::string(5000, 'x'), events);
  decoder.Force(events);
  // Passes if neither call hangs or crashes; what they produce is not checked.
  SUCCEED();
}

// A pipe whose write end the test feeds.
struct Pipe {
  // fds[0] is the read end handed to the input, fds[1] the write end, set to -1 once closed.
  int fds[2];
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    ::close(fds[0]);
    // Close may already have shut the write end, hence the check.
    if (fds[1] >= 0) ::close(fds[1]);
  }
  // A short write fails the test, so the input sees every byte that was meant.
  void Put(std::string_view bytes) { ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void Close() {
    ::close(fds[1]);
    fds[1] = -1;
  }
};

TEST(TerminalInput, DecodesWhatArrivesWithoutWaiting) {
  Pipe pipe;
  TerminalInput input(pipe.fds[0], "xterm");
  EXPECT_FALSE(input.Peek());  // nothing yet: no wait
  pipe.Put("\x1b[Ax");
  ASSERT_TRUE(input.Peek());
  EXPECT_EQ(*input.Peek(), Key(0, 72, kEnhancedKey));
  input.Pop();
  EXPECT_EQ(*input.Peek(), Key('x', 45));
  input.Pop();
  pipe.Put("\x1b");  // a lone Esc becomes the Esc key once its wait is over
  ASSERT_TRUE(input.Wait());
  EXPECT_EQ(*input.Peek(), Key(27, 1));
  pipe.Put("abc");
  // Peek runs first so the bytes have been read when DiscardAll runs; afterwards none of them is
  // left.
  input.Peek();
  input.DiscardAll();
  EXPECT_FALSE(input.Peek());
  pipe.Close();
  EXPECT_FALSE(input.Wait());  // hang-up: no more keys
}

TEST(StreamInput, EveryByteIsAKeyDownEvent) {
  Pipe pipe;
  StreamInput input(pipe.fds[0]);
  EXPECT_FALSE(input.Peek());
  // The stream input does no decoding: the Esc sequence and 0xFF each arrive as single bytes with
  // no scan code or modifiers.
  pipe.Put("a\x1b[A\xff");
  std::string seen;
  while (auto e = input.Peek()) {
    EXPECT_EQ(e->kind, InputEvent::kKey);
    EXPECT_TRUE(e->key.down);
    EXPECT_EQ(e->key.scan, 0);
    EXPECT_EQ(e->key.state, 0);
    seen += static_cast<char>(e->key.ch);
    input.Pop();
  }
  EXPECT_EQ(seen, "a\x1b[A\xff");
  pipe.Close();
  EXPECT_FALSE(input.Wait());
  EXPECT_FALSE(input.Peek());
}

TEST(StreamInput, LinesKeysAndRawReadsShareTheBytes) {
  Pipe pipe;
  StreamInput input(pipe.fds[0]);
  pipe.Put("one\r\ntwo\nk");
  std::string line;
  // ReadLine drops the line end, whether CR LF or LF alone.
  ASSERT_TRUE(input.ReadLine(line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(input.ReadLine(line));
  EXPECT_EQ(line, "two");
  // The byte after the two lines is still there for Peek.
  EXPECT_EQ(input.Peek()->key.ch, 'k');
  input.Pop();
  pipe.Put("raw bytes\nlast");
  EXPECT_EQ(input.ReadRaw(4), "raw ");
  EXPECT_EQ(input.ReadRaw(100), "bytes\nlast");  // what is buffered, no new read
  pipe.Put(std::string(10000, 'L') + "\ntail");
  pipe.Close();
  ASSERT_TRUE(input.ReadLine(line));
  // The line of 10000 bytes comes back whole.
  EXPECT_EQ(line, std::string(10000, 'L'));
  ASSERT_TRUE(input.ReadLine(line));  // the last line needs no line end
  EXPECT_EQ(line, "tail");
  // At end of input ReadLine returns false and ReadRaw an empty string.
  EXPECT_FALSE(input.ReadLine(line));
  EXPECT_EQ(input.ReadRaw(10), "");
}

}  // namespace
}  // namespace basil
