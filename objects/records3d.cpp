/*
 * Gives each run its 3-D stages, one per draw surface, and finds 3-D records and vectors with a
 * check of their type. The stages of a run sit in a Stages object that the registry owns. A
 * process-wide map from Runtime to that holder finds it, and the holder adds and removes its own
 * map entry, so the entry lasts exactly as long as the registry keeps it.
 */
#include "objects/records3d.h"

#include <map>

#include "objects/registry.h"
#include "objects/surface3d_target.h"

namespace basil {
namespace {

// The stages of one run, kept among the registry's objects so that they go
// with the run; the map finds a run's holder.
struct Stages : Object {
  // Class code 0 and index 0: it is never reached through an instance list.
  explicit Stages(Runtime* rt) : Object(0, 0), run(rt) { All()[rt] = this; }
  ~Stages() override { All().erase(run); }
  static std::map<Runtime*, Stages*>& All() {
    static std::map<Runtime*, Stages*> all;
    return all;
  }
  Runtime* run;
  std::map<int32_t, std::unique_ptr<scene::Stage>> bySurface;
};

Stages& StagesOf(Runtime& rt) {
  auto it = Stages::All().find(&rt);
  if (it != Stages::All().end()) return *it->second;
  // Made on first use and handed to Adopt, so it is freed with the run's other objects.
  return *static_cast<Stages*>(Adopt(rt, new Stages(&rt)));
}

}  // namespace

Record3D& RecordAt(Runtime& rt, uint8_t code, int32_t index) {
  Object& o = ObjectAt(rt, code, index);
  auto* r = dynamic_cast<Record3D*>(&o);
  // The index itself is checked by ObjectAt. Here the object's type is checked.
  if (!r) Fail("Object %d of class %d is no 3-D object", index, code);
  return *r;
}

Vector3D& VectorAt(Runtime& rt, int32_t index) {
  auto* v = dynamic_cast<Vector3D*>(&ObjectAt(rt, kVector3D, index));
  if (!v) Fail("Object %d of class %d is no vector", index, kVector3D);
  return *v;
}

std::shared_ptr<scene::Visual> VisualItem(Runtime& rt, const ObjRef& ref) {
  if (ref.cls == kMesh3D) return Held<scene::Mesh>(rt, kMesh3D, ref.index);
  if (ref.cls == kVisual3D) return Held<scene::Visual>(rt, kVisual3D, ref.index);
  // Any class other than 106 and 110 is read as a mesh builder of class 107.
  return Held<scene::MeshBuilder>(rt, kMeshBuilder3D, ref.index);
}

scene::Stage* FindStage(Runtime& rt, int32_t surface) {
  auto& stages = StagesOf(rt).bySurface;
  auto it = stages.find(surface);
  return it == stages.end() ? nullptr : it->second.get();
}

scene::Stage& StageOf(Runtime& rt, int32_t surface) {
  if (scene::Stage* s = FindStage(rt, surface)) return *s;
  if (!SurfaceTarget(rt, surface).ready)
    Fail("Access violation: draw surface %d has no 3-D scene (it is not initialised for 3-D)", surface);
  // Filled in only after the readiness check, so that a surface that is not ready leaves no empty
  // entry behind.
  auto& slot = StagesOf(rt).bySurface[surface];
  slot = std::make_unique<scene::Stage>();
  return *slot;
}

}  // namespace basil
