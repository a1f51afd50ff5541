// Vectors and transforms of the 3-D scene graph.
//
// Coordinates are left-handed (x right, y up, z away from the viewer) and
// points are row vectors: a point p of a frame lies at p * M in its parent,
// where M's rows are the frame's x, y and z axes and its position. A
// matrix is kept row-major, which is also the layout OpenGL reads for the
// column-vector form of the same transform.
#pragma once
#include <array>
#include <cmath>

namespace basil::scene {

// A program's number as a float: beyond the float range it is infinite
// (the conversion itself would be undefined there).
inline float ToFloat(double d) {
  constexpr double kMax = 3.4028234663852886e38;
  if (d > kMax) return INFINITY;
  if (d < -kMax) return -INFINITY;
  return static_cast<float>(d);
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3&) const = default;
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
// The unit vector along v; v itself when it has no length (nothing to divide).
inline Vec3 Normalised(Vec3 v) {
  const float l = Length(v);
  return l > 0 && std::isfinite(l) ? v * (1 / l) : v;
}

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int r, int c) { return m[r * 4 + c]; }
  float at(int r, int c) const { return m[r * 4 + c]; }
  Vec3 Row(int r) const { return {at(r, 0), at(r, 1), at(r, 2)}; }
  void SetRow(int r, Vec3 v) { at(r, 0) = v.x, at(r, 1) = v.y, at(r, 2) = v.z; }
};

// a then b: the transform of a point first by a, then by b.
Mat4 Then(const Mat4& a, const Mat4& b);
Vec3 TransformPoint(Vec3 p, const Mat4& m);
Vec3 TransformDirection(Vec3 d, const Mat4& m);
// The inverse of a transform made of rotation, scale and translation.
Mat4 Inverse(const Mat4& m);
// A rotation by `angle` radians about `axis` (clockwise when looking along
// the axis towards the origin, as left-handed rotations turn).
Mat4 Rotation(Vec3 axis, float angle);

}  // namespace basil::scene
