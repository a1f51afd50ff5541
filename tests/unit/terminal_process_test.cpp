// The process's console as a child process sees it: standard input and
// output on pipes, or on a pseudo-terminal whose mode must come back on
// every way out.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "console/crt.h"
#include "platform/fd_io.h"
#include "platform/terminal.h"

namespace basil {
namespace {

std::string ReadAll(int fd) {
  std::string all;
  char bytes[4096];
  for (ssize_t n; (n = ReadOnce(fd, bytes, sizeof bytes)) > 0;) all.append(bytes, n);
  return all;
}

// Runs `body` in a child process whose fds 0 and 1 are `in` and `out` and
// which closes `unused`; `parent` runs meanwhile. Returns the wait status.
int RunChild(int in, int out, std::initializer_list<int> unused, const std::function<int()>& body,
             const std::function<void()>& parent) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in, 0);
    ::dup2(out, 1);
    for (int fd : unused) ::close(fd);
    _exit(body());
  }
  parent();
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(ProcessConsole, PipesGetTheBytesUnchanged) {
  int to_child[2], from_child[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(from_child), 0);
  std::string output;
  const int status = RunChild(to_child[0], from_child[1], {to_child[1], from_child[0]}, [] {
    ConsoleStreams streams = OpenConsole();
    if (streams.output->IsTerminal() || streams.input->IsTerminal()) return 10;
    Crt crt(std::move(streams.output), std::move(streams.input));
    crt.SetForeground(12);
    crt.ClearScreen();
    crt.SetTitle("t");
    crt.SetCursorSize(0);
    crt.Write("hello\n\x1b[2J\x82");
    crt.Flush();
    std::string line;
    if (!crt.ReadLine(line) || line != "typed") return 11;
    if (crt.ReadKeyCode() != 'k') return 12;
    crt.Input().Wait();
    if (crt.ReadKeyCode() != 0) return 13;  // end of input: no more keys
    crt.Write("bye");
    RestoreTerminal();  // flushes what is left
    return 0;
  }, [&] {
    ::close(to_child[0]);
    ::close(from_child[1]);
    ASSERT_TRUE(WriteAll(to_child[1], "typed\r\nk"));
    ::close(to_child[1]);
    output = ReadAll(from_child[0]);
    ::close(from_child[0]);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(output, "hello\n\x1b[2J\x82" "bye");
}

// A pseudo-terminal for the child's standard input and output.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  }
  ~Pty() {
    ::close(master);
    ::close(slave);
  }
  termios Mode() const {
    termios t{};
    ::tcgetattr(slave, &t);
    return t;
  }
  // Reads from the terminal until `marker` has come by (or, so that a
  // broken child cannot hang the tests, nothing came for 20 s); with an
  // empty marker, reads what is there now.
  std::string ReadUntil(std::string_view marker) {
    std::string seen;
    char bytes[1024];
    while (marker.empty() || seen.find(marker) == std::string::npos) {
      if (!Readable(master, marker.empty() ? 0 : 20000)) break;
      const ssize_t n = ReadOnce(master, bytes, sizeof bytes);
      if (n <= 0) break;
      seen.append(bytes, n);
    }
    return seen;
  }
};

bool Cooked(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

enum class Exit { kNormal, kRestoreCall, kSigterm, kSigint, kSighup };

// The child opens the console on the terminal, draws, waits for a key and
// leaves the way the case says; the terminal must be raw while it runs and
// cooked again afterwards.
void ExpectRestoredAfter(Exit how) {
  Pty pty;
  ASSERT_TRUE(Cooked(pty.Mode()));
  std::string output;
  const int status = RunChild(pty.slave, pty.slave, {pty.master}, [&]() -> int {
    ::setsid();
    ::ioctl(0, TIOCSCTTY, 0);
    ConsoleStreams streams = OpenConsole();
    if (!streams.output->IsTerminal() || !streams.input->IsTerminal()) return 10;
    static Crt* crt = nullptr;  // outlives exit() for the atexit path
    crt = new Crt(std::move(streams.output), std::move(streams.input));
    crt->SetCursorSize(0);
    crt->Write("ready");
    crt->Flush();
    if (!crt->Input().Wait() || crt->ReadKeyCode() != 'g') return 11;
    crt->Write("done");
    switch (how) {
      case Exit::kNormal:
        std::exit(0);  // the atexit handler writes out "done" and restores
      case Exit::kRestoreCall:
        RestoreTerminal();
        crt->Write("after");  // nothing reaches the terminal any more
        crt->Flush();
        return 0;
      case Exit::kSigterm:
        crt->Flush();
        ::raise(SIGTERM);
        break;
      case Exit::kSigint:
        crt->Flush();
        ::raise(SIGINT);
        break;
      case Exit::kSighup:
        crt->Flush();
        ::raise(SIGHUP);
        break;
    }
    return 12;
  }, [&] {
    output = pty.ReadUntil("ready");
    EXPECT_FALSE(Cooked(pty.Mode()));
    EXPECT_EQ(pty.Mode().c_lflag & ISIG, tcflag_t{ISIG});  // Ctrl+C still interrupts
    ASSERT_TRUE(WriteAll(pty.master, "g"));
    output += pty.ReadUntil("\x1b[r");  // the restore sequence
  });
  output += pty.ReadUntil("");
  EXPECT_TRUE(Cooked(pty.Mode()));
  EXPECT_NE(output.find("done"), std::string::npos);
  EXPECT_EQ(output.find("after"), std::string::npos);
  EXPECT_NE(output.find("\x1b[?25h"), std::string::npos);  // the cursor is visible again
  switch (how) {
    case Exit::kNormal:
    case Exit::kRestoreCall:
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
      break;
    case Exit::kSigterm:
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
      break;
    case Exit::kSigint:
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
      break;
    case Exit::kSighup:
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP);
      break;
  }
}

TEST(ProcessConsole, TerminalRestoredAtNormalExit) { ExpectRestoredAfter(Exit::kNormal); }
TEST(ProcessConsole, TerminalRestoredByTheRestoreCall) { ExpectRestoredAfter(Exit::kRestoreCall); }
TEST(ProcessConsole, TerminalRestoredOnSigterm) { ExpectRestoredAfter(Exit::kSigterm); }
TEST(ProcessConsole, TerminalRestoredOnSigint) { ExpectRestoredAfter(Exit::kSigint); }
TEST(ProcessConsole, TerminalRestoredOnSighup) { ExpectRestoredAfter(Exit::kSighup); }

}  // namespace
}  // namespace basil
