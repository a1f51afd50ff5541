#include "engine/rawmem.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/lowmem.h"

namespace basil {
namespace {

constexpr uintptr_t kPage = 4096;

// Bytes from `at` to the end of its page: a read that stays inside one page
// cannot fault past the data that ends the text.
size_t ToPageEnd(uintptr_t at) { return kPage - (at % kPage); }

}  // namespace

Str TextAtAddress(const void* address) {
  auto at = reinterpret_cast<uintptr_t>(address);
  std::string text;
  char page[kPage];
  for (;;) {
    size_t n = ToPageEnd(at);
    CheckedCopy(page, reinterpret_cast<const void*>(at), n);
    if (const void* end = std::memchr(page, 0, n)) {
      text.append(page, static_cast<const char*>(end) - page);
      return Str(text);
    }
    text.append(page, n);
    at += n;
  }
}

bool EqualMemory(const void* a, const void* b, size_t bytes) {
  auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  char bufferA[kPage], bufferB[kPage];
  while (bytes > 0) {
    size_t n = std::min({bytes, ToPageEnd(pa), ToPageEnd(pb)});
    CheckedCopy(bufferA, reinterpret_cast<const void*>(pa), n);
    CheckedCopy(bufferB, reinterpret_cast<const void*>(pb), n);
    if (std::memcmp(bufferA, bufferB, n) != 0) return false;
    pa += n, pb += n, bytes -= n;
  }
  return true;
}

}  // namespace basil
