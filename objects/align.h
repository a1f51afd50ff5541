// The class library's Align: children with an alignment fill the edges of
// their parent's client area, top and bottom first, then left and right,
// then the client alignment takes what is left; within one alignment in
// the order the children were given the parent. Hidden children take no
// room.
#pragma once
#include "objects/object.h"

namespace basil {

enum Align : uint8_t { kAlNone, kAlTop, kAlBottom, kAlLeft, kAlRight, kAlClient };

// Places the aligned children of `container` (and theirs, when a child's
// size changed).
void AlignChildren(Control& container);

}  // namespace basil
