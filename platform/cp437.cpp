// Code page 437 <-> Unicode, by table.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace basil {
namespace {

// Screen characters of bytes 0-31 (control pictures; 0 shows blank).
constexpr char16_t kLow[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

constexpr char16_t kHouse = u'\u2302';  // byte 127

// Bytes 128-255.
constexpr char16_t kHigh[128] = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

// kHigh sorted by character, for the reverse look-up.
using Pair = std::pair<char16_t, uint8_t>;
// The table is built on the first call and kept in a function-local static. Pairs compare by
// character first, so the sorted array can be searched by character.
const std::array<Pair, 128>& ReverseHigh() {
  static const std::array<Pair, 128> table = [] {
    std::array<Pair, 128> t;
    for (int i = 0; i < 128; ++i) t[i] = {kHigh[i], static_cast<uint8_t>(128 + i)};
    // kHigh is in byte order, and lower_bound needs character order.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  // Bytes 0-31 show as pictures from kLow, except byte 0, which shows as a space.
  if (byte < 32) return kLow[byte];
  if (byte == 127) return kHouse;
  if (byte >= 128) return kHigh[byte - 128];
  // Bytes 32-126 are ASCII and stand for themselves.
  return byte;
}

void AppendCp437AsUtf8(std::string& out, uint8_t byte) {
  AppendUtf8(out, Cp437ToUnicode(byte));  // always below U+10000
}

void AppendUtf8(std::string& out, char32_t c) {
  // ASCII takes one byte, below 0x800 two bytes, anything else three. U+00E9, for example, gives
  // 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9. No four-byte form is written, so callers
  // pass only characters below U+10000.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // For U+2302 this gives 0xE2, then 0x80|0x0C = 0x8C, then 0x80|0x02 = 0x82.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

uint8_t UnicodeToCp437(char32_t code) {
  // Codes below 0x80, control characters included, map to the same byte; the picture characters of
  // kLow and byte 127 are not looked up in reverse.
  if (code < 0x80) return static_cast<uint8_t>(code);
  // A code above 0xFFFF would be truncated by the char16_t cast below and could match a wrong
  // entry, so it is rejected first.
  if (code > 0xFFFF) return '?';
  const auto& table = ReverseHigh();
  // With 0 as the second half, lower_bound lands on the first pair for this character; the
  // equality check then tells a hit from a miss.
  auto it = std::lower_bound(table.begin(), table.end(), Pair{static_cast<char16_t>(code), 0});
  return it != table.end() && it->first == code ? it->second : '?';
}

}  // namespace basil
