/*
 * Row-vector transform arithmetic for the scene graph: composing, applying and inverting 4x4
 * matrices, and building rotations about an axis. Then and Rotation make matrices that
 * TransformPoint and TransformDirection apply. Inverse undoes a matrix built from rotation, scale
 * and translation, reading only its upper 3x3 and its bottom row.
 */
#include "objects/scene3d_math.h"

namespace basil::scene {

// Entry (i, j) is row i of a times column j of b, so p * a * b applies a first: translating (0, 0,
// 0) by (1, 0, 0) and then scaling by 2 gives (2, 0, 0).
Mat4 Then(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

// w is taken as 1 and column 3 is never read, so no perspective divide happens.
Vec3 TransformPoint(Vec3 p, const Mat4& m) {
  return {p.x * m.at(0, 0) + p.y * m.at(1, 0) + p.z * m.at(2, 0) + m.at(3, 0),
          p.x * m.at(0, 1) + p.y * m.at(1, 1) + p.z * m.at(2, 1) + m.at(3, 1),
          p.x * m.at(0, 2) + p.y * m.at(1, 2) + p.z * m.at(2, 2) + m.at(3, 2)};
}

Vec3 TransformDirection(Vec3 d, const Mat4& m) {
  return {d.x * m.at(0, 0) + d.y * m.at(1, 0) + d.z * m.at(2, 0),
          d.x * m.at(0, 1) + d.y * m.at(1, 1) + d.z * m.at(2, 1),
          d.x * m.at(0, 2) + d.y * m.at(1, 2) + d.z * m.at(2, 2)};
}

Mat4 Inverse(const Mat4& m) {
  // The upper 3x3 through its adjugate (it may carry a scale), then the
  // translation moved back through it.
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Mat4 r;
  // A singular or non-finite 3x3 gives back the identity.
  if (det == 0 || !std::isfinite(det)) return r;
  const float k = 1 / det;
  r.at(0, 0) = (e * i - f * h) * k, r.at(0, 1) = (c * h - b * i) * k, r.at(0, 2) = (b * f - c * e) * k;
  r.at(1, 0) = (f * g - d * i) * k, r.at(1, 1) = (a * i - c * g) * k, r.at(1, 2) = (c * d - a * f) * k;
  r.at(2, 0) = (d * h - e * g) * k, r.at(2, 1) = (b * g - a * h) * k, r.at(2, 2) = (a * e - b * d) * k;
  // The inverse translation is -t taken through the inverted 3x3: a pure shift by (2, 0, 0) gives
  // (-2, 0, 0).
  const Vec3 t = TransformDirection(m.Row(3), r) * -1;
  r.SetRow(3, t);
  return r;
}

Mat4 Rotation(Vec3 axis, float angle) {
  const Vec3 u = Normalised(axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  Mat4 r;
  // The transpose of the column-vector rotation, for row vectors.
  r.at(0, 0) = t * u.x * u.x + c, r.at(1, 0) = t * u.x * u.y - s * u.z, r.at(2, 0) = t * u.x * u.z + s * u.y;
  r.at(0, 1) = t * u.x * u.y + s * u.z, r.at(1, 1) = t * u.y * u.y + c, r.at(2, 1) = t * u.y * u.z - s * u.x;
  r.at(0, 2) = t * u.x * u.z - s * u.y, r.at(1, 2) = t * u.y * u.z + s * u.x, r.at(2, 2) = t * u.z * u.z + c;
  return r;
}

}  // namespace basil::scene
