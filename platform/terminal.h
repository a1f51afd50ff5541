// The process's console on Linux: standard output mirrored on a terminal or
// passed through, standard input read as keys from a terminal in raw mode or
// as a byte stream.
#pragma once
#include <memory>

#include "platform/console_io.h"

namespace basil {

struct ConsoleStreams {
  std::unique_ptr<ConsoleOutput> output;
  std::unique_ptr<ConsoleInput> input;
};

// Opens the console on file descriptors 0 and 1. A terminal on standard
// output gets the mirrored screen (TerminalOutput), anything else the
// printed bytes unchanged (PassThroughOutput). A terminal on standard input
// is switched to non-canonical mode without echo, its pending input is
// discarded, and keys are decoded from it (TerminalInput); anything else is
// read as bytes (StreamInput). The terminal is restored by RestoreTerminal,
// at normal exit, on SIGINT, SIGTERM, SIGHUP and SIGQUIT (which then take
// their default action) and while the process is stopped by SIGTSTP.
ConsoleStreams OpenConsole();

// Writes out what the console still holds and gives the terminal back its
// ordinary state (input mode, colours, scroll region, cursor, title). The
// engine calls this before it exits; later calls do nothing, and the
// console draws nothing more on the terminal afterwards.
void RestoreTerminal();

}  // namespace basil
