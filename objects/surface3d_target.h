// What the 3-D members need of a draw surface: its back buffer and size,
// and whether it is initialised for 3-D retained mode. The one place that
// knows how draw surfaces keep these.
#pragma once
#include <cstdint>

#include "engine/runtime.h"
#include "objects/pixels.h"

namespace basil {

struct Surface3DTarget {
  Picture* backBuffer = nullptr;
  int width = 0, height = 0;
  bool ready = false;  // initialised, with the 3-D and retained-mode options
};

Surface3DTarget SurfaceTarget(Runtime& rt, int32_t index);

}  // namespace basil
