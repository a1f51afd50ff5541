// A file opened for a file-stream slot (class 46), read and written at the
// stream's position with pread/pwrite, so nothing is buffered and every
// write is in the file when the member returns.
//
// Open modes are the class library's numbers: 0 read, 1 write, 2 read and
// write, in the low two bits; a mode whose bits 8-15 are all set (65535,
// 65280) creates the file, or empties an existing one, for reading and
// writing. Share modes (0, 16, 32, 48, 64 in bits 4-6) are accepted and
// change nothing: every file is open to other programs, as deny-none (64),
// which the engine adds to every mode, asks.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "objects/streams.h"

namespace basil {

class FileStream final : public Stream {
 public:
  // Opens the program's file `name`; nullptr when it cannot, with the
  // platform's message ("Cannot open file "NAME". No such file or
  // directory") in `error`.
  static std::unique_ptr<FileStream> Open(std::string_view name, int32_t mode, std::string* error);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  int Descriptor() const { return fd_; }

  int64_t Read(void* to, int64_t count) override;
  void Write(const void* from, int64_t count) override;
  int64_t Size() override;
  void SetSize(int64_t size) override;

 private:
  explicit FileStream(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace basil
