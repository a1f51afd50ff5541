// Turns the bytes a terminal sends for keys into Windows-style key events
// (character, PC scan code, control-key state), using libtermkey to parse
// the terminal's escape sequences (opened with the first decoder).
#pragma once
#include <deque>
#include <string_view>

#include "platform/console_io.h"

struct TermKey;  // libtermkey's decoder state

namespace basil {

struct TermKeyLibrary;

class KeyDecoder {
 public:
  // `term` is the terminal type (as in TERM) whose key sequences to expect;
  // the common ANSI sequences are understood whatever it names.
  explicit KeyDecoder(const char* term);
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Takes bytes from the terminal and appends the events of every complete
  // key to `out`. Bytes that may still begin a longer sequence (a lone Esc)
  // are held back.
  void Feed(std::string_view bytes, std::deque<InputEvent>& out);
  // Appends the held-back bytes as keys of their own (an Esc alone is the
  // Esc key): for when the rest of a sequence has not come in time.
  void Force(std::deque<InputEvent>& out);
  // Whether bytes are held back.
  bool Incomplete() const;
  // How long to wait for the rest of a held-back sequence, in milliseconds.
  int WaitMs() const;

 private:
  void Drain(std::deque<InputEvent>& out);

  TermKey* tk_;
  const TermKeyLibrary* lib_;  // opened with the first decoder
};

}  // namespace basil
