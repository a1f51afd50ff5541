// The string functions of the expression language that need nothing from the
// evaluator. Numeric arguments are passed as the evaluator holds them
// (doubles); each function applies the Round or Trunc its rule names, so a
// value outside the 32-bit range fails with "Invalid floating point
// operation". Positions are 1-based; strings are bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace basil {

// Largest result of the numeric form of the repeated-character function.
inline constexpr int kMaxRepeatedCodeLength = 2048;
// Highest position at which string minus still finds an occurrence.
inline constexpr size_t kMaxMinusPosition = 32767;

// The part functions return a view into s, so that a caller holding s in a
// shared string can hand back the same string when the part is all of it.
std::string_view LeftPart(std::string_view s, double count);             // first Round(count)
// Last Round(count) characters. The start length - count + 1 is computed in
// 16 bits; a start <= 0 gives the whole string.
std::string_view RightPart(std::string_view s, double count);
std::string_view MiddlePart(std::string_view s, double start, double count);  // start < 1 counts as 1
std::string_view TrimLeft(std::string_view s);                           // spaces (byte 32) only
std::string_view TrimRight(std::string_view s);
char CharacterByte(double code);                                         // low 8 bits of Round(code)
std::string CharacterText(double code);
int32_t CharacterCode(std::string_view s);                               // first byte, 0 when empty
// Case changes of ASCII letters only, in place or on a copy.
void UpperCaseInPlace(char* bytes, size_t length);
void LowerCaseInPlace(char* bytes, size_t length);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string ReversedText(std::string_view s);
std::string Spaces(double count);                                        // Trunc(count) spaces

// Find, two-argument form: position of t in s, 0 when absent or t is empty.
int32_t FindText(std::string_view s, std::string_view t);
// Find, three-argument form: t searched in s from Round(start) on (a start
// below 1 counts as 1); the position in s, or 0.
int32_t FindTextFrom(double start, std::string_view s, std::string_view t);
// Find last, two-argument form: position of the last t in s, or 0.
int32_t FindLastText(std::string_view s, std::string_view t);
// Find last, three-argument form: the last t lying entirely within the first
// Round(start) characters (a start below 1 counts as 1), or 0.
int32_t FindLastTextWithin(double start, std::string_view s, std::string_view t);

// Repeated character, text form: the first byte of c (0 when empty) repeated
// Round(count) times, the count taken as a signed 16-bit number.
std::string RepeatedChar(double count, std::string_view c);
// Repeated character, numeric form: byte Round(code) repeated Round(count)
// times, at most kMaxRepeatedCodeLength.
std::string RepeatedCharCode(double count, double code);

std::string HexText(double x);  // Round(x), 8 upper-case digits, two's complement
// s with Round(count) characters removed at Round(start); unchanged when
// start is outside 1..length.
std::string DeleteText(std::string_view s, double start, double count);
// t inserted into s before Round(pos); pos < 1 counts as 1, past the end appends.
std::string InsertText(std::string_view t, std::string_view s, double pos);
// length(t) characters deleted from s at Round(pos), then t inserted there.
std::string OverwriteText(std::string_view s, std::string_view t, double pos);

// Base conversion: digits of s in base Round(from) (last character least
// significant; "A" = 10, no lower case), summed in 32 bits, written in base
// Round(to); 0 or a negative sum gives "". A target base below 2 fails.
std::string ConvertBase(std::string_view s, double from, double to);
// Round(x) written in base 2 through ConvertBase of its decimal text.
std::string BinaryText(double x);

// Field Round(n) of s, fields separated by `delimiter` ("" when missing).
std::string FieldText(std::string_view s, std::string_view delimiter, double n);
// Non-overlapping occurrences of t in s from the left; 0 when t is empty.
int32_t CountOccurrences(std::string_view s, std::string_view t);
// Every non-overlapping `from` replaced by `to`; s unchanged when `from` is empty.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// String minus: the first occurrence of t is deleted again and again until
// none is left, or until the first one starts after kMaxMinusPosition.
std::string RemoveOccurrences(std::string_view s, std::string_view t);

}  // namespace basil
