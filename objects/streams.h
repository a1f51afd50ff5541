// Byte streams: the files of the file-stream slots (class 46) and the memory
// streams (class 47), and how other classes load and save through them.
//
// A stream has a size and a position; the position may stand beyond the
// end (reads there give nothing, a write there first fills the gap with
// zero bytes). Every failure is a run-time error with the platform's text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime.h"
#include "objects/member_table.h"

namespace basil {

class Stream {
 public:
  virtual ~Stream() = default;
  // Reads up to `count` bytes at the position into `to` and moves past
  // them; returns how many there were (fewer at the end, none beyond it).
  virtual int64_t Read(void* to, int64_t count) = 0;
  // Writes `count` bytes at the position and moves past them, growing the
  // stream when they reach beyond its end.
  virtual void Write(const void* from, int64_t count) = 0;
  virtual int64_t Size() = 0;
  // Cuts or extends (with zero bytes) the stream; a position beyond the new
  // end moves back to it.
  virtual void SetSize(int64_t size) = 0;
  // Writes `count` zero bytes.
  virtual void WriteZeros(int64_t count);

  int64_t Position() const { return position_; }
  // A negative position is a run-time error.
  void SetPosition(int64_t position);
  // Origin 0 from the start, 1 from the position, 2 from the end; returns
  // the new position.
  int64_t Seek(int64_t offset, int origin);

 protected:
  int64_t position_ = 0;
};

// Everything from the position to the end (the position moves there).
std::string ReadRest(Stream& s);
void WriteBytes(Stream& s, std::string_view bytes);
// Exactly `count` bytes read, or the platform's "Stream read error".
void ReadExactly(Stream& s, void* to, int64_t count);

// The stream an object operand names: class 46 an open file-stream slot,
// class 47 a memory stream. A slot that holds no open file is a run-time
// error, and so is any other class (the invalid-cast error).
Stream& StreamOf(Runtime& rt, const ObjRef& ref);

}  // namespace basil
