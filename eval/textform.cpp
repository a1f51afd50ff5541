#include "eval/textform.h"

#include <cmath>
#include <cstdio>

namespace basil {

Str PlainNumberText(double v) {
  char buffer[64];
  if (std::trunc(v) == v && v >= -2147483648.0 && v <= 2147483647.0) {
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(v));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.15G", v);  // interim general form
  }
  return Str(buffer);
}

}  // namespace basil
