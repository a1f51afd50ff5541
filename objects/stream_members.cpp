// File streams (class 46) and memory streams (class 47): their members.
//
// Both classes share the members that only need a stream; a file-stream
// slot must hold an open file for every member but Open, or the member is a
// run-time error that touches nothing. Counts below 0 are run-time errors;
// reads beyond the end give what there is.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/convert.h"
#include "engine/lowmem.h"
#include "engine/rawmem.h"
#include "objects/classes.h"
#include "objects/member_table.h"
#include "objects/stream_objects.h"
#include "objects/stream_transfers.h"

namespace basil {
namespace {

using enum Opd;

constexpr int64_t kBlock = 65536;

Object* CreateFileStream(Runtime&, int32_t index) { return new FileStreamSlot(index); }
Object* CreateMemoryStream(Runtime&, int32_t index) { return new MemoryStreamObject(index); }

FileStreamSlot& Slot(MemberCall& c) { return static_cast<FileStreamSlot&>(c.self); }
MemoryStream& Memory(MemberCall& c) { return static_cast<MemoryStreamObject&>(c.self).bytes; }

// The stream the member acts on.
Stream& S(MemberCall& c) {
  if (c.self.cls == kMemoryStream) return Memory(c);
  FileStreamSlot& slot = Slot(c);
  if (!slot.file) Fail("File stream %d is not open", slot.index);
  return *slot.file;
}

int64_t Count(int32_t count) {
  if (count < 0) Fail("Stream byte count %d is negative", count);
  return count;
}

// --- Opening and closing files.

// Opens the file into the slot; the file open there before is closed. A
// file that cannot be opened leaves the slot as it was.
bool OpenSlot(MemberCall& c, std::string* error) {
  if (c.rt.sandboxed) {
    *error = "Files are not available here";
    return false;
  }
  auto file = FileStream::Open(c.Text(0).view(), c.Int(1), error);
  if (!file) return false;
  Slot(c).file = std::move(file);
  return true;
}
void Open(MemberCall& c) {
  std::string error;
  if (!OpenSlot(c, &error)) Fail("%s", error.c_str());
}
void OpenQuery(MemberCall& c) {
  std::string error;
  c.Push(OpenSlot(c, &error) ? -1 : 0);
}
void Close(MemberCall& c) {
  S(c);
  Slot(c).file.reset();
}

// --- Numbers by type code: 1 byte, 2 short, 3 word, 4 and 5 long, 6
// single, 8 double; any other width n takes the first n bytes of the
// double's image, and a width above 8 pads it with zero bytes (writing) or
// skips the bytes after the eighth (reading), so records of fixed widths
// keep their layout.

int64_t Width(int64_t type) {
  switch (type) {
    case 2: case 3: return 2;
    case 4: case 5: case 6: return 4;
    default: return type;
  }
}

void WriteNum(MemberCall& c) {
  Stream& s = S(c);
  const double v = c.Num(0);
  const int64_t type = c.Int(1);
  uint8_t bytes[8] = {};
  switch (type) {
    case 1: bytes[0] = static_cast<uint8_t>(TruncInt32(v)); break;
    case 2: case 3: {
      const auto low = static_cast<uint16_t>(TruncInt32(v));
      std::memcpy(bytes, &low, 2);
      break;
    }
    case 4: case 5: {
      const int32_t i = TruncInt32(v);
      std::memcpy(bytes, &i, 4);
      break;
    }
    case 6: {
      const float f = ToSingle(v);
      std::memcpy(bytes, &f, 4);
      break;
    }
    default: std::memcpy(bytes, &v, 8); break;
  }
  const int64_t width = Width(type);
  if (width <= 0) return;
  s.Write(bytes, std::min<int64_t>(width, 8));
  if (width > 8) s.WriteZeros(width - 8);
}

void ReadNum(MemberCall& c) {
  Stream& s = S(c);
  const int64_t type = std::abs(static_cast<int64_t>(c.Int(0)));
  const int64_t width = Width(type);
  uint8_t bytes[8] = {};
  s.Read(bytes, std::min<int64_t>(width, 8));
  if (width > 8) s.SetPosition(s.Position() + std::clamp<int64_t>(s.Size() - s.Position(), 0, width - 8));
  double v;
  switch (type) {
    case 1: v = bytes[0]; break;
    case 2: { int16_t i; std::memcpy(&i, bytes, 2); v = i; break; }
    case 3: { uint16_t i; std::memcpy(&i, bytes, 2); v = i; break; }
    case 4: case 5: { int32_t i; std::memcpy(&i, bytes, 4); v = i; break; }
    case 6: { float f; std::memcpy(&f, bytes, 4); v = f; break; }
    default: std::memcpy(&v, bytes, 8); break;
  }
  c.Push(v);
}

void WriteByte(MemberCall& c) {
  const auto byte = static_cast<uint8_t>(c.Int(0));
  S(c).Write(&byte, 1);
}
void ReadByte(MemberCall& c) {
  uint8_t byte = 0;
  S(c).Read(&byte, 1);
  c.Push(byte);
}

// --- Text.

// The first `count` bytes of the text; beyond its end, zero bytes.
void WriteStr(MemberCall& c) {
  Stream& s = S(c);
  const std::string_view text = c.Text(0).view();
  const int64_t count = Count(c.Int(1));
  const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(text.size()));
  s.Write(text.data(), n);
  s.WriteZeros(count - n);
}

Str ReadText(MemberCall& c, bool space) {
  Stream& s = S(c);
  const int64_t count = Count(c.Int(0));
  const int64_t there = std::clamp<int64_t>(s.Size() - s.Position(), 0, count);
  std::string bytes(static_cast<size_t>(there), '\0');
  bytes.resize(static_cast<size_t>(s.Read(bytes.data(), there)));
  if (space) bytes += ' ';
  return Str(bytes);
}
void ReadStr(MemberCall& c) { c.Push(ReadText(c, true)); }
void ReadString(MemberCall& c) { c.Push(ReadText(c, false)); }

void WriteLine(MemberCall& c) {
  Stream& s = S(c);
  WriteBytes(s, c.Text(0).view());
  WriteBytes(s, "\r\n");
}

// The bytes up to the next line feed (a carriage return just before it is
// dropped); the position moves past the line feed. At the end of the
// stream, the bytes that are left.
void ReadLine(MemberCall& c) {
  Stream& s = S(c);
  std::string line;
  char block[256];
  for (;;) {
    const int64_t got = s.Read(block, sizeof block);
    if (got <= 0) break;
    const char* end = static_cast<const char*>(std::memchr(block, '\n', static_cast<size_t>(got)));
    if (end) {
      line.append(block, static_cast<size_t>(end - block));
      s.SetPosition(s.Position() - (got - (end - block + 1)));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      break;
    }
    line.append(block, static_cast<size_t>(got));
  }
  c.Push(Str(line));
}

// The line feeds in the whole stream; the position stays.
void LineCount(MemberCall& c) {
  Stream& s = S(c);
  const int64_t at = s.Position();
  s.SetPosition(0);
  int64_t lines = 0;
  std::string block(32000, '\0');
  for (int64_t got; (got = s.Read(block.data(), 32000)) > 0;)
    lines += std::count(block.begin(), block.begin() + got, '\n');
  s.SetPosition(at);
  c.Push(static_cast<double>(lines));
}

// --- Size and position.

void Seek(MemberCall& c) {
  const int32_t origin = c.Int(1);
  if (origin < 0 || origin > 2) Fail("Seek origin %d is not 0, 1 or 2", origin);
  S(c).Seek(c.Int(0), origin);
}
void SetSize(MemberCall& c) { S(c).SetSize(c.Int(0)); }
void Clear(MemberCall&c) { Memory(c).Clear(); }
void SizeOfFile(MemberCall& c) { S(c); }  // its operand is evaluated and nothing changes
void GetSize(MemberCall& c) { c.Push(static_cast<double>(S(c).Size())); }
void SetPosition(MemberCall& c) { S(c).SetPosition(c.Int(0)); }
void GetPosition(MemberCall& c) { c.Push(static_cast<double>(S(c).Position())); }
void AtEnd(MemberCall& c) {
  Stream& s = S(c);
  c.Push(s.Position() >= s.Size() ? -1 : 0);
}
void Handle(MemberCall& c) {
  S(c);
  c.Push(Slot(c).file->Descriptor());
}
void MemoryAddress(MemberCall& c) { c.Push(static_cast<double>(reinterpret_cast<uintptr_t>(Memory(c).Memory()))); }

// --- Copies.

// From the named stream's position; a count of 0 copies the whole named
// stream from its start. A count beyond what it holds copies nothing and
// is the platform's "Stream read error".
void CopyFrom(MemberCall& c) {
  Stream& to = S(c);
  Stream& from = StreamOf(c.rt, c.args[0].ref);
  int64_t count = Count(c.Int(2));
  if (count == 0) {
    from.SetPosition(0);
    count = from.Size();
  }
  if (count > from.Size() - from.Position()) Fail("Stream read error");
  std::string block(static_cast<size_t>(std::min(count, kBlock)), '\0');
  while (count > 0) {
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(block.size()));
    ReadExactly(from, block.data(), n);
    to.Write(block.data(), n);
    count -= n;
  }
}

// `count` bytes from the program's memory; where the memory can no longer
// be read, zero bytes instead.
void WriteMem(MemberCall& c) {
  Stream& s = S(c);
  const auto* from = static_cast<const char*>(ProgramAddress(c.Int(0)));
  int64_t count = Count(c.Int(1));
  std::string block(static_cast<size_t>(std::min(count, kBlock)), '\0');
  for (int64_t done = 0; done < count;) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(count - done, static_cast<int64_t>(block.size())));
    const size_t got = CopyReadable(block.data(), from + done, n);
    s.Write(block.data(), static_cast<int64_t>(got));
    done += static_cast<int64_t>(got);
    if (got < n) {
      s.WriteZeros(count - done);
      break;
    }
  }
}

// `count` bytes from the position into the program's memory (only what the
// stream holds); the position moves on by `count`.
void ReadMem(MemberCall& c) {
  MemoryStream& s = Memory(c);
  const int32_t address = c.Int(0);
  const int64_t count = Count(c.Int(1));
  if (c.rt.sandboxed) Fail("Raw memory writes are not available here");
  const int64_t there = std::clamp<int64_t>(s.Size() - s.Position(), 0, count);
  if (there > 0) CheckedCopy(ProgramAddress(address), s.Memory() + s.Position(), static_cast<size_t>(there));
  s.SetPosition(s.Position() + count);
}

// --- Array elements, record fields, resources.

void WriteArray(MemberCall& c) {
  Stream& s = S(c);
  WriteElements(c.rt, s, c.args[0].ref.cls, static_cast<int64_t>(c.Num(0)), Count(c.Int(1)));
}
void ReadArray(MemberCall& c) {
  Stream& s = S(c);
  ReadElements(c.rt, s, c.args[0].ref.cls, static_cast<int64_t>(c.Num(0)), Count(c.Int(1)));
}
void WriteField(MemberCall& c) {
  const Operand& f = c.args[0];
  WriteRecordField(c.rt, S(c), f.ref.cls, f.ref.index, static_cast<int64_t>(f.num), f.extra);
}
void ReadField(MemberCall& c) {
  const Operand& f = c.args[0];
  ReadRecordField(c.rt, S(c), f.ref.cls, f.ref.index, static_cast<int64_t>(f.num), f.extra);
}
void ExtractResource(MemberCall& c) { WriteResource(c.rt, S(c), c.Int(0)); }

// Rows both classes share, by name; the codes differ.
constexpr Member kFileRows[] = {
    Both(0, "open", Open, Ops({kText, kNum}), OpenQuery, Ops({kText, kRound})),
    Stmt(1, "close", Close),
    Query(2, "readnum", ReadNum, Ops({kRound})),
    Query(3, "readstr", ReadStr, Ops({kRound})),
    Stmt(4, "writenum", WriteNum, Ops({kReal, kNum})),
    Stmt(5, "writestr", WriteStr, Ops({kText, kNum})),
    Stmt(6, "seek", Seek, Ops({kNum, kNum})),
    Both(7, "size", SizeOfFile, Ops({kDiscard}), GetSize),
    Prop(8, "position", kNum, SetPosition, GetPosition),
    Stmt(9, "copyfrom", CopyFrom, Ops({kListed, kByte, kNum, kByte})),
    Query(10, "readline", ReadLine),
    Stmt(11, "writeline", WriteLine, Ops({kText})),
    Query(12, "linecount", LineCount),
    Query(15, "readstring", ReadString, Ops({kRound})),
    Stmt(16, "writestrblocks", WriteStr, Ops({kText, kNum})),
    Stmt(19, "writearray", WriteArray, Ops({kArrayStart, kNum})),
    Stmt(20, "readarray", ReadArray, Ops({kArrayStart, kNum})),
    Query(21, "eof", AtEnd),
    Stmt(22, "writerecordfield", WriteField, Ops({kRecordField})),
    Stmt(23, "readrecordfield", ReadField, Ops({kRecordField})),
    Query(24, "handle", Handle),
    Stmt(25, "extractresource", ExtractResource, Ops({kNum})),
    Query(26, "readbyte", ReadByte),
    Stmt(27, "writebyte", WriteByte, Ops({kNum})),
};
const MemberTable kFileStreamMembers{StoredRowsOf<kFileRows>};

constexpr Member kMemoryRows[] = {
    Stmt(0, "setsize", SetSize, Ops({kNum})),
    Stmt(1, "clear", Clear),
    Query(2, "readnum", ReadNum, Ops({kRound})),
    Query(3, "readstr", ReadStr, Ops({kRound})),
    Stmt(4, "writenum", WriteNum, Ops({kReal, kNum})),
    Stmt(5, "writestr", WriteStr, Ops({kText, kNum})),
    Stmt(6, "seek", Seek, Ops({kNum, kNum})),
    Both(7, "size", SetSize, Ops({kNum}), GetSize),
    Prop(8, "position", kNum, SetPosition, GetPosition),
    Stmt(9, "copyfrom", CopyFrom, Ops({kListed, kByte, kNum, kByte})),
    Query(10, "readline", ReadLine),
    Stmt(11, "writeline", WriteLine, Ops({kText})),
    Query(12, "linecount", LineCount),
    Query(15, "readstring", ReadString, Ops({kRound})),
    Stmt(16, "writestrblocks", WriteStr, Ops({kText, kNum})),
    Query(17, "memory", MemoryAddress),
    Stmt(20, "writearray", WriteArray, Ops({kArrayStart, kNum})),
    Stmt(21, "readarray", ReadArray, Ops({kArrayStart, kNum})),
    Stmt(22, "writemem", WriteMem, Ops({kNum, kNum})),
    Stmt(23, "readmem", ReadMem, Ops({kNum, kNum})),
    Stmt(24, "writerecordfield", WriteField, Ops({kRecordField})),
    Stmt(25, "readrecordfield", ReadField, Ops({kRecordField})),
    Stmt(26, "extractresource", ExtractResource, Ops({kNum})),
};
const MemberTable kMemoryStreamMembers{StoredRowsOf<kMemoryRows>};

}  // namespace

extern const ClassBinding kFileStreamBinding{kFileStream, CreateFileStream, &kFileStreamMembers};
extern const ClassBinding kMemoryStreamBinding{kMemoryStream, CreateMemoryStream, &kMemoryStreamMembers};

}  // namespace basil
