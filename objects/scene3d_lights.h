// Which lights of a scene reach an object: a light's range ends its
// effect, and a renderer that lights an object with a bounded number of
// lights takes the strongest of those that reach it.
#pragma once
#include <cstddef>
#include <vector>

#include "objects/scene3d.h"

namespace basil::scene {

// A light with the world transform of the frame that holds it.
struct PlacedLight {
  const Light* light;
  Mat4 world;
};

// Everything a frame's visuals cover, in world coordinates.
struct Sphere {
  Vec3 centre;
  float radius = 0;
};

// The scene's lights other than ambient ones, in the order of the scene
// (a frame's own lights before its children's), each with its frame's
// world transform. Ambient lights light everything alike; their colours
// add up into `ambient`.
std::vector<PlacedLight> PlaceLights(const Frame& scene, Colour& ambient);

// The bounding sphere of the frame's meshes and mesh builders as `world`
// places them; false when the frame shows no vertices.
bool VisualBounds(const Frame& frame, const Mat4& world, Sphere& bounds);

// Whether the light reaches anything within `bounds`: directional lights
// reach everything; point, spot and parallel point lights reach what is
// no farther from them than their range.
bool Reaches(const PlacedLight& light, const Sphere& bounds);

// The indices into `lights` of at most `most` lights that reach `bounds`,
// in the order of `lights`. When more reach it, the ones kept are those
// that would light it most brightly at its nearest point (colour times
// attenuation), ties going to the earlier light.
std::vector<size_t> LightsFor(const std::vector<PlacedLight>& lights, const Sphere& bounds, size_t most);

}  // namespace basil::scene
