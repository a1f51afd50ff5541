// Stand-in for the draw surface until the surface class is in: every
// surface index has a 64 x 48 back buffer of its own and counts as
// initialised for 3-D, and class 100 answers only its 3-D members. When
// the draw surface class comes, this file gives its records' back buffer,
// size and initialised-for-3-D state instead, and the binding below goes.
#include <map>
#include <memory>

#include "objects/classes.h"
#include "objects/surface3d.h"
#include "objects/surface3d_target.h"

namespace basil {
namespace {

const MemberTable kSurface3DOnlyMembers{Surface3DRows()};

}  // namespace

Surface3DTarget SurfaceTarget(Runtime& rt, int32_t index) {
  static std::map<std::pair<const Runtime*, int32_t>, std::unique_ptr<Picture>> buffers;
  auto& picture = buffers[{&rt, index}];
  if (!picture) {
    picture = std::make_unique<Picture>();
    picture->Resize(64, 48, 0);
  }
  return {picture.get(), picture->Width(), picture->Height(), index >= 0 && index < 26};
}

extern const ClassBinding kDrawSurface3DOnlyBinding{kDrawSurface, nullptr, &kSurface3DOnlyMembers};

}  // namespace basil
