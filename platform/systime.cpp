// Clock readings: file times in the packed and text forms, the tick count and
// the current local date and time.
#include "platform/files.h"

#include <algorithm>
#include <cstdio>

namespace basil {
namespace {

template <typename... Values>
std::string Format(const char* format, Values... values) {
  char text[64];
  int length = std::snprintf(text, sizeof text, format, values...);
  // snprintf returns the length it would have written, so a longer text is cut to the 63
  // characters the buffer holds; a negative result (encoding error) gives "".
  return length < 0 ? "" : std::string(text, std::min<size_t>(size_t(length), sizeof text - 1));
}

bool Local(std::time_t time, std::tm& parts) { return localtime_r(&time, &parts) != nullptr; }

}  // namespace

uint32_t PackFileTime(std::time_t utc) {
  std::tm t;
  // The packed year is seven bits counted from 1980 (tm_year 80), so only 1980 to 2107 fit; any
  // other year, or a failed conversion, gives 0.
  if (!Local(utc, t) || t.tm_year < 80 || t.tm_year > 80 + 127) return 0;
  // Seconds are halved to fit five bits. For example, 14:30:09 on 3 May 1990 packs sec 4, min 30,
  // hour 14, day 3, month 5, year 10.
  return uint32_t(t.tm_sec / 2) | uint32_t(t.tm_min) << 5 | uint32_t(t.tm_hour) << 11 |
         uint32_t(t.tm_mday) << 16 | uint32_t(t.tm_mon + 1) << 21 | uint32_t(t.tm_year - 80) << 25;
}

std::string FileTimeText(std::time_t utc) {
  std::tm t;
  return Local(utc, t) ? Format("%d:%02d", t.tm_hour, t.tm_min) : "";
}

std::string FileDateText(std::time_t utc) {
  std::tm t;
  // Unlike the time text, the date is read in UTC and unpadded, e.g. "5-3-1990".
  return gmtime_r(&utc, &t) ? Format("%d-%d-%lld", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900LL) : "";
}

int32_t TickCountMs() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // Only the low 32 bits of the millisecond count are kept.
  uint64_t ms = uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
  return int32_t(uint32_t(ms));  // wraps to negative after 24.8 days, as programs expect
}

std::string LocalDateText() {
  std::tm t;
  return Local(std::time(nullptr), t)
             ? Format("%02d-%02d-%04lld", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900LL)
             : "";
}

std::string LocalTimeText() {
  std::tm t;
  return Local(std::time(nullptr), t) ? Format("%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec) : "";
}

}  // namespace basil
