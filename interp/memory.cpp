// Raw memory statements. The addresses come from the program (typically
// from the address-of function); a range that is not mapped is a run-time
// error "Access violation at address ...", never a crash.
#include "engine/convert.h"
#include "engine/lowmem.h"
#include "engine/rawmem.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"

namespace basil {
namespace {

int32_t EvaluateInt(Runtime& rt) { return TruncInt32(EvaluateNumber(rt)); }

// Writes through raw addresses would reach the fuzzer's own memory.
void CheckAllowed(Runtime& rt) {
  if (rt.sandboxed) Fail("Raw memory writes are not available here");
}

size_t ByteCount(int32_t count) {
  if (count < 0) Fail("Memory block of %d bytes", count);
  return static_cast<size_t>(count);
}

// 43: destination, source, byte count. Overlapping ranges move correctly.
bool CopyMemoryBlock(Runtime& rt) {
  int32_t to = EvaluateInt(rt);
  int32_t from = EvaluateInt(rt);
  size_t count = ByteCount(EvaluateInt(rt));
  CheckAllowed(rt);
  CheckedCopy(ProgramAddress(to), ProgramAddress(from), count);
  return true;
}

// 72: address, byte value (low 8 bits), byte count.
bool FillMemoryBlock(Runtime& rt) {
  int32_t at = EvaluateInt(rt);
  auto value = static_cast<uint8_t>(EvaluateInt(rt));
  size_t count = ByteCount(EvaluateInt(rt));
  CheckAllowed(rt);
  CheckedFill(ProgramAddress(at), value, count);
  return true;
}

}  // namespace

void RegisterMemoryStatements() {
  gKeywords[43] = CopyMemoryBlock;
  gKeywords[72] = FillMemoryBlock;
}

}  // namespace basil
