// The draw surface's 3-D members (scene, camera, viewport and device
// operations of its retained-mode stage).
#pragma once
#include <cstdint>
#include <span>

#include "engine/runtime.h"
#include "objects/member_table.h"

namespace basil {

struct EvalStack;

// Runs the draw surface's 3-D member statement `code` (reading its
// operands); false when `code` is not a 3-D member. With `query` set it
// reads the query's operands and answers whether `code` is a 3-D query;
// Surface3DQuery pushes the value.
bool Surface3DMember(Runtime& rt, int32_t surfaceIndex, uint8_t code, bool query);
// Runs 3-D query `code` and pushes its value on `stack`; false when `code`
// is not a 3-D query (nothing read, nothing pushed).
bool Surface3DQuery(Runtime& rt, int32_t surfaceIndex, uint8_t code, EvalStack& stack);
// The rows of those members, so the surface's member table (and with it
// the assembler and disassembler) knows their names and operands.
extern const StoredRows kSurface3DRows;

}  // namespace basil
