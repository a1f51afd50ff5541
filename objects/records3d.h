// The records of the 3-D classes (104-114) and the 3-D stages of draw
// surfaces, as the members of those classes and the surface's 3-D members
// reach them.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/error.h"
#include "engine/runtime.h"
#include "objects/classes.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/scene3d.h"

namespace basil {

inline constexpr uint8_t kFrame3D = 105, kMesh3D = 106, kMeshBuilder3D = 107, kTexture3D = 108,
                         kWrap3D = 109, kVisual3D = 110, kAnimation3D = 111, kAnimationSet3D = 112,
                         kVector3D = 113;

// A record of classes 104-112 and 114: the scene object it holds (empty
// until a creating member fills it) and the draw surface whose scene its
// members use. New records name surface 0 and hold nothing.
struct Record3D : Object {
  Record3D(uint8_t code, int32_t index) : Object(code, index) {}
  std::shared_ptr<scene::Node> node;
  int32_t owner = 0;
};

// A vector record (113): three floats, 0.0 until set.
struct Vector3D : Object {
  explicit Vector3D(int32_t index) : Object(kVector3D, index) {}
  float xyz[3] = {0, 0, 0};
};

// The record of class `code` at `index` (an index outside the list is the
// registry's run-time error).
Record3D& RecordAt(Runtime& rt, uint8_t code, int32_t index);
Vector3D& VectorAt(Runtime& rt, int32_t index);

// What the record holds, as a T. An empty record, or one holding something
// else, is the run-time error an empty interface gives, never a crash.
template <typename T>
std::shared_ptr<T> Held(const Record3D& r) {
  auto t = std::dynamic_pointer_cast<T>(r.node);
  if (!t) Fail("Access violation: 3-D object %d of class %d holds no %s", r.index, r.cls, T::kWhat);
  return t;
}
template <typename T>
std::shared_ptr<T> Held(Runtime& rt, uint8_t code, int32_t index) {
  return Held<T>(RecordAt(rt, code, index));
}
// The visual a visual item names: a mesh (106), a visual (110) or, for
// any other class code, a mesh builder.
std::shared_ptr<scene::Visual> VisualItem(Runtime& rt, const ObjRef& ref);

// The 3-D stage of draw surface `surface`: made on first use once the
// surface is ready for 3-D; a surface that is not is a run-time error.
scene::Stage& StageOf(Runtime& rt, int32_t surface);
// The stage, or nullptr while the surface has none (nothing is made).
scene::Stage* FindStage(Runtime& rt, int32_t surface);

}  // namespace basil
