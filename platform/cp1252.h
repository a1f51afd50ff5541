// Code page 1252, the text of windows and dialogs, and Unicode.
//
// Plain functions with no engine types, compiled into the engine and into
// the window layer's plug-in alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace basil {

// The character of a code page 1252 byte. The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control
// of the same number, so every byte survives a round trip.
char32_t Cp1252ToUnicode(uint8_t byte);

// The byte for a character: the code page's own byte, or '?' for a
// character the code page does not hold.
uint8_t UnicodeToCp1252(char32_t code);

// Whole texts: 1252 bytes to UTF-16 and back.
std::u16string Cp1252ToUtf16(const char* bytes, size_t size);
std::string Utf16ToCp1252(const char16_t* text, size_t size);

}  // namespace basil
