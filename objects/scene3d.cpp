/*
 * Converts colours between packed ARGB and float components, and carries out the scene's mesh
 * edits, texture-coordinate wraps, frame hierarchy and keyframe animations. Each frame holds a
 * local matrix, a weak parent link and owning child links; its world matrix is built by walking up
 * the parents, and the setters convert from a reference frame's coordinates into the parent's
 * through RefToParent. In every matrix, rows 0 to 2 hold the axes and row 3 the position, and
 * Then(a, b) applies a before b. Animations keep their keys sorted by time, interpolate them and
 * write the result into their frame's local matrix.
 */
#include "objects/scene3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace basil::scene {

// Alpha sits in the top byte, and each byte is scaled to 0..1; for example 0x80FF0000 gives r=1,
// g=0, b=0 and a=128/255.
Colour Unpacked(uint32_t argb) {
  return {(argb >> 16 & 0xFF) / 255.0f, (argb >> 8 & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f};
}

uint32_t Packed(Colour c) {
  // Clamps and then rounds to nearest, so 0.5 gives 0.5*255+0.5, which is 128, and out-of-range
  // values stop at 0 or 255.
  auto byte = [](float f) { return static_cast<uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

uint32_t PackedFractions(double r, double g, double b, double a) {
  auto part = [](double f) {
    // Truncates without clamping, so 0.5 gives 127.5, which becomes 127.
    const double v = std::trunc(ToFloat(f) * 255.0f);
    // Out of 32-bit range: the low bits of the wrapped value, never UB.
    return std::isfinite(v) && std::fabs(v) < 2147483648.0 ? static_cast<uint32_t>(static_cast<int32_t>(v)) : 0u;
  };
  return part(a) << 24 | part(r) << 16 | part(g) << 8 | part(b);
}

Vec3 Face::Normal() const {
  // The first three vertices that span the plane; clockwise seen from the
  // front (left-handed), so the cross product points at the viewer.
  for (size_t i = 2; i < positions.size(); ++i) {
    // Skips vertices that lie on a line with the first two. With fewer than three vertices, or all
    // of them on one line, the normal is {0, 0, -1}.
    const Vec3 n = Cross(positions[1] - positions[0], positions[i] - positions[0]);
    if (Length(n) > 0) return Normalised(n);
  }
  return {0, 0, -1};
}

void MeshBuilder::SetColour(Colour c) {
  for (auto& f : faces) f->colour = c;
}

// Changes both the shared vertex list and each face's own positions, so that the two stay in
// agreement.
void MeshBuilder::Scale(Vec3 s) {
  for (auto& v : vertices) v = {v.x * s.x, v.y * s.y, v.z * s.z};
  for (auto& f : faces)
    for (auto& p : f->positions) p = {p.x * s.x, p.y * s.y, p.z * s.z};
}

void MeshBuilder::Translate(Vec3 t) {
  for (auto& v : vertices) v = v + t;
  for (auto& f : faces)
    for (auto& p : f->positions) p = p + t;
}

int32_t MeshBuilder::TriangleCount() const {
  int32_t n = 0;
  // Counts a fan of triangles: n vertices give n-2 triangles (a quad gives 2), and faces with
  // fewer than 3 vertices give none.
  for (const auto& f : faces) n += f->positions.size() >= 3 ? static_cast<int32_t>(f->positions.size()) - 2 : 0;
  return n;
}

// --- Wraps.

namespace {

void WrapFace(const Wrap& w, Face& face, const Mat4& toWrap) {
  // Builds an orthonormal basis: x is perpendicular to w.y and z, then y is recomputed, so w.y
  // need not be exactly perpendicular to w.z.
  const Vec3 z = Normalised(w.z);
  const Vec3 x = Normalised(Cross(w.y, z));
  const Vec3 y = Cross(z, x);
  const Vec3 faceNormal = face.Normal();
  face.u.resize(face.positions.size());
  face.v.resize(face.positions.size());
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  for (size_t i = 0; i < face.positions.size(); ++i) {
    // The vertex is moved into the wrap's coordinates first, then taken relative to the wrap's
    // origin.
    const Vec3 d = TransformPoint(face.positions[i], toWrap) - w.origin;
    float u = 0, v = 0;
    switch (w.type) {
      case kCylinder:
        // u is the angle about y, measured from z, as a fraction of a turn; a point along +x gives
        // atan2(1,0)/2π, which is 0.25.
        u = std::atan2(Dot(d, x), Dot(d, z)) / kTwoPi;
        v = -Dot(d, y);
        break;
      case kSphere: {
        const Vec3 n = Normalised(d);
        u = std::atan2(Dot(n, x), Dot(n, z)) / kTwoPi;
        // v runs from 0 at the +y pole to 1 at the -y pole; the clamp keeps acos defined when
        // rounding pushes the dot product past ±1.
        v = std::acos(std::clamp(Dot(n, y), -1.0f, 1.0f)) / std::numbers::pi_v<float>;
        break;
      }
      case kChrome: {
        // Uses the vertex's own normal when the face has one at this index, else the face normal,
        // and maps its x and y from -1..1 to 0..1; a normal along +x gives u=1 and v=0.5.
        const Vec3 n = Normalised(TransformDirection(i < face.normals.size() ? face.normals[i] : faceNormal, toWrap));
        u = 0.5f + Dot(n, x) / 2;
        v = 0.5f - Dot(n, y) / 2;
        break;
      }
      default:  // flat: the texture lies in the wrap's x-y plane, its top row up
        u = Dot(d, x);
        v = -Dot(d, y);
        break;
    }
    // Scale comes before offset: u=0.25 with su=2 and ou=0.1 gives 0.6.
    face.u[i] = u * w.su + w.ou;
    face.v[i] = v * w.sv + w.ov;
  }
}

}  // namespace

// The chain runs from the frame's world into the reference frame's coordinates. Only MeshBuilder
// and Mesh visuals are given coordinates; any other visual is left as it is.
void Wrap::Apply(Visual& visual, const Frame* frame) const {
  Mat4 toWrap;
  if (frame) toWrap = frame->World();
  if (auto ref = reference.lock()) toWrap = Then(toWrap, Inverse(ref->World()));
  if (auto* b = dynamic_cast<MeshBuilder*>(&visual))
    for (auto& f : b->faces) WrapFace(*this, *f, toWrap);
  else if (auto* m = dynamic_cast<Mesh*>(&visual))
    for (auto& f : m->faces) WrapFace(*this, f, toWrap);
}

// --- Frames.

Frame::~Frame() {
  // Children are drained into a work list. A child held only by that list gives up its own
  // children before it is released, so a deep chain is freed in a loop rather than by nested
  // destructors. Subtrees still owned elsewhere are left alone.
  std::vector<std::shared_ptr<Frame>> pending = std::move(children);
  while (!pending.empty()) {
    std::shared_ptr<Frame> f = std::move(pending.back());
    pending.pop_back();
    if (f.use_count() == 1)
      for (auto& c : f->children) pending.push_back(std::move(c));
    // f goes here with no children left to destroy in turn
  }
}

Mat4 Frame::World() const {
  // Composes local first, then each ancestor's local, from the innermost outward.
  Mat4 m = local;
  // Bounded by the hierarchy's depth; AddChild refuses cycles.
  for (auto p = parent.lock(); p; p = p->parent.lock()) m = Then(m, p->local);
  return m;
}

Frame* Frame::Root() {
  Frame* f = this;
  for (auto p = f->parent.lock(); p; p = p->parent.lock()) f = p.get();
  return f;
}

namespace {

Mat4 WorldOf(const Frame* f) { return f ? f->World() : Mat4{}; }

// From `ref`'s coordinates into the parent's of `f`.
Mat4 RefToParent(const Frame& f, const Frame* ref) {
  auto p = f.parent.lock();
  return Then(WorldOf(ref), Inverse(WorldOf(p.get())));
}

bool IsAncestorOrSelf(const Frame* candidate, const Frame* of) {
  for (const Frame* f = of; f;) {
    if (f == candidate) return true;
    auto p = f->parent.lock();
    f = p.get();
  }
  return false;
}

}  // namespace

void Frame::AddChild(const std::shared_ptr<Frame>& child) {
  // Refuses null and any frame that is this one or one of its ancestors, because a cycle would
  // make World loop forever. Re-adding a child to the same parent adds no duplicate.
  if (!child || IsAncestorOrSelf(child.get(), this)) return;
  auto old = child->parent.lock();
  if (old.get() == this) return;
  if (old) {
    // A frame that moves to another parent keeps its place in the world.
    const Mat4 world = child->World();
    old->DeleteChild(child.get());
    // The new local is world × inverse(new parent's world), so World() returns the same matrix
    // afterwards. A frame that had no parent keeps its local matrix, so it is placed relative to
    // this frame.
    child->local = Then(world, Inverse(World()));
  }
  child->parent = weak_from_this();
  children.push_back(child);
}

void Frame::DeleteChild(const Frame* child) {
  auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children.end()) return;
  (*it)->parent.reset();
  children.erase(it);
}

// Only row 3 changes, so orientation and scale are kept.
void Frame::SetPosition(const Frame* ref, Vec3 p) { local.SetRow(3, TransformPoint(p, RefToParent(*this, ref))); }

// Rows 0 to 2 are replaced with unit axes, so any scale in the frame is lost.
void Frame::SetOrientation(const Frame* ref, Vec3 dir, Vec3 up) {
  const Mat4 m = RefToParent(*this, ref);
  const Vec3 z = Normalised(TransformDirection(dir, m));
  Vec3 x = Normalised(Cross(TransformDirection(up, m), z));
  // When up is parallel to the direction, the cross product is zero, so the parent's y is tried
  // next, and after that the x axis.
  if (Length(x) == 0) x = Normalised(Cross(Vec3{0, 1, 0}, z));  // up along the direction
  if (Length(x) == 0) x = {1, 0, 0};
  local.SetRow(0, x);
  local.SetRow(1, Cross(z, x));
  local.SetRow(2, z);
}

void Frame::SetRotation(const Frame* ref, Vec3 axis, float theta) {
  rotationAxis = TransformDirection(axis, RefToParent(*this, ref));
  rotationRate = theta;
}

void Frame::SetVelocity(const Frame* ref, Vec3 v, bool withRotation) {
  velocity = TransformDirection(v, RefToParent(*this, ref));
  velocityRotates = withRotation;
}

void Frame::LookAt(const Frame& target, const Frame* ref, int32_t constraint) {
  // Both positions are in ref's coordinates. A zero-length direction, such as a target at the same
  // place, leaves the orientation unchanged.
  Vec3 dir = target.Position(ref) - Position(ref);
  // The constraint names the reference's axis the frame may not turn
  // about: z (no roll: y stays as near the reference's y as it can), y
  // (no turning sideways: x stays the reference's x, the frame only tilts
  // up or down) or x (no tilting: y stays the reference's y, the frame only
  // turns sideways). Another value is no constraint the frame knows.
  switch (constraint) {
    case kConstrainZ:
      if (!(Length(dir) > 0)) return;
      return SetOrientation(ref, dir, {0, 1, 0});
    case kConstrainY: {
      dir.x = 0;
      if (!(Length(dir) > 0)) return;
      const Vec3 x{1, 0, 0}, z = Normalised(dir);
      // Up is z × x, so the frame's x stays the reference's x. For example, dir (0,0,1) gives up
      // (0,1,0), and SetOrientation then gets x = (1,0,0).
      return SetOrientation(ref, z, Cross(z, x));
    }
    case kConstrainX: {
      dir.y = 0;
      if (!(Length(dir) > 0)) return;
      return SetOrientation(ref, dir, {0, 1, 0});
    }
    default:
      return;
  }
}

void Frame::AddScale(int32_t combine, Vec3 s) {
  Mat4 scale;
  scale.at(0, 0) = s.x, scale.at(1, 1) = s.y, scale.at(2, 2) = s.z;
  switch (combine) {
    // Replacing discards the position and rotation as well as any earlier scale.
    case 0: local = scale; break;                 // replace
    case 1: local = Then(scale, local); break;    // before: in the frame's own space
    default: local = Then(local, scale); break;   // after: in the parent's space
  }
}

Vec3 Frame::Position(const Frame* ref) const {
  return TransformPoint(World().Row(3), Inverse(WorldOf(ref)));
}

Vec3 Frame::Direction(const Frame* ref) const {
  return Normalised(TransformDirection(World().Row(2), Inverse(WorldOf(ref))));
}

Vec3 Frame::Up(const Frame* ref) const {
  return Normalised(TransformDirection(World().Row(1), Inverse(WorldOf(ref))));
}

void Frame::Move(float delta) {
  // Iterative: a hierarchy as deep as a program makes it never runs out of
  // native stack.
  std::vector<Frame*> pending{this};
  while (!pending.empty()) {
    Frame* f = pending.back();
    pending.pop_back();
    // The rotation turns only the axis rows, so the frame turns in place; the position is not
    // rotated about the parent.
    if (f->rotationRate != 0) {
      const Mat4 r = Rotation(f->rotationAxis, f->rotationRate * delta);
      for (int row = 0; row < 3; ++row) f->local.SetRow(row, TransformDirection(f->local.Row(row), r));
      if (f->velocityRotates) f->velocity = TransformDirection(f->velocity, r);
    }
    f->local.SetRow(3, f->local.Row(3) + f->velocity * delta);
    // Children are visited after their parent, and each moves by its own rate within its parent's
    // space.
    for (const auto& c : f->children) pending.push_back(c.get());
  }
}

// --- Animations.

namespace {

using Quat = std::array<float, 4>;

// Quaternions are stored as x, y, z, w. A negative dot product flips b to take the shorter arc.
// From 0.9995 upward, plain linear weights avoid dividing by a sine near zero, and the result is
// renormalised.
Quat Slerp(const float* a, const float* b, float t) {
  float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  float sign = 1;
  if (d < 0) d = -d, sign = -1;
  float wa = 1 - t, wb = t;
  if (d < 0.9995f) {
    const float angle = std::acos(d), s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  Quat q;
  float len = 0;
  for (int i = 0; i < 4; ++i) q[i] = wa * a[i] + sign * wb * b[i], len += q[i] * q[i];
  len = std::sqrt(len);
  if (len > 0)
    for (float& c : q) c /= len;
  return q;
}

Mat4 RotationOf(const Quat& q) {
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  const float n = std::sqrt(x * x + y * y + z * z);
  if (n == 0) return Mat4{};
  // The angle is 2·atan2(|xyz|, w); a quarter turn about y, (0, 0.707, 0, 0.707), gives axis y and
  // angle π/2. A zero vector part gives the identity.
  return Rotation({x / n, y / n, z / n}, 2 * std::atan2(n, w));
}

// Expects keys sorted by time. Times before the first key or after the last take that end key's
// value, and equal key times give t=0; for keys at 0 and 10, time 2.5 gives t=0.25. Returns false
// with no keys, so the caller keeps its value.
template <typename K, typename Value, typename Blend>
bool Interpolate(const std::vector<K>& keys, float time, Value& out, Blend blend) {
  if (keys.empty()) return false;
  auto after = std::lower_bound(keys.begin(), keys.end(), time, [](const K& k, float t) { return k.time < t; });
  if (after == keys.begin()) return blend(*after, *after, 0, out), true;
  if (after == keys.end()) return blend(keys.back(), keys.back(), 0, out), true;
  const K& before = *(after - 1);
  const float span = after->time - before.time;
  blend(before, *after, span > 0 ? (time - before.time) / span : 0, out);
  return true;
}

template <typename K>
void InsertKey(std::vector<K>& keys, K key) {
  // upper_bound places a new key after any keys with the same time, so equal times keep the order
  // they were added in.
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const K& k) { return t < k.time; });
  keys.insert(at, key);
}

void LerpKey(const Animation::Key& a, const Animation::Key& b, float t, Vec3& out) {
  out = a.value + (b.value - a.value) * t;
}

}  // namespace

void Animation::AddPositionKey(float time, Vec3 p) { InsertKey(positions, Key{time, p}); }
void Animation::AddScaleKey(float time, Vec3 s) { InsertKey(scales, Key{time, s}); }

void Animation::AddRotationKey(float time, Vec3 axis, float angle) {
  const Vec3 u = Normalised(axis);
  const float s = std::sin(angle / 2);
  // Stores the unit quaternion (axis·sin(θ/2), cos(θ/2)).
  InsertKey(rotations, RotationKey{time, {u.x * s, u.y * s, u.z * s, std::cos(angle / 2)}});
}

Vec3 Animation::PositionAt(float time) const {
  Vec3 p;
  Interpolate(positions, time, p, LerpKey);
  return p;
}

void Animation::SetTime(float time) {
  auto f = frame.lock();
  if (!f) return;
  // Starting from the current local means a part with no keys keeps its value. Rotation replaces
  // rows 0 to 2, scale then multiplies those rows, and position replaces row 3.
  Mat4 m = f->local;
  Quat q{};
  if (Interpolate(rotations, time, q, [](const RotationKey& a, const RotationKey& b, float t, Quat& out) {
        out = Slerp(a.q, b.q, t);
      })) {
    const Mat4 r = RotationOf(q);
    for (int row = 0; row < 3; ++row) m.SetRow(row, r.Row(row));
  }
  Vec3 s{1, 1, 1};
  if (Interpolate(scales, time, s, LerpKey))
    m.SetRow(0, m.Row(0) * s.x), m.SetRow(1, m.Row(1) * s.y), m.SetRow(2, m.Row(2) * s.z);
  Vec3 p;
  if (Interpolate(positions, time, p, LerpKey)) m.SetRow(3, p);
  f->local = m;
}

void AnimationSet::SetTime(float time) {
  for (auto& a : animations) a->SetTime(time);
}

}  // namespace basil::scene
