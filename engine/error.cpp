/*
 * Formats a printf-style message into a 512-byte buffer, cutting longer text short, and throws it
 * as a RunError; the stack guard's failure goes through the same path.
 */
#include "engine/error.h"

#include <cstdarg>
#include <cstdio>

namespace basil {

void Fail(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw RunError(text);
}

}  // namespace basil

#include "engine/guard.h"

namespace basil {

void NestingTooDeep() { Fail("Calls or expressions nested too deeply (native stack exhausted)"); }

}  // namespace basil
