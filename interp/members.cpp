// Member statements: opcode 8 names an object by class and index, opcode 29
// an element of an object array; the member code and its operands follow.
// (Members of object parameters go through opcode 12, with the parameter
// assignments.)
#include "engine/reader.h"
#include "interp/dispatch.h"
#include "objects/registry.h"

namespace basil {
namespace {

bool ObjectStatement(Runtime& rt) {
  const int code = ReadByte(rt);
  const int32_t index = ReadI16(rt);
  MemberStatement(rt, code, index, ReadByte(rt));
  return true;
}

bool ElementObjectStatement(Runtime& rt) {
  const int code = ReadByte(rt);
  const int number = ReadI16(rt);
  const int32_t index = ResolveObjectElement(rt, code, number);
  MemberStatement(rt, code, index, ReadByte(rt));
  return true;
}

}  // namespace

void RegisterMemberStatements() {
  gOpcodes[8] = ObjectStatement;
  gOpcodes[29] = ElementObjectStatement;
}

}  // namespace basil
