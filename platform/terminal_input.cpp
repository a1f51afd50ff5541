/*
 * Reads console input from standard input in two ways. TerminalInput feeds raw terminal bytes
 * through a key decoder into a queue of events; it forces out a sequence left incomplete past the
 * decoder's wait time or at hang-up, and switches the terminal to canonical mode around ReadLine.
 * StreamInput keeps one byte buffer with a read position, so key events, lines and raw reads all
 * consume the same bytes in order. Both mark the input ended on end of file or on a read error
 * other than EAGAIN or EWOULDBLOCK.
 */
#include "platform/terminal_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io.h"

namespace basil {
namespace {

constexpr size_t kChunk = 4096;

// The "\n" goes first and then the "\r", so "ab\r\n" and "ab\n" both become "ab".
void StripLineEnd(std::string& line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

// A failed or empty read gives an empty string.
std::string ReadOnceString(int fd, size_t count) {
  std::string bytes(count, '\0');
  const ssize_t n = ReadOnce(fd, bytes.data(), count);
  bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return bytes;
}

}  // namespace

// --- TerminalInput ---

TerminalInput::TerminalInput(int fd, const char* term, std::function<void(bool)> line_mode)
    : fd_(fd), decoder_(term), line_mode_(std::move(line_mode)) {}

TerminalInput::~TerminalInput() {
  if (prompt_fd_owned_) ::close(prompt_fd_);
}

bool TerminalInput::Prompt(std::string_view bytes) {
  // Runs on the first call only: if neither the input's own descriptor is writable nor its
  // terminal reopens by name, the descriptor stays -1 and later prompts fail without trying again.
  if (prompt_fd_ == -2) {
    prompt_fd_ = -1;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
      prompt_fd_ = fd_;
    } else {
      char name[256];
      if (::ttyname_r(fd_, name, sizeof name) == 0) {
        prompt_fd_ = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        // Only a descriptor opened here is marked owned, so the destructor never closes fd_.
        prompt_fd_owned_ = prompt_fd_ >= 0;
      }
    }
  }
  return prompt_fd_ >= 0 && WriteAll(prompt_fd_, bytes);
}

void TerminalInput::Pump(int timeout_ms) {
  if (ended_) return;
  if (Readable(fd_, timeout_ms)) {
    char bytes[256];
    const ssize_t n = ReadOnce(fd_, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<size_t>(n)), queue_);
      // This time is what an incomplete sequence's wait is measured from.
      last_bytes_ = std::chrono::steady_clock::now();
      return;
    }
    // A read error other than EAGAIN or EWOULDBLOCK ends the input just as end of file does; the
    // check below then forces out any unfinished sequence at once.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ended_ = true;  // hang-up
  }
  if (decoder_.Incomplete() &&
      (ended_ || std::chrono::steady_clock::now() - last_bytes_ >=
                     std::chrono::milliseconds(decoder_.WaitMs()))) {
    decoder_.Force(queue_);
  }
}

std::optional<InputEvent> TerminalInput::Peek() {
  if (queue_.empty()) Pump(0);
  if (queue_.empty()) return std::nullopt;
  return queue_.front();
}

void TerminalInput::Pop() {
  if (!queue_.empty()) queue_.pop_front();
}

void TerminalInput::DiscardAll() {
  queue_.clear();
  // Only bytes readable without waiting are drained; Force then empties the decoder's partial
  // sequence into the queue, and that is cleared too.
  while (!ended_ && Readable(fd_, 0)) {  // and whatever the terminal still holds
    char bytes[256];
    if (ReadOnce(fd_, bytes, sizeof bytes) <= 0) break;
  }
  decoder_.Force(queue_);
  queue_.clear();
}

bool TerminalInput::Wait() {
  while (queue_.empty() && !ended_) Pump(decoder_.Incomplete() ? decoder_.WaitMs() : -1);
  return !queue_.empty();
}

bool TerminalInput::ReadLine(std::string& line) {
  if (line_mode_) line_mode_(true);
  // In canonical mode one read returns at most one line; a line longer than
  // the buffer comes in several reads.
  std::string got;
  bool ok = false;
  for (;;) {
    char bytes[kChunk];
    const ssize_t n = ReadOnce(fd_, bytes, sizeof bytes);
    if (n <= 0) {
      // A partial line read before end of file or an error still counts; ok is false only when
      // nothing came.
      ok = !got.empty();
      break;
    }
    got.append(bytes, static_cast<size_t>(n));
    if (got.back() == '\n') {
      ok = true;
      break;
    }
  }
  // Raw mode comes back even when the read failed.
  if (line_mode_) line_mode_(false);
  StripLineEnd(got);
  line = std::move(got);
  return ok;
}

std::string TerminalInput::ReadRaw(size_t count) { return ReadOnceString(fd_, count); }

// --- StreamInput ---

bool StreamInput::Fill(int timeout_ms) {
  if (ended_ || !Readable(fd_, timeout_ms)) return false;
  char bytes[kChunk];
  const ssize_t n = ReadOnce(fd_, bytes, sizeof bytes);
  if (n > 0) {
    // Consumed bytes are dropped only when new bytes arrive, which resets pos_ to 0; ReadLine
    // corrects its scan offset for this.
    buffer_.erase(0, pos_);
    pos_ = 0;
    buffer_.append(bytes, static_cast<size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ended_ = true;
  return false;
}

std::optional<InputEvent> StreamInput::Peek() {
  if (Buffered() == 0 && !Fill(0)) return std::nullopt;
  // The cast to uint8_t keeps bytes above 127 from turning negative.
  return InputEvent{InputEvent::kKey, KeyEvent{true, static_cast<uint8_t>(buffer_[pos_]), 0, 0}};
}

void StreamInput::Pop() {
  if (Buffered() > 0) ++pos_;
}

void StreamInput::DiscardAll() {
  buffer_.clear();
  pos_ = 0;
}

bool StreamInput::Wait() {
  while (Buffered() == 0) {
    if (ended_) return false;
    // Fill can return false without ending the input, for example on EAGAIN; the loop then reads
    // again.
    Fill(-1);
  }
  return true;
}

bool StreamInput::ReadLine(std::string& line) {
  // The search resumes where it stopped, so bytes already searched are not searched again.
  size_t scanned = pos_;
  for (;;) {
    const size_t lf = buffer_.find('\n', scanned);
    if (lf != std::string::npos) {
      line.assign(buffer_, pos_, lf + 1 - pos_);
      pos_ = lf + 1;
      StripLineEnd(line);
      return true;
    }
    scanned = buffer_.size();
    const size_t before = pos_;
    if (!Fill(-1)) {
      if (!ended_) continue;
      if (Buffered() == 0) return false;
      line.assign(buffer_, pos_, std::string::npos);  // the last line has no line end
      pos_ = buffer_.size();
      return true;
    }
    // Example: pos_ 3 in 10 bytes with no line end gives scanned 10; Fill drops the 3 bytes, so
    // scanned becomes 7, the old end.
    scanned -= before - pos_;  // Fill dropped the consumed bytes in front
  }
}

std::string StreamInput::ReadRaw(size_t count) {
  if (Buffered() > 0) {  // bytes already read come first, without a new read
    std::string bytes = buffer_.substr(pos_, count);
    pos_ += bytes.size();
    return bytes;
  }
  // With nothing buffered, one read is made, and it may return fewer than count bytes.
  return ReadOnceString(fd_, count);
}

}  // namespace basil
