// Automation arguments converted to the D-Bus type a member declares, the
// way the class library's variant conversion would: numbers rounded half to
// even for integer types and range-checked, texts parsed as numbers,
// numbers written as texts, Booleans from numbers. Plain data, no bus:
// internal to platform/ and tested on its own.
#pragma once
#include <cstdint>
#include <string>

#include "platform/automation.h"

namespace basil::automation {

// One argument ready for the bus. `type` is the D-Bus type code; for 'v' the
// value inside is `inner`. Integers of signed types are in `i`, unsigned in
// `u`; texts (UTF-8, object paths, signatures) in `text`.
struct Wire {
  char type = 0;
  char inner = 0;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  bool b = false;
  std::string text;
};

// Converts `value` to the single complete type `signature` (one type code,
// or a container type, which no engine value can become). False with
// *error set ("Type mismatch", "Overflow") when it cannot.
bool Coerce(const Value& value, std::string_view signature, Wire* out, std::string* error);

// Code page 1252 bytes to UTF-8 and back (characters outside the code page
// become '?'). A zero byte ends the text: the bus carries no zero bytes.
std::string Utf8FromCp1252(std::string_view bytes);
std::string Cp1252FromUtf8(std::string_view utf8);

}  // namespace basil::automation
