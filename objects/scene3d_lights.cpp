// Lights reaching an object (objects/scene3d_lights.h).
#include "objects/scene3d_lights.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace basil::scene {

std::vector<PlacedLight> PlaceLights(const Frame& scene, Colour& ambient) {
  ambient = {0, 0, 0, 1};
  std::vector<PlacedLight> placed;
  // Iterative, so a hierarchy as deep as a program makes it is safe; the
  // children go on the stack last first, so they come out in order.
  std::vector<std::pair<const Frame*, Mat4>> stack{{&scene, scene.local}};
  while (!stack.empty()) {
    auto [f, m] = stack.back();
    stack.pop_back();
    for (const auto& l : f->lights) {
      if (l->type == kAmbient) {
        ambient.r += l->colour.r, ambient.g += l->colour.g, ambient.b += l->colour.b;
        continue;
      }
      placed.push_back({l.get(), m});
    }
    for (auto it = f->children.rbegin(); it != f->children.rend(); ++it)
      stack.push_back({it->get(), Then((*it)->local, m)});
  }
  return placed;
}

namespace {

void Include(const std::vector<Vec3>& points, Vec3& low, Vec3& high, bool& any) {
  for (const Vec3& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    any = true;
  }
}

// How much the transform can stretch a length: its longest axis.
float Stretch(const Mat4& m) { return std::max({Length(m.Row(0)), Length(m.Row(1)), Length(m.Row(2))}); }

float Brightness(const Colour& c) { return std::fabs(c.r) + std::fabs(c.g) + std::fabs(c.b); }

// The light's brightness at the sphere's nearest point.
float Strength(const PlacedLight& p, const Sphere& bounds) {
  const Light& l = *p.light;
  if (l.type == kDirectional) return Brightness(l.colour);
  const float d = std::max(0.0f, Length(bounds.centre - p.world.Row(3)) - bounds.radius);
  const float attenuation = std::fabs(l.constant + l.linear * d + l.quadratic * d * d);
  return Brightness(l.colour) / std::max(attenuation, 1e-6f);
}

}  // namespace

bool VisualBounds(const Frame& frame, const Mat4& world, Sphere& bounds) {
  constexpr float kBig = std::numeric_limits<float>::max();
  Vec3 low{kBig, kBig, kBig}, high{-kBig, -kBig, -kBig};
  bool any = false;
  for (const auto& v : frame.visuals) {
    if (auto* b = dynamic_cast<const MeshBuilder*>(v.get())) {
      for (const auto& f : b->faces) Include(f->positions, low, high, any);
    } else if (auto* m = dynamic_cast<const Mesh*>(v.get())) {
      for (const auto& f : m->faces) Include(f.positions, low, high, any);
    }
  }
  if (!any) return false;
  const Vec3 centre = (low + high) * 0.5f;
  bounds = {TransformPoint(centre, world), Length(high - centre) * Stretch(world)};
  return true;
}

bool Reaches(const PlacedLight& p, const Sphere& bounds) {
  if (p.light->type == kDirectional) return true;
  // Written so that a range or a distance that is not a number reaches
  // nothing.
  return Length(bounds.centre - p.world.Row(3)) - bounds.radius <= p.light->range;
}

std::vector<size_t> LightsFor(const std::vector<PlacedLight>& lights, const Sphere& bounds, size_t most) {
  std::vector<size_t> chosen;
  for (size_t i = 0; i < lights.size(); ++i)
    if (Reaches(lights[i], bounds)) chosen.push_back(i);
  if (chosen.size() <= most) return chosen;
  std::vector<float> strength(lights.size());
  for (size_t i : chosen) strength[i] = Strength(lights[i], bounds);
  // Brightest first; a strength that is not a number counts as none.
  auto key = [&](size_t i) { return std::isnan(strength[i]) ? -1.0f : strength[i]; };
  std::stable_sort(chosen.begin(), chosen.end(), [&](size_t a, size_t b) { return key(a) > key(b); });
  chosen.resize(most);
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

}  // namespace basil::scene
