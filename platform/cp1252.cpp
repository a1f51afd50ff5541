/*
 * Converts between code page 1252 bytes and Unicode through one 32-entry table for bytes
 * 0x80-0x9F, while every other byte equals its code point. The whole-text functions apply the
 * single-character conversions one unit at a time.
 */
#include "platform/cp1252.h"

namespace basil {
namespace {

// Bytes 0x80-0x9F; 0 marks the unassigned ones, which stand for themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char32_t Cp1252ToUnicode(uint8_t byte) {
  // Only 0x80-0x9F need the table; every other byte is its own code point.
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char16_t c = kHigh[byte - 0x80];
  // A 0 entry makes the byte stand for itself; 0x81, for example, returns 0x81.
  return c ? c : byte;
}

uint8_t UnicodeToCp1252(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<uint8_t>(code);
  // The scan accepts either a table entry equal to the code or an unassigned slot whose own number
  // equals the code.
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == code) return static_cast<uint8_t>(0x80 + i);
    if (kHigh[i] == 0 && code == static_cast<char32_t>(0x80 + i)) return static_cast<uint8_t>(code);
  }
  return '?';
}

std::u16string Cp1252ToUtf16(const char* bytes, size_t size) {
  // One UTF-16 unit per byte is enough, since every result is below 0x10000.
  std::u16string out(size, u'\0');
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char16_t>(Cp1252ToUnicode(static_cast<uint8_t>(bytes[i])));
  return out;
}

std::string Utf16ToCp1252(const char16_t* text, size_t size) {
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    char32_t c = text[i];
    // Both units of the pair are consumed, and 0x10000 matches no branch of UnicodeToCp1252, so
    // the pair becomes a single '?'.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < size) {  // a surrogate pair: outside the code page
      ++i;
      c = 0x10000;
    }
    out += static_cast<char>(UnicodeToCp1252(c));
  }
  return out;
}

}  // namespace basil
