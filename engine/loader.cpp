/*
 * Finds a program image at the end of a file and walks its preamble into the Runtime. ExtractImage
 * treats the last four bytes as the image length and copies that many bytes from just before them.
 * LoadImage then owns those bytes and reads skip blocks (tag 10), resource blocks (tag 18) and one
 * data block, recording resource positions, the data origin and the position of the first opcode.
 * ElfEnd finds where the ELF contents of an executable end from its headers, so that main can take
 * what follows as an appended image. The two ElfContentsEnd overloads differ only in how header
 * bytes are fetched.
 */
#include "engine/loader.h"

#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace basil {

bool ExtractImage(const std::vector<uint8_t>& file, std::vector<uint8_t>& image, std::string& error,
                  uint32_t& trailer) {
  image.clear();
  trailer = 0;
  if (file.size() < 4) {
    error = "the file is too short to hold a program image";
    return false;
  }
  // The trailer is copied in host byte order. Example: for a 100-byte file whose trailer is 30,
  // the image is bytes 66..95.
  std::memcpy(&trailer, file.data() + file.size() - 4, 4);
  if (trailer == 0) return true;
  // The size is at least 4 here, so the subtraction cannot wrap. A trailer equal to size - 4 takes
  // every byte before it.
  if (trailer > file.size() - 4) {
    error = "the image length " + std::to_string(trailer) + " is larger than the file";
    return false;
  }
  auto end = file.end() - 4;
  image.assign(end - trailer, end);
  return true;
}

bool LoadImage(Runtime& rt, std::vector<uint8_t> image, std::string& error) {
  // Keeps the size representable in the int32_t fields of the runtime.
  if (image.size() > 0x7FFFFFF0u) {
    error = "the image is too large";
    return false;
  }
  // code points into rt.image's buffer, so the image must never be resized after this.
  rt.image = std::move(image);
  rt.code = rt.image.data();
  rt.size = static_cast<int32_t>(rt.image.size());
  // The walk uses 64-bit sums, so adding a block length to pos cannot overflow.
  int64_t pos = 0;
  const int64_t size = rt.size;
  auto fail = [&](const char* what) {
    error = what;
    // On failure rt.pos records where the walk stopped, clamped into 0..size.
    rt.pos = static_cast<int32_t>(std::clamp<int64_t>(pos, 0, size));
    return false;
  };
  auto tag = [&](uint8_t& out) {
    if (pos >= size) return false;
    out = rt.code[pos++];
    return true;
  };
  auto length = [&](int32_t& out) {
    if (pos + 4 > size) return false;
    std::memcpy(&out, rt.code + pos, 4);
    pos += 4;
    return true;
  };

  uint8_t t;
  int32_t n;
  if (!tag(t)) return fail("the image ends inside its preamble");
  // Example: tag 10 with length 12 covers the 4-byte length field plus 8 payload bytes, so any
  // length below 4 is rejected.
  while (t == 10) {  // skip blocks: the length counts itself
    if (!length(n)) return fail("the image ends inside a skip block");
    if (n < 4 || pos + (n - 4) > size) return fail("a skip block's length points past the end of the image");
    pos += n - 4;
    if (!tag(t)) return fail("the image ends inside its preamble");
  }
  rt.resourceCount = 0;
  while (t == 18) {  // resource blocks: the length does not count itself
    if (rt.resourceCount == kMaxResources) return fail("the image has more than 201 resource blocks");
    // The table holds the position of each block's length field, which is what ResourceAt reads.
    rt.resources[rt.resourceCount] = static_cast<int32_t>(pos);
    if (!length(n)) return fail("the image ends inside a resource block");
    // Example: a length field at 5 holding 3 leaves pos at 9, then 12 after the payload. A zero
    // length is allowed.
    if (n < 0 || pos + n > size) return fail("a resource block's length points past the end of the image");
    ++rt.resourceCount;
    pos += n;
    if (!tag(t)) return fail("the image ends inside its preamble");
  }
  // The data block: any other tag, then a length that counts itself.
  if (!length(n)) return fail("the image ends inside its data block");
  // Both are set to the first data byte before the length check, so a failing walk still leaves
  // them set.
  rt.dataOrigin = rt.dataPointer = static_cast<int32_t>(pos);
  if (n < 4 || pos + (n - 4) > size) return fail("the data block's length points past the end of the image");
  pos += n - 4;
  rt.pos = static_cast<int32_t>(pos);
  return true;
}

// `read(offset, buffer, count)` fills `buffer` from the file; false past its end.
template <class Read> static uint64_t ElfEnd(Read read) {
  Elf64_Ehdr eh;
  if (!read(0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64)
    return 0;
  // The walk starts from the end of the section header table. Example: e_shoff 1000, 10 entries of
  // 64 bytes gives 1640.
  uint64_t end = eh.e_shoff + uint64_t{eh.e_shnum} * eh.e_shentsize;
  for (unsigned i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    // A header that cannot be read stops the loop; end keeps what the headers read so far gave.
    if (!read(eh.e_phoff + uint64_t{i} * eh.e_phentsize, &ph, sizeof ph)) break;
    end = std::max<uint64_t>(end, ph.p_offset + ph.p_filesz);
  }
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh;
    if (!read(eh.e_shoff + uint64_t{i} * eh.e_shentsize, &sh, sizeof sh)) break;
    // SHT_NOBITS sections take no bytes in the file, so they cannot extend its end.
    if (sh.sh_type != SHT_NOBITS) end = std::max<uint64_t>(end, sh.sh_offset + sh.sh_size);
  }
  return end;
}

uint64_t ElfContentsEnd(const std::vector<uint8_t>& file) {
  return ElfEnd([&](uint64_t at, void* to, size_t n) {
    // The check is written as n > size - at so that at + n cannot wrap.
    if (at > file.size() || n > file.size() - at) return false;
    std::memcpy(to, file.data() + at, n);
    return true;
  });
}

uint64_t ElfContentsEnd(int fd) {
  // The headers sit near the start (program headers) and at the end
  // (section headers) of the file: each is read once, in one request, and
  // the header reads are served from those copies.
  Elf64_Ehdr eh;
  // A short read returns 0, as for a file that is not ELF.
  if (pread(fd, &eh, sizeof eh, 0) != static_cast<ssize_t>(sizeof eh)) return 0;
  std::vector<uint8_t> ph(size_t{eh.e_phnum} * eh.e_phentsize), sh(size_t{eh.e_shnum} * eh.e_shentsize);
  // When a table cannot be read whole, its flag stays false and lookups fall back to pread.
  bool havePh = pread(fd, ph.data(), ph.size(), static_cast<off_t>(eh.e_phoff)) == static_cast<ssize_t>(ph.size());
  bool haveSh = pread(fd, sh.data(), sh.size(), static_cast<off_t>(eh.e_shoff)) == static_cast<ssize_t>(sh.size());
  return ElfEnd([&](uint64_t at, void* to, size_t n) {
    // Header reads at offset 0 are served from the copy read above.
    if (at == 0 && n <= sizeof eh) return std::memcpy(to, &eh, n), true;
    for (auto [block, from, ok] : {std::tuple{&ph, uint64_t{eh.e_phoff}, havePh}, std::tuple{&sh, uint64_t{eh.e_shoff}, haveSh}}) {
      // A read is served from a table copy only when it lies wholly inside that copy.
      if (ok && at >= from && at + n <= from + block->size()) return std::memcpy(to, block->data() + (at - from), n), true;
    }
    return pread(fd, to, n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
  });
}

}  // namespace basil
