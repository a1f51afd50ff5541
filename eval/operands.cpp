// Operand tokens: literals, variables, array elements, locals, parameters
// and records push their values onto the evaluation's stacks.
#include "engine/reader.h"
#include "eval/evaluate.h"

namespace basil {

inline constexpr int kMaxLiteral = 2048;

// Token 2: kind byte, then the value in the kind's own encoding.
static void Literal(Runtime& rt, EvalStack& s) {
  switch (ReadByte(rt)) {
    case kString: {
      int16_t length = ReadI16(rt);
      if (length < 0 || length > kMaxLiteral)
        Fail("String literal of %d bytes is outside 0-2048", length);
      int32_t at = rt.pos;
      if (length > rt.size - at) Fail("String literal runs past the end of the program");
      rt.pos += length;
      s.PushStr(Str(reinterpret_cast<const char*>(rt.code + at), length));
      return;
    }
    case kByte: s.PushNum(ReadByte(rt)); return;
    case kShort: s.PushNum(ReadI16(rt)); return;
    case kLong:
    case kDword: s.PushNum(ReadI32(rt)); return;
    case kWord: s.PushNum(ReadRaw<uint16_t>(rt)); return;
    case kSingle: s.PushNum(ReadRaw<float>(rt)); return;
    case kDouble: s.PushNum(ReadRaw<double>(rt)); return;
    default: return;  // kinds 8 and up push nothing
  }
}

void RegisterOperandTokens() {
  gTokens[2] = Literal;
}

}  // namespace basil
