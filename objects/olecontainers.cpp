// Automation containers (class 86): controls on a form that hold another
// program's object, made by name as automation objects are (class 84), and
// call it by name. The object shows in its own program's windows, so the
// container draws only its area; showing it calls the server's Show or
// Activate method when it has one. The clipboard and update members have
// no embedded document to act on and do nothing.
#include "events/dispatch.h"
#include "objects/automation_calls.h"
#include "objects/control_members.h"
#include "objects/controls.h"

namespace basil {
namespace {

using enum Opd;

// The states a container reports: no object, or a running server.
enum State : int32_t { kEmpty = 0, kRunning = 2 };

struct OleContainer final : Control, Automated {
  explicit OleContainer(int32_t index) : Control(kOleContainer, index) {}
  bool autoShow = true, modified = false, allowInPlace = true;
  uint8_t sizeMode = 0;

  void Resized() override {
    Control::Resized();
    if (run) FireNotify(*run, *this, kOnResize);
  }
};

Object* CreateOleContainer(Runtime& rt, int32_t index) {
  Object* o = MakeControl<OleContainer>(rt, index, BASIL_KIND_OLE_CONTAINER, {121, 121, kClWindow});
  Layer(rt).controls.set_number(o->handle, BASIL_PROP_BORDER_STYLE, 1);
  return o;
}

OleContainer& Oc(MemberCall& c) { return static_cast<OleContainer&>(c.self); }

void AfterCreate(MemberCall& c, bool made) {
  if (made && Oc(c).autoShow) ShowServer(c, Oc(c));
}
void CreateObjectStmt(MemberCall& c) {
  CreateStmt(c);
  AfterCreate(c, true);
}
void CreateObjectQuery(MemberCall& c) {
  AfterCreate(c, CreateServer(c, true, 0, false));
}

void Close(MemberCall& c) { Oc(c).dispatch.reset(); }
void Show(MemberCall& c) { ShowServer(c, Oc(c)); }
void GetState(MemberCall& c) { c.Push(Oc(c).dispatch ? kRunning : kEmpty); }

template <bool OleContainer::*Field>
void SetFlag(MemberCall& c) { Oc(c).*Field = c.Bool(0); }
template <bool OleContainer::*Field>
void GetFlag(MemberCall& c) { c.Push(Oc(c).*Field ? 1 : 0); }
void SetSizeMode(MemberCall& c) { Oc(c).sizeMode = static_cast<uint8_t>(c.Int(0)); }
void GetSizeMode(MemberCall& c) { c.Push(Oc(c).sizeMode); }

constexpr Member kRows[] = {
    Both(0, "createobject", CreateObjectStmt, Ops({kText}), CreateObjectQuery, Ops({kText})),
    Both(1, "call", CallStmt, Ops({kByte, kText, kItems, kPutValue}), CallQuery, Ops({kByte, kText, kItems})),
    Stmt(2, "close", Close),
    Vocab(3, V::kParent),
    Vocab(4, V::kAlign),
    Vocab(5, V::kLeft),
    Vocab(6, V::kHeight),
    Vocab(7, V::kTop),
    Vocab(8, V::kWidth),
    Stmt(9, "show", Show),
    Vocab(10, V::kBorderStyle),
    Vocab(11, V::kColor),
    Vocab(12, V::kCursor),
    Vocab(13, V::kEnabled),
    Prop(14, "modified", kBool, SetFlag<&OleContainer::modified>, GetFlag<&OleContainer::modified>),
    Vocab(15, V::kHint),
    Vocab(16, V::kShowHint),
    Prop(17, "sizemode", kEnum, SetSizeMode, GetSizeMode),
    Query(18, "state", GetState),
    Vocab(19, V::kTabOrder),
    Vocab(20, V::kVisible),
    Stmt(21, "copy", Nothing),
    Stmt(22, "paste", Nothing),
    Stmt(23, "update", Nothing),
    Vocab(24, V::kHandle),
    Prop(25, "autoshow", kBool, SetFlag<&OleContainer::autoShow>, GetFlag<&OleContainer::autoShow>),
    Prop(26, "allowinplace", kBool, SetFlag<&OleContainer::allowInPlace>, GetFlag<&OleContainer::allowInPlace>),
    Stmt(27, "onobjectmove", SetReserved, Ops({kHandler})),
    On(28, kOnResize),
    On(29, kOnKeyDown),
    On(30, kOnKeyPress),
    On(31, kOnKeyUp),
    On(32, kOnMouseDown),
    On(33, kOnMouseMove),
    On(34, kOnMouseUp),
    Vocab(35, V::kTag),
};
const MemberTable kOleContainerMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kOleContainerBinding{kOleContainer, CreateOleContainer, &kOleContainerMembers};

}  // namespace basil
