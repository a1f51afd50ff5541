#include "platform/colours.h"

namespace basil {
namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// The classic desktop scheme, by system colour number (COLOR_SCROLLBAR 0 to
// COLOR_MENUBAR 30).
constexpr uint32_t kSystem[31] = {
    Rgb(192, 192, 192),  //  0 scroll bar
    Rgb(0, 128, 128),    //  1 background
    Rgb(0, 0, 128),      //  2 active caption
    Rgb(128, 128, 128),  //  3 inactive caption
    Rgb(192, 192, 192),  //  4 menu
    Rgb(255, 255, 255),  //  5 window
    Rgb(0, 0, 0),        //  6 window frame
    Rgb(0, 0, 0),        //  7 menu text
    Rgb(0, 0, 0),        //  8 window text
    Rgb(255, 255, 255),  //  9 caption text
    Rgb(192, 192, 192),  // 10 active border
    Rgb(192, 192, 192),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(0, 0, 128),      // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(192, 192, 192),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(192, 192, 192),  // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(0, 0, 0),        // 21 3-D dark shadow
    Rgb(223, 223, 223),  // 22 3-D light
    Rgb(0, 0, 0),        // 23 info text
    Rgb(255, 255, 225),  // 24 info background
    Rgb(192, 192, 192),  // 25 (unused)
    Rgb(0, 0, 255),      // 26 hot light
    Rgb(16, 132, 208),   // 27 gradient active caption
    Rgb(181, 181, 181),  // 28 gradient inactive caption
    Rgb(0, 0, 128),      // 29 menu highlight
    Rgb(192, 192, 192),  // 30 menu bar
};

}  // namespace

int32_t ResolveColour(int32_t colour) {
  if (colour == kClNone || colour == kClDefault) return -1;
  const uint32_t c = static_cast<uint32_t>(colour);
  if (c & 0x80000000u) {
    const uint32_t n = c & 0xFF;
    return static_cast<int32_t>(n < 31 ? kSystem[n] : 0);
  }
  return static_cast<int32_t>(c & 0x00FFFFFF);
}

}  // namespace basil
