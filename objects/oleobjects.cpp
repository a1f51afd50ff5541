// Automation objects (class 84): a program makes or finds another
// program's object by name and calls its methods and properties by name
// (platform/automation.h: over the D-Bus session bus). An object holds at
// most one server; creating, attaching or taking another replaces it.
#include "engine/error.h"
#include "objects/automation_calls.h"
#include "objects/classes.h"
#include "objects/object.h"

namespace basil {
namespace {

using enum Opd;

struct OleObject final : Object, Automated {
  explicit OleObject(int32_t index) : Object(kOleObject, index) {}
};

Object* CreateOleObject(Runtime&, int32_t index) { return new OleObject(index); }

void CreateOnStmt(MemberCall& c) { CreateServer(c, false, 1, false); }
void CreateOnQuery(MemberCall& c) { CreateServer(c, true, 1, false); }
void AttachStmt(MemberCall& c) { CreateServer(c, false, 0, true); }
void AttachQuery(MemberCall& c) { CreateServer(c, true, 0, true); }

void Nothing(MemberCall&) {}

void DispatchId(MemberCall& c) {
  Automated& a = AutomatedOf(c);
  if (!a.dispatch) Fail("The automation object holds no server");
  c.Push(automation::MemberId(*a.dispatch, c.Text(0).view()));
}

void Release(MemberCall& c) { AutomatedOf(c).dispatch.reset(); }

// Operands: ignored byte, member name, ignored byte, the other object,
// ignored byte. The member receives the other object's server.
void PutObject(MemberCall& c) {
  Automated& a = AutomatedOf(c);
  Automated& other = AutomatedOperand(c, 3);
  a.callKind = automation::kPropertyPutRef;
  if (!a.dispatch || !other.dispatch) Fail("The automation object holds no server");
  automation::Value value;
  value.kind = automation::Value::kDispatch;
  value.dispatch = other.dispatch;
  std::string error;
  const automation::Value args[] = {value};
  if (!automation::Invoke(*a.dispatch, automation::kPropertyPutRef, c.Text(1).view(), args, nullptr, &error))
    Fail("%s", error.c_str());
}

// Operands: the other object, ignored byte, member name, ignored byte.
// The other server's member is read; the object it gives becomes this
// object's server.
void GetObject(MemberCall& c) {
  Automated& a = AutomatedOf(c);
  Automated& other = AutomatedOperand(c, 0);
  a.callKind = automation::kPropertyGet;
  if (!other.dispatch) Fail("The automation object holds no server");
  automation::Value result;
  std::string error;
  if (!automation::Invoke(*other.dispatch, automation::kPropertyGet, c.Text(2).view(), {}, &result, &error))
    Fail("%s", error.c_str());
  if (result.kind != automation::Value::kDispatch)
    Fail("Type mismatch (%s gives no object)", std::string(c.Text(2).view()).c_str());
  automation::DispatchRef child = automation::Child(*other.dispatch, result.text, &error);
  if (!child) Fail("%s", error.c_str());
  a.dispatch = std::move(child);
}

void TakeFromContainer(MemberCall& c) {
  if (c.args[0].ref.cls != kOleContainer) Fail("Invalid class typecast");
  AutomatedOf(c).dispatch = AutomatedOperand(c, 0).dispatch;
}

constexpr Member kRows[] = {
    Both(0, "create", CreateStmt, Ops({kText}), CreateQuery, Ops({kText})),
    Both(1, "call", CallStmt, Ops({kByte, kText, kItems, kPutValue}), CallQuery, Ops({kByte, kText, kItems})),
    Both(2, "dispatchid", Nothing, Ops({kDiscard}), DispatchId, Ops({kText})),
    Stmt(3, "release", Release),
    Stmt(4, "putobject", PutObject, Ops({kByte, kText, kByte, kSameClass, kByte})),
    Both(5, "createon", CreateOnStmt, Ops({kText, kText}), CreateOnQuery, Ops({kText, kText})),
    Both(6, "attach", AttachStmt, Ops({kText}), AttachQuery, Ops({kText})),
    Stmt(7, "getobject", GetObject, Ops({kListed, kByte, kText, kByte})),
    Stmt(8, "takefromcontainer", TakeFromContainer, Ops({kObject})),
};
const MemberTable kOleObjectMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kOleObjectBinding{kOleObject, CreateOleObject, &kOleObjectMembers};

}  // namespace basil
