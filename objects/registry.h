// The object registry as the statements and the evaluator see it: object
// declarations, object arrays and their elements, object lookup, member
// statements and queries.
#pragma once
#include <cstdint>

#include "engine/runtime.h"
#include "eval/arrays.h"
#include <deque>
#include <vector>

#include "objects/member_table.h"
#include "objects/picture.h"
#include "platform/gui_abi.h"

namespace basil {

struct EvalStack;
struct Object;

// Declaration of scalar object `index` of class `code`.
void CreateScalarObjects(Runtime& rt, int code, int index);
// Declaration and resize of object array `number` of class `code`.
void DeclareObjectArray(Runtime& rt, int code, int number, const Bounds& bounds);
void ResizeObjectArray(Runtime& rt, int code, int number, const Bounds& bounds);
// Reads subscripts and returns the element's index in the class's instance
// list (or the variant list for code 9, the record list for code 29).
int32_t ResolveObjectElement(Runtime& rt, int code, int number);
void MemberStatement(Runtime& rt, int code, int32_t index, int member);
void MemberQuery(Runtime& rt, int code, int32_t index, int member, EvalStack& s);

// The object of class `code` at `index`: an instance-list entry, a table
// slot (made on first use), or the class's one platform object. An index
// outside the storage is a run-time error.
Object& ObjectAt(Runtime& rt, int code, int32_t index);
// The object of class `code` at `index` when there is one already;
// nullptr for an index outside the storage or a table slot never used.
// Never makes one.
Object* ExistingObject(Runtime& rt, int code, int32_t index);
// The object lookup of object operands: only the classes that may stand as
// another member's operand are served; any other class is the platform's
// invalid-cast error.
Object& LookupObject(Runtime& rt, int code, int32_t index);
// Makes a new object of list class `code` (with its creation set-up) at
// the end of its instance list.
Object& AppendObject(Runtime& rt, int code);
// How many objects class `code` holds (list length or table size).
int32_t ObjectCount(Runtime& rt, int code);

// The object a window-layer handle belongs to; nullptr for none.
Object* ObjectOfHandle(Runtime& rt, BasilHandle handle);
void BindHandle(Runtime& rt, Object& object, BasilHandle handle);

// Objects a class group keeps beside the instance lists (a main menu's
// items, a form's record ...) are owned here too, so none is ever freed
// during the run.
Object* Adopt(Runtime& rt, Object* object);

// What the window side of a run keeps besides the objects: window handles,
// posted messages, the quit request, application-wide handlers and the
// picture register.
struct PostedMessage {
  int32_t window, message, wparam, lparam;
};
struct WindowRunState {
  std::vector<Object*> windows;  // window handle n is entry (handle - first) / 4
  std::deque<PostedMessage> posted;
  bool quit = false;
  int32_t hintHandler = 0;
  int32_t hookedForm = -1;
  PictureRegister picture;
};
WindowRunState& RunState(Runtime& rt);

// Reads the member operands `ops` from the image into `call`.
void ReadOperands(MemberCall& call, const Operands& ops);
// The object index named by an object operand whose kind byte (and class
// byte) were read: a parameter slot for kind 12, an object-array element
// for kind 29, else an index.
int32_t ReadObjectIndex(Runtime& rt, int kind, int cls);

}  // namespace basil
