// Builds without the 3-D scene: every 3-D member of a draw surface is a
// run-time error.
#include "engine/error.h"
#include "objects/surface3d.h"

namespace basil {

bool Surface3DMember(Runtime&, int32_t, uint8_t, bool) { Fail("3-D members are not available"); }

}  // namespace basil
