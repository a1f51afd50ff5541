/*
 * Texts and buffers for the shim functions over two kinds of ShimArg: kind 0 holds its own
 * characters and length, and any other kind holds a numeric value used as an address. Every read
 * and write goes through CheckedCopy, and only kind-0 writes are cut to the argument's length.
 */
#include "platform/shim_args.h"

#include <algorithm>
#include <cstring>

#include "engine/lowmem.h"
#include "engine/rawmem.h"

namespace basil {

std::optional<std::string> ShimText(const ShimArg& a) {
  if (a.kind == 0) return std::string(a.text(), a.length);
  if (a.value == 0) return std::nullopt;
  return TextAtAddress(a.address).str();
}

std::string ShimTextOr(const ShimArg& a) { return ShimText(a).value_or(std::string()); }

size_t ShimWrite(const ShimArg& a, const void* bytes, size_t count) {
  if (count == 0) return 0;
  if (a.kind == 0) count = std::min(count, a.length);
  CheckedCopy(a.address, bytes, count);
  return count;
}

void ShimRead(const ShimArg& a, void* to, size_t count) {
  if (count) CheckedCopy(to, a.address, count);
}

size_t ShimReturnText(const ShimArg& buffer, int32_t size, std::string_view text) {
  if (size <= 0) return 0;
  size_t room = static_cast<size_t>(size);
  // Example: size 10, a text argument of length 3 and text "hello" give room 4 and n 3, so "hel"
  // and a zero byte are written and 3 is returned.
  if (buffer.kind == 0) room = std::min(room, buffer.length + 1);  // its zero byte too
  if (room == 0) return 0;
  const size_t n = std::min(text.size(), room - 1);
  std::string bytes(text.substr(0, n));
  bytes.push_back('\0');
  CheckedCopy(buffer.address, bytes.data(), bytes.size());
  return n;
}

}  // namespace basil
