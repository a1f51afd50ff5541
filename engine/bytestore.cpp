/*
 * Implements ByteStore's storage on LowAlloc and LowFree. Growth zero-fills new bytes, and any bad
 * offset fails through Fail. Copy assignment reuses Append, so the copy's capacity follows its own
 * growth.
 */
#include "engine/bytestore.h"

#include <algorithm>

#include "engine/lowmem.h"

namespace basil {

ByteStore& ByteStore::operator=(const ByteStore& other) {
  if (this == &other) return *this;
  // Keeps the existing buffer and refills it from the start.
  size_ = 0;
  Append(other.data_, other.size_);
  return *this;
}

ByteStore::~ByteStore() { LowFree(data_, static_cast<size_t>(capacity_)); }

void ByteStore::GrowTo(int64_t size) {
  if (size <= size_) return;
  // Requests above 2^31 bytes fail as out of memory.
  if (size > (int64_t{1} << 31)) Fail("Out of memory: store of %lld bytes", static_cast<long long>(size));
  if (size > capacity_) {
    // Grows by at least half: capacity 100 and size 101 ask for 150 before LowCapacity adjusts it.
    int64_t want = std::max<int64_t>(size, capacity_ + capacity_ / 2);
    want = static_cast<int64_t>(LowCapacity(static_cast<size_t>(want)));
    auto* fresh = static_cast<uint8_t*>(LowAlloc(static_cast<size_t>(want)));
    if (size_) std::memcpy(fresh, data_, static_cast<size_t>(size_));
    LowFree(data_, static_cast<size_t>(capacity_));
    data_ = fresh;
    capacity_ = want;
  }
  // Also clears bytes left behind by Truncate when no reallocation happened.
  std::memset(data_ + size_, 0, static_cast<size_t>(size - size_));
  size_ = size;
}

void ByteStore::Append(const void* bytes, int64_t count) {
  if (count <= 0) return;
  auto* from = static_cast<const uint8_t*>(bytes);
  // GrowTo may free the buffer this source points into, so the bytes are copied out first.
  if (from >= data_ && from < data_ + size_) {  // appending part of ourselves
    ByteStore copy;
    copy.Append(from, count);
    Append(copy.data_, count);
    return;
  }
  int64_t at = size_;
  GrowTo(size_ + count);
  std::memcpy(data_ + at, from, static_cast<size_t>(count));
}

void ByteStore::OutOfRange(int64_t offset) const {
  Fail("Position %lld is outside a store of %lld bytes", static_cast<long long>(offset),
       static_cast<long long>(size_));
}

}  // namespace basil
