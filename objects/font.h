// The font value: what a font object holds and what every control with a
// font keeps. Sizes are points; the pixel height follows at the device's
// pixels per inch (96 on screens), as the class library computes it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gui_abi.h"

namespace basil {

enum FontStyle : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

struct FontValue {
  std::string name = "MS Sans Serif";
  int32_t height = -11;        // pixels; negative: the character height
  int32_t color = static_cast<int32_t>(0x80000008);  // clWindowText
  uint8_t style = 0;
  uint8_t charset = 1;         // DEFAULT_CHARSET
  uint8_t pitch = 0;           // 0 default, 1 variable, 2 fixed
  int32_t pixelsPerInch = 96;  // the device's: 96 on screens, more on printed pages

  int32_t Size() const;        // points
  void SetSize(int32_t points);
  bool operator==(const FontValue&) const = default;
  // Takes another font's attributes; between devices of different
  // resolutions the point size is kept, not the pixel height.
  void AssignFrom(const FontValue& other);
  // The layer's form of the font, system colours resolved.
  BasilFont ForLayer() const;
};

// Font handles: a number for a set of attributes (the same attributes give
// the same number), and the attributes of a number; nullptr for a number
// that no font ever had.
int32_t FontHandle(const FontValue& font);
const FontValue* FontOfHandle(int32_t handle);

}  // namespace basil
