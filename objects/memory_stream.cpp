/*
 * Keeps a memory stream's bytes in one block of low memory: data_ holds capacity_ bytes, the first
 * size_ of them are the content, and position_ is where Read and Write go next. Write and
 * WriteZeros extend the content through Grow, which reallocates to at least half again the old
 * capacity, copies the content over and zero-fills up to the new size. SetSize grows the same way
 * or only shortens, keeping the block. The destructor and Clear release the block with LowFree,
 * passing its capacity.
 */
#include "objects/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/error.h"
#include "engine/lowmem.h"

namespace basil {
namespace {

// Positions and sizes are 32-bit numbers in programs.
constexpr int64_t kLargest = INT32_MAX;

}  // namespace

MemoryStream::~MemoryStream() { LowFree(data_, capacity_); }

void MemoryStream::Clear() {
  LowFree(data_, capacity_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  position_ = 0;
}

void MemoryStream::Grow(int64_t size) {
  // The limit is checked before any allocation, so a write or SetSize past INT32_MAX bytes fails
  // and leaves the content as it was.
  if (size > kLargest) Fail("Out of memory: a memory stream of %lld bytes", static_cast<long long>(size));
  if (static_cast<size_t>(size) > capacity_) {
    // Growth is at least half again the old capacity, then passed through LowCapacity: with
    // capacity 100, a request for 120 asks for max(120, 150) = 150 before LowCapacity sees it.
    const size_t want = LowCapacity(std::max<size_t>(static_cast<size_t>(size), capacity_ + capacity_ / 2));
    auto* block = static_cast<uint8_t*>(LowAlloc(want));
    // Only the content (size_ bytes) is copied; the spare tail of the old block is not.
    if (size_ > 0) std::memcpy(block, data_, static_cast<size_t>(size_));
    LowFree(data_, capacity_);
    data_ = block;
    capacity_ = want;
  }
  // The block may hold bytes of an earlier, longer content.
  if (size > size_) std::memset(data_ + size_, 0, static_cast<size_t>(size - size_));
  size_ = size;
}

int64_t MemoryStream::Read(void* to, int64_t count) {
  // Nothing is read for a non-positive count or at or past the end; a short read returns fewer
  // bytes than asked, e.g. 4 when asking 10 at 6 of size 10.
  if (count <= 0 || position_ >= size_) return 0;
  const int64_t n = std::min(count, size_ - position_);
  std::memcpy(to, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

void MemoryStream::Write(const void* from, int64_t count) {
  if (count <= 0) return;
  const int64_t end = position_ + count;
  const auto* bytes = static_cast<const uint8_t*>(from);
  // Only a write that will grow can move the block, so the copy is made just in that case; a write
  // from inside the block that fits uses memmove below, which handles overlap.
  if (end > size_ && bytes >= data_ && bytes < data_ + capacity_) {
    // The stream's own bytes (a program gave its Memory address): growing
    // moves them, so they are copied first.
    std::string copy(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    Write(copy.data(), count);
    return;
  }
  // Writing past the end grows the content to the write's end; a position beyond the old size
  // leaves the gap zeroed by Grow.
  if (end > size_) Grow(end);
  std::memmove(data_ + position_, from, static_cast<size_t>(count));
  position_ = end;
}

void MemoryStream::WriteZeros(int64_t count) {
  if (count <= 0) return;
  const int64_t end = position_ + count;
  if (end > size_) Grow(end);
  std::memset(data_ + position_, 0, static_cast<size_t>(count));
  position_ = end;
}

// Shrinking keeps capacity and the old bytes; a later Grow zeroes them again before they become
// content.
void MemoryStream::SetSize(int64_t size) {
  if (size < 0) Fail("Stream size %lld is negative", static_cast<long long>(size));
  if (size > size_) Grow(size);
  else size_ = size;
  // The position is pulled back to the new end, so a Read after shrinking returns 0.
  if (position_ > size_) position_ = size_;
}

}  // namespace basil
