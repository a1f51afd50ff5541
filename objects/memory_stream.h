// The bytes of a memory stream (class 47): one block of low memory, so that
// its address (the Memory member) fits the 32-bit numbers programs keep and
// the memory statements, built-in functions and library calls can use it.
// The block moves when the stream grows beyond it; Clear gives it back.
#pragma once
#include <cstdint>

#include "objects/streams.h"

namespace basil {

class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  ~MemoryStream() override;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  // The block's address; nullptr while the stream has none.
  uint8_t* Memory() { return data_; }
  // Empties the stream and gives its block back.
  void Clear();

  int64_t Read(void* to, int64_t count) override;
  void Write(const void* from, int64_t count) override;
  int64_t Size() override { return size_; }
  void SetSize(int64_t size) override;
  // At once: a count the stream cannot hold fails before anything is written.
  void WriteZeros(int64_t count) override;

 private:
  // Makes room for `size` bytes; the bytes beyond the old size are zero.
  void Grow(int64_t size);

  uint8_t* data_ = nullptr;
  int64_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace basil
