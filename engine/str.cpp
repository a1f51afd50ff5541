/*
 * Implements the copy-on-write string on blocks from low memory: a 12-byte header, the bytes, then
 * a zero byte. Every write goes through Reserve, which keeps the block for a sole owner with
 * enough room and otherwise copies into a fresh block and releases the old one. An empty string
 * holds no block, so Release is how a string's length reaches zero.
 */
#include "engine/str.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/lowmem.h"

namespace basil {

namespace {
constexpr size_t kHeader = 12;  // refs, length, capacity
constexpr size_t kMaxLength = 0x7FFFFFF0;
}  // namespace

Str::Rep* Str::Allocate(size_t capacity) {
  if (capacity > kMaxLength) Fail("Out of memory: string of %zu bytes", capacity);
  size_t bytes = LowCapacity(kHeader + capacity + 1);
  auto* rep = static_cast<Rep*>(LowAlloc(bytes));
  rep->refs = 1;
  rep->length = 0;
  // Rounded-up room becomes usable capacity: if LowCapacity turned the 18 bytes asked for a 5-byte
  // string into 32, capacity would be 32 - 12 - 1 = 19.
  rep->capacity = static_cast<uint32_t>(bytes - kHeader - 1);
  return rep;
}

// Recomputes the byte count from capacity, so capacity must stay as Allocate recorded it.
void Str::Free(Rep* rep) { LowFree(rep, kHeader + rep->capacity + 1); }

void Str::Assign(const char* bytes, size_t length) {
  Release();
  if (length == 0) return;
  rep_ = Allocate(length);
  std::memcpy(rep_->bytes, bytes, length);
  rep_->bytes[length] = 0;
  rep_->length = static_cast<uint32_t>(length);
}

Str Str::Repeat(char byte, size_t length) {
  Str s = Uninitialised(length);
  if (length) std::memset(s.rep_->bytes, byte, length);
  return s;
}

Str Str::Uninitialised(size_t length) {
  Str s;
  if (length == 0) return s;
  s.rep_ = Allocate(length);
  s.rep_->length = static_cast<uint32_t>(length);
  s.rep_->bytes[length] = 0;
  return s;
}

void Str::Reserve(size_t capacity) {
  // A shared block is copied even when it is large enough, so writes never reach the other owners.
  if (rep_ && rep_->refs == 1 && rep_->capacity >= capacity) return;
  size_t length = size();
  Rep* fresh = Allocate(std::max(capacity, length));
  if (length) std::memcpy(fresh->bytes, rep_->bytes, length);
  fresh->bytes[length] = 0;
  fresh->length = static_cast<uint32_t>(length);
  Release();
  rep_ = fresh;
}

char* Str::MutableData() {
  if (!rep_) return const_cast<char*>("");
  if (rep_->refs > 1) Reserve(rep_->length);
  return rep_->bytes;
}

void Str::Append(const char* bytes, size_t length) {
  if (length == 0) return;
  size_t old = size();
  if (!rep_ || rep_->refs > 1 || rep_->capacity < old + length) {
    // Grow geometrically so that repeated appends stay linear overall.
    size_t want = old + length;
    if (old > 0) want = std::max(want, old + old / 2);
    // `bytes` may point into our own block, which Reserve frees.
    if (rep_ && bytes >= rep_->bytes && bytes < rep_->bytes + old) {
      // This extra reference keeps the old block alive through Reserve, so `bytes` stays readable
      // for the copy below.
      Str keep = *this;
      Reserve(want);
      std::memcpy(rep_->bytes + old, bytes, length);
      rep_->length = static_cast<uint32_t>(old + length);
      rep_->bytes[old + length] = 0;
      return;
    }
    Reserve(want);
  }
  std::memcpy(rep_->bytes + old, bytes, length);
  rep_->length = static_cast<uint32_t>(old + length);
  rep_->bytes[old + length] = 0;
}

void Str::Resize(size_t length) {
  size_t old = size();
  if (length == old) return;
  if (length == 0) { Release(); return; }
  Reserve(length);
  if (length > old) std::memset(rep_->bytes + old, 0, length - old);
  rep_->length = static_cast<uint32_t>(length);
  rep_->bytes[length] = 0;
}

int Str::Compare(const Str& other) const {
  size_t a = size(), b = other.size();
  // Ties over the common prefix go to the shorter string: "ab" against "abc" gives -1.
  int c = std::memcmp(data(), other.data(), std::min(a, b));
  if (c != 0) return c < 0 ? -1 : 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace basil
