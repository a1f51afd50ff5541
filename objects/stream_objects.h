// The objects of the stream classes: a file-stream slot (class 46) holds an
// open file between its Open and Close members, a memory stream (class 47)
// its bytes from its declaration on.
#pragma once
#include <memory>

#include "objects/file_stream.h"
#include "objects/memory_stream.h"
#include "objects/object.h"

namespace basil {

struct FileStreamSlot : Object {
  explicit FileStreamSlot(int32_t index);
  std::unique_ptr<FileStream> file;  // nullptr: never opened, or closed
};

struct MemoryStreamObject : Object {
  explicit MemoryStreamObject(int32_t index);
  MemoryStream bytes;
};

}  // namespace basil
