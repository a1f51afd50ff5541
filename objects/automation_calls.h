// What automation objects (class 84) and automation containers (86)
// share: the server they hold and the members that call it by name.
#pragma once
#include <array>
#include <cstdint>

#include "objects/member_table.h"
#include "platform/automation.h"

namespace basil {

// The automation state of an object: its server's dispatch (empty when it
// holds none) and the last class identifier given in braces. The call
// descriptor and the argument block are built afresh for every call.
struct Automated {
  virtual ~Automated() = default;
  automation::DispatchRef dispatch;
  uint8_t callKind = 0;
  std::array<uint8_t, 16> classId{};
};

// The automation state of a member's object, or of its object operand i.
Automated& AutomatedOf(MemberCall& c);
Automated& AutomatedOperand(MemberCall& c, int i);

// Makes a server for the object from the name in operand `nameArg` (a
// class identifier in braces is kept as the object's class identifier).
// The statement form fails with the platform's text; the query form pushes
// -1, or 0 and keeps the server the object held. True when a server was
// made.
bool CreateServer(MemberCall& c, bool query, int nameArg, bool attach);
void CreateStmt(MemberCall& c);
void CreateQuery(MemberCall& c);

// The call member: operands ignored byte, member name, argument items, and
// (statements) the put flag with its value.
void CallStmt(MemberCall& c);
void CallQuery(MemberCall& c);

// The server's Show or Activate method, when it has one without
// arguments; nothing otherwise.
void ShowServer(MemberCall& c, Automated& a);

}  // namespace basil
