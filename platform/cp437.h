// Code page 437, the console's character set, and Unicode.
#pragma once
#include <cstdint>
#include <string>

namespace basil {

// The character a code page 437 byte shows on screen. Bytes 1-31 and 127
// are the control pictures of the PC character set (smiley, card suits,
// arrows, ...); 0 is a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// Appends the UTF-8 form of a character of the Basic Multilingual Plane
// (every character the console's code pages hold).
void AppendUtf8(std::string& out, char32_t code);

// Appends the UTF-8 form of the byte's screen character.
void AppendCp437AsUtf8(std::string& out, uint8_t byte);

// The code page 437 byte for a typed Unicode character: ASCII as it is, the
// characters of bytes 128-255 as those bytes, anything else as '?'.
uint8_t UnicodeToCp437(char32_t code);

}  // namespace basil
