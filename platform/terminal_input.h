// Console input from standard input: keys from a terminal in raw mode, or a
// byte stream (pipe, file) in which every byte is a key.
#pragma once
#include <chrono>
#include <deque>
#include <functional>

#include "platform/console_io.h"
#include "platform/key_decoder.h"

namespace basil {

// Keys from a terminal that is already in non-canonical mode without echo.
class TerminalInput : public ConsoleInput {
 public:
  // `line_mode(true)` switches the terminal to canonical mode with echo,
  // `line_mode(false)` back; used by ReadLine when the screen is not mirrored
  // on this terminal, so the terminal itself edits and echoes the line.
  TerminalInput(int fd, const char* term, std::function<void(bool)> line_mode = {});
  ~TerminalInput() override;
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  bool IsTerminal() const override { return true; }
  std::optional<InputEvent> Peek() override;
  void Pop() override;
  void DiscardAll() override;
  bool Wait() override;
  bool ReadLine(std::string& line) override;
  std::string ReadRaw(size_t count) override;
  // Written to the keys' own descriptor when it is open for writing, else to
  // the terminal opened again by its name (write only, not as a controlling
  // terminal).
  bool Prompt(std::string_view bytes) override;

 private:
  // Reads what has arrived (waiting up to timeout_ms, -1 for ever) and
  // decodes it; a sequence left unfinished for the decoder's wait time is
  // taken as it is.
  void Pump(int timeout_ms);

  int fd_;
  KeyDecoder decoder_;
  std::function<void(bool)> line_mode_;
  std::deque<InputEvent> queue_;
  bool ended_ = false;
  std::chrono::steady_clock::time_point last_bytes_;
  int prompt_fd_ = -2;          // -2: not looked for yet, -1: none
  bool prompt_fd_owned_ = false;  // opened by Prompt, closed with this input
};

// Input from a pipe or file: each byte is one key-down event with that
// character (scan code 0, state 0); the end of the stream ends the keys.
// Lines and raw reads take from the same bytes.
class StreamInput : public ConsoleInput {
 public:
  explicit StreamInput(int fd) : fd_(fd) {}

  std::optional<InputEvent> Peek() override;
  void Pop() override;
  void DiscardAll() override;
  bool Wait() override;
  bool ReadLine(std::string& line) override;
  std::string ReadRaw(size_t count) override;

 private:
  // One read into the buffer when data comes within timeout_ms; false when
  // nothing came.
  bool Fill(int timeout_ms);
  size_t Buffered() const { return buffer_.size() - pos_; }

  int fd_;
  std::string buffer_;
  size_t pos_ = 0;
  bool ended_ = false;
};

}  // namespace basil
