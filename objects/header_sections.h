// Header sections: what a header keeps of each, and the class library's
// rules for their widths (always within MinWidth and MaxWidth).
#pragma once
#include <cstdint>

#include "engine/str.h"

namespace basil {

struct HeaderSection {
  Str text;
  int32_t width = 50;
  uint8_t alignment = 0;  // left, right, centre
  bool allowClick = true;
  int32_t maxWidth = 10000, minWidth = 0;
  uint8_t style = 0;      // 0 text, 1 owner-drawn

  // A width, a maximum or a minimum set: the width moves into the limits.
  // Limits lie within 0-10000, and a maximum below the minimum (or a
  // minimum above the maximum) becomes the other limit.
  void SetWidth(int32_t w) { width = w < minWidth ? minWidth : w > maxWidth ? maxWidth : w; }
  void SetMaxWidth(int32_t w) {
    if (w < minWidth) w = minWidth;
    maxWidth = w > 10000 ? 10000 : w;
    SetWidth(width);
  }
  void SetMinWidth(int32_t w) {
    if (w < 0) w = 0;
    minWidth = w > maxWidth ? maxWidth : w;
    SetWidth(width);
  }
};

// The sub-codes of the section property member.
enum SectionProperty : uint8_t {
  kSectionText = 0, kSectionWidth = 3, kSectionAlignment = 4, kSectionAllowClick = 5,
  kSectionMaxWidth = 6, kSectionMinWidth = 7, kSectionStyle = 8,
};

}  // namespace basil
