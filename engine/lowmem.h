// Memory that programs can take the address of.
//
// Programs keep addresses in signed 32-bit variables, so every block whose
// address a program can see (numeric stores, string characters, record
// buffers) comes from here and lies below 2 GiB (mmap with MAP_32BIT).
#pragma once
#include <cstddef>
#include <cstdint>

namespace basil {

// Returns a block of at least `bytes` bytes below 2 GiB; throws RunError
// "Out of memory" when the low address range is exhausted.
void* LowAlloc(size_t bytes);
// The most low memory (in bytes) the run may hold at once; beyond it
// allocations fail with "Out of memory". The fuzzing harness lowers it.
void SetLowMemoryLimit(size_t bytes);
// Frees a block; `bytes` must be the size it was allocated with.
void LowFree(void* block, size_t bytes);
// The size class LowAlloc really hands out for a request (callers that grow
// buffers use the slack).
size_t LowCapacity(size_t bytes);

// Copies between raw program addresses without trusting them: an address
// range that is not mapped for the access is a RunError
// "Access violation at address 0x...", never a crash.
void CheckedCopy(void* to, const void* from, size_t bytes);
void CheckedFill(void* to, uint8_t value, size_t bytes);
// Copies up to `bytes` bytes from `from`, stopping where memory can no
// longer be read; returns how many were copied.
size_t CopyReadable(void* to, const void* from, size_t bytes);
// True when `bytes` bytes at `address` can be read.
bool Readable(const void* address, size_t bytes);

}  // namespace basil
