// Builds without the 3-D scene: every 3-D member of a draw surface is a
// run-time error.
#include "engine/error.h"
#include "objects/surface3d.h"

namespace basil {

bool Surface3DMember(Runtime&, int32_t, uint8_t code, bool query) {
  const bool member = query ? code == 63 || code == 64
                            : (code >= 38 && code <= 45) || (code >= 47 && code <= 51) ||
                                  (code >= 54 && code <= 62) || code == 66 || code == 71;
  if (!member) return false;
  Fail("3-D members are not available");
}

}  // namespace basil
