// Rectangle records (class 68): 51 records of four 32-bit numbers (left,
// top, right, bottom), zero at start. Record 50 is the event rectangle that
// dispatchers fill. The numbers live in memory below 2 GiB, where a library
// call can be handed their address.
#include <cstring>

#include "engine/lowmem.h"
#include "objects/classes.h"
#include "objects/object.h"
#include "objects/member_table.h"
#include "objects/rectangles.h"

namespace basil {
namespace {

using enum Opd;

Object* CreateRectangle(Runtime&, int32_t index) { return new Rectangle(index); }

Rectangle& R(MemberCall& c) { return static_cast<Rectangle&>(c.self); }
void SetField(MemberCall& c) { R(c).fields[c.row.arg] = c.Int(0); }
void GetField(MemberCall& c) { c.Push(R(c).fields[c.row.arg]); }

constexpr Member kRows[] = {
    Prop(0, "left", kNum, SetField, GetField, 0),
    Prop(1, "top", kNum, SetField, GetField, 1),
    Prop(2, "right", kNum, SetField, GetField, 2),
    Prop(3, "bottom", kNum, SetField, GetField, 3),
};
const MemberTable kRectangleMembers{StoredRowsOf<kRows>};

}  // namespace

Rectangle::Rectangle(int32_t index)
    : Object(kRectangle, index), fields(static_cast<int32_t*>(LowAlloc(4 * sizeof(int32_t)))) {
  std::memset(fields, 0, 4 * sizeof(int32_t));
}

extern const ClassBinding kRectangleBinding{kRectangle, CreateRectangle, &kRectangleMembers};

}  // namespace basil
