// Process-wide terminal state: raw mode, the restore handlers and the
// terminal size. Only the async-signal-safe parts run in signal handlers:
// the bytes that restore the output are prepared in advance.
#include "platform/terminal.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "engine/error.h"
#include "platform/fd_io.h"
#include "platform/terminal_input.h"
#include "platform/terminal_output.h"

namespace basil {
namespace {

constexpr int kIn = STDIN_FILENO, kOut = STDOUT_FILENO;

struct TerminalState {
  bool input_raw = false;
  termios saved{}, raw{};
  // Two buffers for the output's restore bytes: the handler reads the
  // published one while the other is being rewritten.
  char restore[2][512]{};
  size_t restore_len[2]{};
  std::atomic<int> published{-1};
  std::atomic<bool> released{false};
  std::atomic<bool> line_mode{false};  // canonical mode while a line is read
  std::atomic<bool> redraw{false};     // size changed or the process was continued
  ConsoleOutput* live_output = nullptr;  // flushed at exit
};

TerminalState state;

void PublishRestore(const std::string& bytes) {
  const int next = state.published.load() == 0 ? 1 : 0;
  const size_t n = std::min(bytes.size(), sizeof state.restore[next]);
  std::memcpy(state.restore[next], bytes.data(), n);
  state.restore_len[next] = n;
  state.published.store(next);
}

// Async-signal-safe: tcsetattr and write only.
void RestoreNow() {
  if (state.input_raw) ::tcsetattr(kIn, TCSANOW, &state.saved);
  const int i = state.published.load();
  if (i >= 0) {
    const ssize_t ignored = ::write(kOut, state.restore[i], state.restore_len[i]);
    (void)ignored;
  }
}

void ReleaseOnce() {
  if (state.released.exchange(true)) return;
  RestoreNow();
}

void OnFatalSignal(int sig) {
  ReleaseOnce();
  std::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered with the default action when the handler returns
}

void OnWindowChange(int) { state.redraw.store(true); }

void OnStop(int);

void OnContinue(int) {
  if (state.released.load()) return;
  if (state.input_raw) ::tcsetattr(kIn, TCSANOW, state.line_mode.load() ? &state.saved : &state.raw);
  std::signal(SIGTSTP, OnStop);
  state.redraw.store(true);
}

void OnStop(int sig) {
  if (!state.released.load()) RestoreNow();
  std::signal(sig, SIG_DFL);
  ::raise(sig);  // stops once the handler returns; SIGCONT puts us back
}

void AtExit() {
  try {
    if (state.live_output && !state.released.load()) state.live_output->Flush();
  } catch (...) {
    // The process is ending; a failed last write has nowhere to go.
  }
  ReleaseOnce();
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction old {};
  if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;  // keep ignoring
  struct sigaction act {};
  act.sa_handler = handler;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  ::sigaction(sig, &act, nullptr);
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(AtExit);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Install(sig, OnFatalSignal);
  Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
  Install(SIGWINCH, OnWindowChange);
}

void EnterRawMode() {
  if (::tcgetattr(kIn, &state.saved) != 0) return;
  state.raw = state.saved;
  state.raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);  // signals (Ctrl+C) stay on
  state.raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR);
  state.raw.c_cc[VMIN] = 1;
  state.raw.c_cc[VTIME] = 0;
  state.input_raw = ::tcsetattr(kIn, TCSANOW, &state.raw) == 0;
  ::tcflush(kIn, TCIFLUSH);  // the console starts with no pending input
}

void SetLineMode(bool line) {
  state.line_mode.store(line);
  if (state.input_raw && !state.released.load()) {
    ::tcsetattr(kIn, TCSANOW, line ? &state.saved : &state.raw);
  }
}

void WriteOut(std::string_view bytes) {
  if (!WriteAll(kOut, bytes)) Fail("cannot write to standard output");
}

void TerminalSize(int& rows, int& columns) {
  winsize ws{};
  const bool ok = ::ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0;
  rows = ok ? ws.ws_row : kConsoleRows;
  columns = ok ? ws.ws_col : kConsoleColumns;
}

// The terminal output of this process: follows size changes, publishes its
// restore bytes after each write and falls silent once released.
class ProcessTerminalOutput : public TerminalOutput {
 public:
  ProcessTerminalOutput() : TerminalOutput(WriteOut, 0, 0) {
    int rows, columns;
    TerminalSize(rows, columns);
    Resize(rows, columns);
    state.live_output = this;
  }
  ~ProcessTerminalOutput() override {
    if (state.live_output == this) state.live_output = nullptr;
  }
  void Present(std::span<const ConsoleCell> cells, int row, int column) override {
    if (state.released.load()) return;
    if (state.redraw.exchange(false)) {
      int rows, columns;
      TerminalSize(rows, columns);
      Resize(rows, columns);
    }
    TerminalOutput::Present(cells, row, column);
  }
  void Flush() override {
    if (state.released.load() || !Pending()) return;
    TerminalOutput::Flush();
    PublishRestore(RestoreSequence());  // only written bytes change the terminal's state
  }
};

class ProcessPassThroughOutput : public PassThroughOutput {
 public:
  ProcessPassThroughOutput() : PassThroughOutput(WriteOut) { state.live_output = this; }
  ~ProcessPassThroughOutput() override {
    if (state.live_output == this) state.live_output = nullptr;
  }
};

}  // namespace

ConsoleStreams OpenConsole() {
  const bool tty_in = ::isatty(kIn), tty_out = ::isatty(kOut);
  InstallHandlers();
  ConsoleStreams streams;
  if (tty_out) {
    streams.output = std::make_unique<ProcessTerminalOutput>();
  } else {
    streams.output = std::make_unique<ProcessPassThroughOutput>();
  }
  if (tty_in) {
    if (!state.input_raw) EnterRawMode();
    streams.input = std::make_unique<TerminalInput>(kIn, std::getenv("TERM"), SetLineMode);
  } else {
    streams.input = std::make_unique<StreamInput>(kIn);
  }
  return streams;
}

void RestoreTerminal() {
  if (state.live_output && !state.released.load()) {
    try {
      state.live_output->Flush();
    } catch (const RunError&) {
      // Restoring the terminal matters more than a failed last write.
    }
  }
  ReleaseOnce();
}

}  // namespace basil
