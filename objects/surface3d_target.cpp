// What the 3-D members see of a draw surface: its back buffer, its size,
// and whether it is initialised with the 3-D and retained-mode options.
#include "objects/surface3d_target.h"

#include "objects/draw_surfaces.h"

namespace basil {

Surface3DTarget SurfaceTarget(Runtime& rt, int32_t index) {
  DrawSurface* surface = SurfaceAt(rt, index);
  if (!surface) return {};
  constexpr uint32_t kStage = kDo3D | kDoRetainedMode;
  const bool ready = SurfaceInitialised(*surface) && (SurfaceOptions(*surface) & kStage) == kStage;
  Picture& back = SurfaceBackBuffer(rt, *surface);
  return {&back, back.Width(), back.Height(), ready};
}

}  // namespace basil
