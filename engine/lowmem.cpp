#include "engine/lowmem.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/error.h"

namespace basil {
namespace {

// Small blocks come from size classes carved out of 1 MiB chunks; each class
// keeps a free list threaded through its free blocks. Large blocks are
// mapped one by one.
constexpr size_t kLargest = 64 * 1024;
constexpr size_t kChunk = 1024 * 1024;
constexpr int kClasses = 13;  // 16 << 0 .. 16 << 12 = 64 KiB

struct FreeBlock { FreeBlock* next; };

FreeBlock* freeLists[kClasses];
size_t limit = size_t{3} << 29;  // 1.5 GiB of the 2 GiB below the line
size_t mapped = 0;
char* chunkNext = nullptr;
char* chunkEnd = nullptr;

[[noreturn]] void OutOfMemory() { Fail("Out of memory"); }

void* MapLow(size_t bytes) {
  if (bytes > limit - std::min(mapped, limit)) OutOfMemory();
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (p == MAP_FAILED) OutOfMemory();
  mapped += bytes;
  return p;
}

int ClassOf(size_t bytes) {
  int c = 0;
  size_t size = 16;
  while (size < bytes) size <<= 1, ++c;
  return c;
}

size_t PageRound(size_t bytes) {
  size_t page = 4096;
  return (bytes + page - 1) & ~(page - 1);
}

}  // namespace

void SetLowMemoryLimit(size_t bytes) { limit = bytes; }

size_t LowCapacity(size_t bytes) {
  if (bytes > kLargest) return PageRound(bytes);
  return size_t{16} << ClassOf(bytes);
}

void* LowAlloc(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest) {
    if (bytes > (size_t{1} << 31)) OutOfMemory();
    return MapLow(PageRound(bytes));
  }
  int c = ClassOf(bytes);
  if (FreeBlock* b = freeLists[c]) {
    freeLists[c] = b->next;
    return b;
  }
  size_t size = size_t{16} << c;
  if (static_cast<size_t>(chunkEnd - chunkNext) < size) {
    chunkNext = static_cast<char*>(MapLow(kChunk));
    chunkEnd = chunkNext + kChunk;
  }
  void* p = chunkNext;
  chunkNext += size;
  return p;
}

void LowFree(void* block, size_t bytes) {
  if (!block) return;
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest) {
    munmap(block, PageRound(bytes));
    mapped -= std::min(mapped, PageRound(bytes));
    return;
  }
  int c = ClassOf(bytes);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = freeLists[c];
  freeLists[c] = b;
}

// process_vm_readv / writev on our own process copy memory through the
// kernel, which reports a bad address with EFAULT instead of a fault.
static bool KernelCopy(void* to, const void* from, size_t bytes, const void** bad) {
  // Probe the source by reading it into a bounce buffer, then the target by
  // writing it; a range that is valid for both is copied with memmove, so
  // overlapping ranges behave as a memory move.
  std::vector<char> bounce(bytes);
  iovec local{bounce.data(), bytes};
  iovec remote{const_cast<void*>(from), bytes};
  if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(bytes)) {
    *bad = from;
    return false;
  }
  iovec target{to, bytes};
  if (process_vm_writev(getpid(), &local, 1, &target, 1, 0) != static_cast<ssize_t>(bytes)) {
    *bad = to;
    return false;
  }
  return true;
}

[[noreturn]] static void AccessViolation(const void* address) {
  Fail("Access violation at address 0x%08llX",
       static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
}

void CheckedCopy(void* to, const void* from, size_t bytes) {
  if (bytes == 0) return;
  const void* bad = nullptr;
  if (!KernelCopy(to, from, bytes, &bad)) AccessViolation(bad);
}

void CheckedFill(void* to, uint8_t value, size_t bytes) {
  if (bytes == 0) return;
  std::vector<char> pattern(bytes, static_cast<char>(value));
  iovec local{pattern.data(), bytes};
  iovec target{to, bytes};
  if (process_vm_writev(getpid(), &local, 1, &target, 1, 0) != static_cast<ssize_t>(bytes))
    AccessViolation(to);
}

size_t CopyReadable(void* to, const void* from, size_t bytes) {
  // Page by page, so that the copy stops exactly where the mapping ends.
  constexpr uintptr_t kPage = 4096;
  size_t done = 0;
  while (done < bytes) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(from) + done;
    const size_t n = std::min<size_t>(bytes - done, kPage - at % kPage);
    iovec local{static_cast<char*>(to) + done, n};
    iovec remote{reinterpret_cast<void*>(at), n};
    if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(n)) break;
    done += n;
  }
  return done;
}

bool Readable(const void* address, size_t bytes) {
  if (bytes == 0) return true;
  std::vector<char> bounce(bytes);
  iovec local{bounce.data(), bytes};
  iovec remote{const_cast<void*>(address), bytes};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(bytes);
}

}  // namespace basil
