/*
 * Converts numbers to text with snprintf and text to numbers with strtod, the latter through a
 * lenient scan that keeps only number characters.
 */
#include "eval/textform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/error.h"

namespace basil {

Str PlainNumberText(double v) {
  char buffer[64];
  // Whole values in the 32-bit range print as integers, so 3.0 gives "3", while 2.5 takes the
  // general form.
  if (std::trunc(v) == v && v >= -2147483648.0 && v <= 2147483647.0) {
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(v));
    return Str(buffer);
  }
  return GeneralText(v, 15);
}

Str GeneralText(double v, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", precision, v);
  return Str(buffer);
}

double NumberFromText(const Str& text) {
  std::string collected;
  for (char c : text.view()) {
    if (c == ' ') continue;
    if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E') collected += c;
    else break;
  }
  if (collected.empty()) return 0;
  char* end;
  double v = std::strtod(collected.c_str(), &end);
  // strtod must use every collected character, so "1-2" stops at the "-" and fails.
  if (*end) Fail("'%s' is not a valid floating point value", collected.c_str());
  return v;
}

}  // namespace basil
