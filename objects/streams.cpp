/*
 * Positioning rules shared by every stream kind, byte helpers built only on the virtual Read and
 * Write, and the lookup from an object operand to its stream. A memory stream hands back its own
 * bytes, while a file-stream slot must hold an open file.
 */
#include "objects/streams.h"

#include <algorithm>
#include <vector>

#include "engine/error.h"
#include "objects/classes.h"
#include "objects/registry.h"
#include "objects/stream_objects.h"

namespace basil {

void Stream::SetPosition(int64_t position) {
  if (position < 0) Fail("Stream position %lld is negative", static_cast<long long>(position));
  position_ = position;
}

int64_t Stream::Seek(int64_t offset, int origin) {
  // Origin 2 counts from Size(), so Seek(-4, 2) on a 10-byte stream lands at 6; any origin other
  // than 1 or 2 counts from 0, and a negative result fails in SetPosition.
  const int64_t from = origin == 1 ? position_ : origin == 2 ? Size() : 0;
  SetPosition(from + offset);
  return position_;
}

std::string ReadRest(Stream& s) {
  const int64_t left = s.Size() - s.Position();
  // A position past the end makes `left` negative, which is clamped to an empty buffer; the buffer
  // is then cut to the count Read really returned.
  std::string bytes(static_cast<size_t>(std::max<int64_t>(left, 0)), '\0');
  bytes.resize(static_cast<size_t>(s.Read(bytes.data(), static_cast<int64_t>(bytes.size()))));
  return bytes;
}

void WriteBytes(Stream& s, std::string_view bytes) { s.Write(bytes.data(), static_cast<int64_t>(bytes.size())); }

void Stream::WriteZeros(int64_t count) {
  // One shared 64 KiB buffer of zeros, so 150000 zeros go out as 65536, 65536 and 18928 bytes.
  static const std::vector<char> zeros(65536, 0);
  while (count > 0) {
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(zeros.size()));
    Write(zeros.data(), n);
    count -= n;
  }
}

void ReadExactly(Stream& s, void* to, int64_t count) {
  if (s.Read(to, count) != count) Fail("Stream read error");
}

FileStreamSlot::FileStreamSlot(int32_t index) : Object(kFileStream, index) {}
MemoryStreamObject::MemoryStreamObject(int32_t index) : Object(kMemoryStream, index) {}

Stream& StreamOf(Runtime& rt, const ObjRef& ref) {
  if (ref.cls == kMemoryStream) return static_cast<MemoryStreamObject&>(ObjectAt(rt, kMemoryStream, ref.index)).bytes;
  if (ref.cls != kFileStream) Fail("Invalid class typecast");
  auto& slot = static_cast<FileStreamSlot&>(ObjectAt(rt, kFileStream, ref.index));
  if (!slot.file) Fail("File stream %d is not open", ref.index);
  return *slot.file;
}

}  // namespace basil
