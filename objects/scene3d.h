// The 3-D retained-mode scene graph: frames in a hierarchy with lights and
// visuals, mesh builders made of faces, textures, wraps, shadows,
// animations and the stage a draw surface renders (scene, camera,
// viewport). Plain C++: platform/render3d draws a stage, platform/mesh_files
// reads mesh files into a mesh builder.
//
// Objects are shared (a frame may hold the same builder as another, a
// record of the program holds one reference): they live as long as anyone
// holds them, so nothing a program does can leave a dangling object.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/scene3d_math.h"

namespace basil::scene {

// Everything a record of classes 104-114 can hold.
struct Node {
  virtual ~Node() = default;
};

// RGBA, each 0..1.
struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
};
// A packed 0xAARRGGBB colour as the members pass it.
Colour Unpacked(uint32_t argb);
uint32_t Packed(Colour c);
// The class library's packing of components given as fractions: each times
// 255, truncated toward zero and not clamped, so the bits of a value beyond
// a byte spill into its neighbours; alpha << 24 | red << 16 | green << 8 | blue.
uint32_t PackedFractions(double r, double g, double b, double a);

struct Texture : Node {
  static constexpr const char* kWhat = "texture";
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The light types of the retained-mode interface.
enum LightType : int32_t { kAmbient = 0, kPoint = 1, kSpot = 2, kDirectional = 3, kParallelPoint = 4 };

struct Light : Node {
  static constexpr const char* kWhat = "light";
  int32_t type = kDirectional;
  Colour colour;
  float range = 256;
  float umbra = 0.4f, penumbra = 0.5f;  // full angles, radians
  float constant = 1, linear = 0, quadratic = 0;
};

struct Face : Node {
  static constexpr const char* kWhat = "face";
  std::vector<Vec3> positions, normals;   // normals empty: the face's own normal
  std::vector<float> u, v;                // texture coordinates, one per vertex once wrapped
  Colour colour;
  std::shared_ptr<Texture> texture;
  Vec3 Normal() const;
};

// Anything a frame can show: mesh builders, meshes and shadows.
struct Visual : Node {
  static constexpr const char* kWhat = "visual";};

struct MeshBuilder : Visual {
  static constexpr const char* kWhat = "mesh builder";
  std::vector<Vec3> vertices;  // AddVertex's own list
  std::vector<std::shared_ptr<Face>> faces;
  std::shared_ptr<Texture> texture;
  int32_t quality = 0x89;  // Gouraud shading (1), lights on (8), solid fill (0x80)
  void SetColour(Colour c);
  void Scale(Vec3 s);
  void Translate(Vec3 t);
  int32_t TriangleCount() const;
};

// A mesh: the builder's faces as they were when it was made.
struct Mesh : Visual {
  static constexpr const char* kWhat = "mesh";
  std::vector<Face> faces;
  std::shared_ptr<Texture> texture;
};

// A planar shadow: the builder's faces pressed onto the plane along the
// light's rays, drawn dark.
struct Shadow : Visual {
  static constexpr const char* kWhat = "shadow";
  std::shared_ptr<MeshBuilder> builder;
  std::shared_ptr<Light> light;
  Vec3 point, normal{0, 1, 0};
};

struct Frame;

// The axis LookAt may not turn the frame about (of the reference frame).
enum LookAtConstraint : int32_t { kConstrainZ = 0, kConstrainY = 1, kConstrainX = 2 };

enum WrapType : int32_t { kFlat = 0, kCylinder = 1, kSphere = 2, kChrome = 3 };

struct Wrap : Node {
  static constexpr const char* kWhat = "wrap";
  int32_t type = kFlat;
  Vec3 origin, z{0, 0, 1}, y{0, 1, 0};
  float ou = 0, ov = 0, su = 1, sv = 1;
  std::weak_ptr<Frame> reference;  // the camera, for chrome wraps
  // Gives every face of the visual texture coordinates; `frame` places the
  // visual (nullptr: the wrap's own coordinates).
  void Apply(Visual& visual, const Frame* frame) const;
};

struct Fog {
  bool enabled = false;
  uint32_t colour = 0;  // 0x00RRGGBB
  int32_t mode = 0;     // 0 linear, 1 exponential, 2 squared exponential
  float start = 1, end = 100, density = 1;
};

struct Frame : Node, std::enable_shared_from_this<Frame> {
  static constexpr const char* kWhat = "frame";
  Mat4 local;  // the transform into the parent
  std::weak_ptr<Frame> parent;
  std::vector<std::shared_ptr<Frame>> children;
  std::vector<std::shared_ptr<Light>> lights;
  std::vector<std::shared_ptr<Visual>> visuals;
  std::shared_ptr<Texture> texture;
  // Motion applied by Move: a rotation per unit of time about an axis of
  // the parent, and a velocity.
  Vec3 rotationAxis{0, 1, 0};
  float rotationRate = 0;
  Vec3 velocity;
  bool velocityRotates = false;
  // What a scene's root frame keeps for the scene.
  uint32_t background = 0;  // 0x00RRGGBB
  std::shared_ptr<Texture> backgroundImage;
  Fog fog;

  Frame() = default;
  // Takes the hierarchy below apart one frame at a time: a chain of frames
  // as long as a program makes it never runs out of native stack.
  ~Frame() override;
  // The transform into world coordinates (the root's parent space).
  Mat4 World() const;
  Frame* Root();
  void AddChild(const std::shared_ptr<Frame>& child);  // keeps the child's world place
  void DeleteChild(const Frame* child);
  // Relative to `ref` (nullptr: the world).
  void SetPosition(const Frame* ref, Vec3 p);
  void SetOrientation(const Frame* ref, Vec3 dir, Vec3 up);
  void SetRotation(const Frame* ref, Vec3 axis, float theta);
  void SetVelocity(const Frame* ref, Vec3 v, bool withRotation);
  void LookAt(const Frame& target, const Frame* ref, int32_t constraint);
  void AddScale(int32_t combine, Vec3 s);
  Vec3 Position(const Frame* ref) const;
  Vec3 Direction(const Frame* ref) const;
  Vec3 Up(const Frame* ref) const;
  // Advances this frame's motion and its descendants' by `delta`.
  void Move(float delta);
};

// Position, rotation and scale keys over time, interpolated linearly (the
// rotation spherically) between the keys on each side of a time.
struct Animation : Node {
  static constexpr const char* kWhat = "animation";
  struct Key {
    float time;
    Vec3 value;
  };
  struct RotationKey {
    float time;
    float q[4];  // x, y, z, w
  };
  std::vector<Key> positions, scales;
  std::vector<RotationKey> rotations;
  std::weak_ptr<Frame> frame;
  void AddPositionKey(float time, Vec3 p);
  void AddScaleKey(float time, Vec3 s);
  void AddRotationKey(float time, Vec3 axis, float angle);
  // Places the frame (relative to its parent) at `time`.
  void SetTime(float time);
  Vec3 PositionAt(float time) const;
};

struct AnimationSet : Node {
  static constexpr const char* kWhat = "animation set";
  std::vector<std::shared_ptr<Animation>> animations;
  void SetTime(float time);
};

// What a draw surface renders: the scene's root frame, the camera frame in
// it and the viewport.
struct Stage {
  std::shared_ptr<Frame> scene = std::make_shared<Frame>();
  std::shared_ptr<Frame> camera = std::make_shared<Frame>();
  float front = 1, back = 100, field = 0.5f;
  bool planeSet = false;
  float left = -0.5f, right = 0.5f, bottom = -0.5f, top = 0.5f;  // at distance 1
  int32_t renderMode = 0;
  int32_t textureQuality = 0;  // 0 nearest, anything else filtered
  Stage() { scene->AddChild(camera); }
};

}  // namespace basil::scene
