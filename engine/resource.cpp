/*
 * Looks up embedded resources in the loaded image through the length-field positions that
 * LoadImage stored in rt.resources. Each result is a view into rt.image.
 */
#include "engine/resource.h"

#include <cstring>

namespace basil {

std::string_view ResourceAt(const Runtime& rt, int64_t position) {
  // The position must leave room for the 4-byte length field.
  if (position < 0 || position > int64_t{rt.size} - 4)
    Fail("No resource at image position %lld", static_cast<long long>(position));
  int32_t length;
  std::memcpy(&length, rt.code + position, 4);
  // Example: size 100, position 90 allows lengths 0..6.
  if (length < 0 || length > rt.size - (position + 4))
    Fail("The resource at image position %lld runs past the end of the program",
         static_cast<long long>(position));
  return {reinterpret_cast<const char*>(rt.code + position + 4), static_cast<size_t>(length)};
}

std::string_view ResourceNumbered(const Runtime& rt, int32_t number) {
  if (number < 0 || number >= rt.resourceCount)
    Fail("Resource %d does not exist (the program has %d)", number, rt.resourceCount);
  return ResourceAt(rt, rt.resources[number]);
}

}  // namespace basil
