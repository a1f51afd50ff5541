// A growable byte stream in low memory: the numeric scalar and array stores,
// record buffers. Elements are read and written at byte offsets; an access
// outside the stream is a run-time error, never undefined behaviour.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/error.h"

namespace basil {

class ByteStore {
 public:
  ByteStore() = default;
  ByteStore(const ByteStore& other) { *this = other; }
  ByteStore& operator=(const ByteStore& other);
  ~ByteStore();

  int64_t size() const { return size_; }
  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }

  // Extends the stream with zero bytes up to `size` (never shrinks).
  void GrowTo(int64_t size);
  void Append(const void* bytes, int64_t count);
  void Truncate(int64_t size) { if (size < size_) size_ = size; }

  // True when `count` bytes at `offset` lie inside the stream.
  bool Holds(int64_t offset, int64_t count) const {
    return offset >= 0 && offset <= size_ - count;
  }
  template <class T> T Get(int64_t offset) const {
    if (!Holds(offset, sizeof(T))) OutOfRange(offset);
    T value;
    std::memcpy(&value, data_ + offset, sizeof(T));
    return value;
  }
  template <class T> void Put(int64_t offset, T value) {
    if (!Holds(offset, sizeof(T))) OutOfRange(offset);
    std::memcpy(data_ + offset, &value, sizeof(T));
  }

 private:
  [[noreturn]] void OutOfRange(int64_t offset) const;
  uint8_t* data_ = nullptr;
  int64_t size_ = 0;
  int64_t capacity_ = 0;
};

}  // namespace basil
