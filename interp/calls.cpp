#include "interp/calls.h"

#include <vector>

#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"
#include "objects/registry.h"

namespace basil {

void PassArguments(Runtime& rt, int count) {
  int64_t frame = rt.depth;  // the frame of the depth being entered
  for (int slot = 0; slot < count; ++slot) {
    int kind = ReadByte(rt);
    if (kind >= 13 || kind == kVariant) {  // by reference: a kind and an id
      int32_t id = ReadI16(rt);
      if (id != -1) {
        if (kind >= 29 || kind == kVariant) {
          int marker = ReadByte(rt);
          if (marker == 29 || marker == 3 || marker == 38) id = ResolveObjectElement(rt, kind, id);
        }
      } else {  // the caller's own by-reference parameter, passed on
        id = rt.TypeId(frame - 1, ReadByte(rt));
      }
      rt.SetTypeSlot(frame, slot, static_cast<uint8_t>(kind), static_cast<int16_t>(id));
    } else {
      double v;
      Str s;
      if (EvaluateExpression(rt, v, s)) rt.StrSlot(frame, slot) = std::move(s);
      else rt.NumSlot(frame, slot) = v;
    }
  }
}

void PassArgumentTables(Runtime& rt) {
  rt.argNumCount = rt.argStrCount = 0;
  while (ReadByte(rt) != 11) {
    double v;
    Str s;
    if (EvaluateExpression(rt, v, s)) {
      if (rt.argStrCount == 255) Fail("More than 255 text arguments in one call");
      rt.argStr[++rt.argStrCount] = std::move(s);
    } else {
      if (rt.argNumCount == 255) Fail("More than 255 numeric arguments in one call");
      rt.argNum[++rt.argNumCount] = v;
    }
  }
}

void CopyBackBlock(Runtime& rt) {
  if (rt.pos >= rt.size) return;
  if (rt.code[rt.pos] == 33) {
    ++rt.pos;
    RunStatements(rt);
  }
}

namespace {

// Sub-opcode 3: count, target, arguments; then the copy-back check.
bool CallSub(Runtime& rt) {
  int count = ReadByte(rt);
  int32_t target = ReadI32(rt);
  PassArguments(rt, count);
  RunRoutine(rt, target);
  CopyBackBlock(rt);
  return true;
}

// Sub-opcode 52: count, target expression, arguments; no copy-back check.
bool CallSubAt(Runtime& rt) {
  int count = ReadByte(rt);
  int32_t target = TruncInt32(EvaluateNumber(rt));
  PassArguments(rt, count);
  RunRoutine(rt, target);
  return true;
}

// Variable-argument calls gather every argument before any reaches the
// tables, so an argument that itself makes such a call cannot mix its
// arguments into this one.
void GatherIntoTables(Runtime& rt) {
  std::vector<double> numbers;
  std::vector<Str> texts;
  while (ReadByte(rt) != 11) {
    double v;
    Str s;
    if (EvaluateExpression(rt, v, s)) texts.push_back(std::move(s));
    else numbers.push_back(v);
    if (numbers.size() > 255 || texts.size() > 255) Fail("More than 255 arguments of one kind in one call");
  }
  for (size_t i = 0; i < numbers.size(); ++i) rt.argNum[i + 1] = numbers[i];
  for (size_t i = 0; i < texts.size(); ++i) rt.argStr[i + 1] = std::move(texts[i]);
  rt.argNumCount = static_cast<int32_t>(numbers.size());
  rt.argStrCount = static_cast<int32_t>(texts.size());
}

// Sub-opcode 15: the depth rises without the frames growing.
bool CallVarArgSub(Runtime& rt) {
  ReadByte(rt);
  int32_t target = ReadI32(rt);
  GatherIntoTables(rt);
  RunRoutine(rt, target, false);
  return true;
}

// Sub-opcode 53: the target from an expression; this one grows the frames.
bool CallVarArgSubAt(Runtime& rt) {
  ReadByte(rt);
  int32_t target = TruncInt32(EvaluateNumber(rt));
  GatherIntoTables(rt);
  RunRoutine(rt, target, true);
  return true;
}

[[noreturn]] void ReturnWithoutCall() { Fail("Return without a subroutine call"); }

// Sub-opcode 6: back to the position pushed for this depth.
bool ReturnSub(Runtime& rt) {
  if (rt.depth < 1 || rt.returnStack.empty()) ReturnWithoutCall();
  int32_t d = --rt.depth;
  if (d >= static_cast<int32_t>(rt.returnStack.size())) ReturnWithoutCall();
  Seek(rt, rt.returnStack[d]);
  rt.returnStack.pop_back();
  return false;
}

// Opcode 11: the caller restores its own position.
bool EndSub(Runtime& rt) {
  if (rt.depth < 1 || rt.returnStack.empty()) ReturnWithoutCall();
  --rt.depth;
  rt.returnStack.pop_back();
  return false;
}

}  // namespace

void RegisterCallStatements() {
  gKeywords[3] = CallSub;
  gKeywords[6] = ReturnSub;
  gKeywords[15] = CallVarArgSub;
  gKeywords[52] = CallSubAt;
  gKeywords[53] = CallVarArgSubAt;
  gOpcodes[11] = EndSub;
}

}  // namespace basil
