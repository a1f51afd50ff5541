// The 3-D members of draw surfaces (the scene rendered into the back
// buffer). The surface's member table hands every 3-D member code to this
// one function.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

// Runs 3-D member `code` of draw surface `surfaceIndex`: a statement, or a
// query when `query` is set (its result goes through SurfaceQueryResult,
// objects/draw_surfaces.h). The member reads its own operands from the
// image. Returns false when `code` is not a 3-D member.
bool Surface3DMember(Runtime& rt, int32_t surfaceIndex, uint8_t code, bool query);

}  // namespace basil
