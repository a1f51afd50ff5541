// Run-time errors and process exits that unwind the interpreter.
#pragma once
#include <stdexcept>
#include <string>

namespace basil {

// A run-time error: unwinds every nested RunStatements invocation up to
// whoever started the outermost one (the process entry reports it, an event
// dispatcher swallows it).
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Ends the process with an exit status. Not a RunError, so nothing that
// catches run-time errors (event dispatchers) can stop it.
struct ProgramExit {
  int status;
};

// Throws a RunError with a printf-style message.
[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace basil
