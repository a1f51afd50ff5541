// Helpers the shim functions share for reading and writing through their
// arguments: texts given as text or as an address, output buffers written
// only within their bounds, and every raw address checked.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shims.h"

namespace basil {

// The text an argument stands for: a text argument's characters, the
// zero-terminated text at a numeric argument's address, or nullopt for the
// null address 0 (the "no text" that several functions give a meaning).
std::optional<std::string> ShimText(const ShimArg& a);
// The same with nullopt taken as "".
std::string ShimTextOr(const ShimArg& a);

// Writes `bytes` to the argument's memory: within a text argument's length
// (more is cut), or at its address with every byte checked. Returns how
// many bytes were written.
size_t ShimWrite(const ShimArg& a, const void* bytes, size_t count);
// Reads `count` bytes from the argument's memory (checked).
void ShimRead(const ShimArg& a, void* to, size_t count);

// Copies `text` into a buffer of `size` bytes at the argument, cut to
// size - 1 and zero-terminated, as the string functions return text.
// Returns the number of characters copied (without the zero).
size_t ShimReturnText(const ShimArg& buffer, int32_t size, std::string_view text);

inline ShimResult Int(int32_t v) {
  ShimResult r;
  r.integer = v;
  r.real = v;
  return r;
}

}  // namespace basil
