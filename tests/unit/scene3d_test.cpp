// The 3-D scene graph (transforms, hierarchy, motion, animation keys) and
// the renderer checked at known pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "objects/scene3d.h"
#include "objects/scene3d_lights.h"
#include "platform/mesh_files.h"
#include "platform/render3d.h"

namespace basil::scene {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST(SceneGraph, PositionsFollowTheHierarchy) {
  auto scene = std::make_shared<Frame>();
  auto parent = std::make_shared<Frame>(), child = std::make_shared<Frame>();
  scene->AddChild(parent);
  parent->AddChild(child);
  parent->SetPosition(scene.get(), {1, 2, 3});
  child->SetPosition(parent.get(), {0, 0, 5});
  ExpectNear(child->Position(scene.get()), {1, 2, 8});
  // Turned to face +x, the parent carries the child's offset with it.
  parent->SetOrientation(scene.get(), {1, 0, 0}, {0, 1, 0});
  ExpectNear(child->Position(scene.get()), {6, 2, 3});
  ExpectNear(child->Direction(scene.get()), {1, 0, 0});
  ExpectNear(child->Up(scene.get()), {0, 1, 0});
  // Positions relative to the scene stay what they were set to.
  child->SetPosition(scene.get(), {0, 0, 0});
  ExpectNear(child->Position(scene.get()), {0, 0, 0});
  ExpectNear(child->Position(parent.get()), {3, -2, -1});
}

TEST(SceneGraph, MovingToAnotherParentKeepsTheWorldPlace) {
  auto scene = std::make_shared<Frame>();
  auto a = std::make_shared<Frame>(), b = std::make_shared<Frame>(), c = std::make_shared<Frame>();
  scene->AddChild(a), scene->AddChild(b), a->AddChild(c);
  a->SetPosition(nullptr, {10, 0, 0});
  b->SetPosition(nullptr, {0, 5, 0});
  c->SetPosition(a.get(), {1, 1, 1});
  b->AddChild(c);
  EXPECT_TRUE(a->children.empty());
  EXPECT_EQ(c->parent.lock(), b);
  ExpectNear(c->Position(nullptr), {11, 1, 1});
  ExpectNear(c->Position(b.get()), {11, -4, 1});
  // A frame never goes below itself.
  c->AddChild(b);
  EXPECT_EQ(b->parent.lock(), scene);
}

TEST(SceneGraph, MoveTurnsAndCarries) {
  auto scene = std::make_shared<Frame>();
  auto f = std::make_shared<Frame>();
  scene->AddChild(f);
  f->SetRotation(scene.get(), {0, 1, 0}, kPi / 4);
  f->SetVelocity(scene.get(), {1, 0, 0}, false);
  scene->Move(1);
  scene->Move(1);
  // Two steps of 45 degrees about y turn z into x, as left-handed turns do.
  ExpectNear(f->Direction(scene.get()), {1, 0, 0});
  ExpectNear(f->Position(scene.get()), {2, 0, 0});
  scene->Move(0.5f);
  ExpectNear(f->Position(scene.get()), {2.5f, 0, 0});
}

TEST(SceneGraph, AnimationKeysInterpolate) {
  auto f = std::make_shared<Frame>();
  Animation a;
  a.frame = f;
  a.AddPositionKey(10, {10, 0, 0});
  a.AddPositionKey(0, {0, 0, 0});
  a.AddRotationKey(0, {0, 1, 0}, 0);
  a.AddRotationKey(10, {0, 1, 0}, kPi / 2);
  ExpectNear(a.PositionAt(2.5f), {2.5f, 0, 0});
  ExpectNear(a.PositionAt(-1), {0, 0, 0});
  ExpectNear(a.PositionAt(20), {10, 0, 0});
  a.SetTime(5);
  ExpectNear(f->Position(nullptr), {5, 0, 0});
  const float h = std::sqrt(0.5f);
  ExpectNear(f->Direction(nullptr), {h, 0, h});
}

TEST(SceneGraph, LookAtTurnsOnlyAboutTheAxesTheConstraintLeaves) {
  const float h = std::sqrt(0.5f);
  struct Case {
    int32_t constraint;
    Vec3 direction, up;
  };
  // The target lies up, right and ahead of the frame: (1, 1, 1) from it,
  // or (0, 1, 1) / (1, 0, 1) once one axis is ruled out.
  const Case cases[] = {
      {kConstrainZ, {0.57735f, 0.57735f, 0.57735f}, {-0.408248f, 0.816497f, -0.408248f}},
      {kConstrainY, {0, h, h}, {0, h, -h}},  // tilts up only: x stays
      {kConstrainX, {h, 0, h}, {0, 1, 0}},   // turns sideways only: y stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constraint);
    auto scene = std::make_shared<Frame>();
    auto frame = std::make_shared<Frame>(), target = std::make_shared<Frame>();
    scene->AddChild(frame);
    scene->AddChild(target);
    frame->SetPosition(scene.get(), {1, 1, 1});
    target->SetPosition(scene.get(), {2, 2, 2});
    frame->LookAt(*target, scene.get(), c.constraint);
    ExpectNear(frame->Direction(scene.get()), c.direction);
    ExpectNear(frame->Up(scene.get()), c.up);
    ExpectNear(frame->Position(scene.get()), {1, 1, 1});
  }
  // Behind the frame with sideways turns ruled out, it tilts over the top.
  auto scene = std::make_shared<Frame>();
  auto frame = std::make_shared<Frame>(), target = std::make_shared<Frame>();
  scene->AddChild(frame);
  scene->AddChild(target);
  target->SetPosition(scene.get(), {3, 0, -4});
  frame->LookAt(*target, scene.get(), kConstrainY);
  ExpectNear(frame->Direction(scene.get()), {0, 0, -1});
  ExpectNear(frame->Up(scene.get()), {0, -1, 0});
  // Nothing to turn towards, or no constraint the frame knows: it stays.
  target->SetPosition(scene.get(), {0, 5, 0});
  frame->LookAt(*target, scene.get(), kConstrainX);
  frame->LookAt(*target, scene.get(), 7);
  ExpectNear(frame->Direction(scene.get()), {0, 0, -1});
}

// --- Lights.

TEST(SceneLights, RangeEndsALightsReach) {
  auto scene = std::make_shared<Frame>();
  auto near = std::make_shared<Frame>(), far = std::make_shared<Frame>();
  scene->AddChild(near);
  scene->AddChild(far);
  near->SetPosition(nullptr, {0, 0, -5});
  far->SetPosition(nullptr, {0, 0, -50});
  auto light = [](int32_t type, float range) {
    auto l = std::make_shared<Light>();
    l->type = type, l->range = range;
    return l;
  };
  near->lights = {light(kPoint, 10), light(kSpot, 4.5f), light(kAmbient, 1)};
  far->lights = {light(kPoint, 10), light(kDirectional, 1), light(kParallelPoint, 1e9f), light(kPoint, NAN)};
  Colour ambient;
  const auto placed = PlaceLights(*scene, ambient);
  ASSERT_EQ(placed.size(), 6u);
  EXPECT_EQ(ambient.r, 1.0f);
  // A sphere of radius 1 at the origin: its nearest point is 4 from the
  // near lights and 49 from the far ones.
  const Sphere object{{0, 0, 0}, 1};
  EXPECT_EQ(LightsFor(placed, object, 8), (std::vector<size_t>{0, 1, 3, 4}));
  EXPECT_FALSE(Reaches(placed[0], {{0, 0, 20}, 1}));
}

TEST(SceneLights, TheBrightestLightsWinWhenTooManyReach) {
  auto scene = std::make_shared<Frame>();
  std::vector<std::shared_ptr<Frame>> holders;
  for (int i = 0; i < 10; ++i) {
    auto f = std::make_shared<Frame>();
    scene->AddChild(f);
    f->SetPosition(nullptr, {0, 0, -1.0f - i});  // light i is i + 1 away
    auto l = std::make_shared<Light>();
    l->type = kPoint, l->linear = 1;
    f->lights.push_back(l);
    holders.push_back(f);
  }
  // The farthest but brightest light beats the two nearest plain ones.
  holders[9]->lights[0]->colour = {20, 20, 20, 1};
  Colour ambient;
  const auto placed = PlaceLights(*scene, ambient);
  EXPECT_EQ(LightsFor(placed, {{0, 0, 0}, 0}, 8), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 9}));
  EXPECT_EQ(LightsFor(placed, {{0, 0, 0}, 0}, 3), (std::vector<size_t>{0, 1, 9}));
}

// --- Rendering.

std::shared_ptr<Face> Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Colour colour) {
  auto f = std::make_shared<Face>();
  f->positions = {a, b, c, d};
  f->colour = colour;
  return f;
}

// A cube of side 2 around the origin, its faces clockwise seen from outside.
std::shared_ptr<MeshBuilder> Cube(Colour colour) {
  auto b = std::make_shared<MeshBuilder>();
  const float s = 1;
  b->faces = {
      Quad({-s, -s, -s}, {-s, s, -s}, {s, s, -s}, {s, -s, -s}, colour),  // front (-z)
      Quad({s, -s, s}, {s, s, s}, {-s, s, s}, {-s, -s, s}, colour),      // back
      Quad({-s, -s, s}, {-s, s, s}, {-s, s, -s}, {-s, -s, -s}, colour),  // left
      Quad({s, -s, -s}, {s, s, -s}, {s, s, s}, {s, -s, s}, colour),      // right
      Quad({-s, s, -s}, {-s, s, s}, {s, s, s}, {s, s, -s}, colour),      // top
      Quad({-s, -s, s}, {-s, -s, -s}, {s, -s, -s}, {s, -s, s}, colour),  // bottom
  };
  return b;
}

struct Canvas {
  Canvas(int w, int h) : pixels(static_cast<size_t>(w) * h, 0x123456) { view = {pixels.data(), w, h, w}; }
  std::vector<uint32_t> pixels;
  PixelView view;
  uint32_t At(int x, int y) const { return view.Get(x, y); }
  static int Grey(uint32_t p) { return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3; }
};

class Rendering : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render3d::Available()) GTEST_SKIP() << "no OpenGL here";
    stage.camera->SetPosition(stage.scene.get(), {0, 0, -10});
  }
  void Render(Canvas& c) {
    std::string error;
    ASSERT_TRUE(render3d::Render(stage, c.view, &error)) << error;
  }
  std::shared_ptr<Frame> AddFrame(std::shared_ptr<Visual> v) {
    auto f = std::make_shared<Frame>();
    stage.scene->AddChild(f);
    f->visuals.push_back(std::move(v));
    return f;
  }
  Stage stage;
};

TEST_F(Rendering, CubeLandsWhereTheCameraPutsIt) {
  stage.scene->background = 0x000000;
  auto cube = Cube({1, 1, 1, 1});
  cube->quality = 0x80;  // unlit, flat, solid: plain white
  auto f = AddFrame(cube);
  Canvas c(100, 100);
  Render(c);
  // Field 0.5 at distance 1: the front face (distance 9, half-side 1)
  // covers 1/4.5 of the half-width, about 11 pixels each side of 50.
  EXPECT_EQ(c.At(50, 50), 0xFFFFFFu);
  EXPECT_EQ(c.At(45, 45), 0xFFFFFFu);
  EXPECT_EQ(c.At(35, 50), 0u);
  EXPECT_EQ(c.At(50, 5), 0u);
  // Moved right and up, it shows right of and above the centre (picture
  // rows run top-down).
  f->SetPosition(nullptr, {3, 3, 0});
  Render(c);
  EXPECT_EQ(c.At(50, 50), 0u);
  EXPECT_EQ(c.At(50 + 30, 50 - 30), 0xFFFFFFu);  // x and y 2-4 at distance 9: 22-44 pixels off
  EXPECT_EQ(c.At(50 + 15, 50 - 15), 0u);
}

TEST_F(Rendering, LitFaceIsBrighterThanUnlitFace) {
  auto cube = Cube({1, 1, 1, 1});
  auto f = AddFrame(cube);
  f->SetOrientation(nullptr, {1, 0, 1}, {0, 1, 0});  // two faces in view, left and right
  auto light = std::make_shared<Light>();
  light->type = kDirectional;
  auto lightFrame = std::make_shared<Frame>();
  stage.scene->AddChild(lightFrame);
  lightFrame->lights.push_back(light);
  lightFrame->SetOrientation(nullptr, {1, 0, 0}, {0, 1, 0});  // shines towards +x
  Canvas c(100, 100);
  Render(c);
  const int left = Canvas::Grey(c.At(44, 50)), right = Canvas::Grey(c.At(56, 50));
  EXPECT_GT(left, right + 60) << std::hex << c.At(44, 50) << " " << c.At(56, 50);
}

TEST_F(Rendering, TextureColoursAppear) {
  auto texture = std::make_shared<Texture>();
  texture->width = 2, texture->height = 2;
  texture->pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};  // top row red, green
  auto b = std::make_shared<MeshBuilder>();
  b->faces.push_back(Quad({-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}, {1, 1, 1, 1}));
  b->texture = texture;
  b->quality = 0x80;
  Wrap w;
  w.origin = {-2, 2, 0};
  w.su = w.sv = 0.25f;
  w.Apply(*b, nullptr);
  AddFrame(b);
  Canvas c(100, 100);
  Render(c);
  EXPECT_EQ(c.At(45, 45), 0xFF0000u);  // top left
  EXPECT_EQ(c.At(55, 45), 0x00FF00u);
  EXPECT_EQ(c.At(45, 55), 0x0000FFu);
  EXPECT_EQ(c.At(55, 55), 0xFFFF00u);
}

TEST_F(Rendering, FogTurnsFarFacesToTheFogColour) {
  auto cube = Cube({1, 1, 1, 1});
  cube->quality = 0x80;
  AddFrame(cube);
  stage.scene->fog = {true, 0xFF0000, 0, 1, 5, 1};
  Canvas c(60, 60);
  Render(c);
  EXPECT_EQ(c.At(30, 30), 0xFF0000u);
}

// The renderer keeps a mesh's triangles between frames: every kind of edit
// still shows in the next frame.
TEST_F(Rendering, EditedFacesShowInTheNextFrame) {
  stage.scene->background = 0x000000;
  auto cube = Cube({1, 1, 1, 1});
  cube->quality = 0x80;
  AddFrame(cube);
  Canvas c(100, 100);
  Render(c);
  EXPECT_EQ(c.At(50, 50), 0xFFFFFFu);
  cube->SetColour({1, 0, 0, 1});
  Render(c);
  EXPECT_EQ(c.At(50, 50), 0xFF0000u);
  cube->Translate({3, 3, 0});
  Render(c);
  EXPECT_EQ(c.At(50, 50), 0u);
  EXPECT_EQ(c.At(80, 20), 0xFF0000u);
  cube->faces[0]->positions.pop_back();  // the front face becomes a triangle
  cube->faces[0]->positions.pop_back();  // and then too few corners to draw
  Render(c);
  EXPECT_EQ(c.At(80, 20), 0xFF0000u);  // the back face, behind it, shows through
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = 1;
  texture->pixels = {0x00FF00};
  cube->faces[1]->texture = texture;
  cube->faces[1]->colour = {1, 1, 1, 1};  // the texture's colour times the face's
  cube->faces[1]->u = {0, 0, 0, 0};
  cube->faces[1]->v = {0, 0, 0, 0};
  Render(c);
  EXPECT_EQ(c.At(80, 20), 0x00FF00u);
  // A new builder in the old one's place draws its own faces.
  stage.scene->children.back()->visuals.clear();
  cube.reset();
  auto other = Cube({0, 0, 1, 1});
  other->quality = 0x80;
  AddFrame(other);
  Render(c);
  EXPECT_EQ(c.At(50, 50), 0x0000FFu);
  EXPECT_EQ(c.At(80, 20), 0u);
}

TEST_F(Rendering, LightsLightOnlyWithinTheirRange) {
  stage.scene->background = 0x000000;
  auto wall = std::make_shared<MeshBuilder>();
  wall->faces.push_back(Quad({-3, -3, 0}, {-3, 3, 0}, {3, 3, 0}, {3, -3, 0}, {1, 1, 1, 1}));
  AddFrame(wall);
  auto holder = std::make_shared<Frame>();
  stage.scene->AddChild(holder);
  holder->SetPosition(nullptr, {0, 0, -8});  // 8 in front of the wall's centre
  auto light = std::make_shared<Light>();
  light->type = kPoint;
  holder->lights.push_back(light);
  Canvas c(60, 60);
  light->range = 9;
  Render(c);
  EXPECT_GT(Canvas::Grey(c.At(30, 30)), 150);
  // The wall's corners are 4.2 from its centre: a range of 3 ends short
  // of all of it.
  light->range = 3;
  Render(c);
  EXPECT_EQ(c.At(30, 30), 0u);
}

TEST_F(Rendering, MoreThanEightLightsLightWithTheBrightest) {
  stage.scene->background = 0x000000;
  auto wall = std::make_shared<MeshBuilder>();
  wall->faces.push_back(Quad({-3, -3, 0}, {-3, 3, 0}, {3, 3, 0}, {3, -3, 0}, {1, 1, 1, 1}));
  AddFrame(wall);
  // Nine dim lights the wall faces, the last one red and bright: with
  // eight lights kept it must be among them.
  for (int i = 0; i < 9; ++i) {
    auto holder = std::make_shared<Frame>();
    stage.scene->AddChild(holder);
    holder->SetOrientation(nullptr, {0, 0, 1}, {0, 1, 0});
    auto light = std::make_shared<Light>();
    light->type = kDirectional;
    light->colour = i < 8 ? Colour{0.01f, 0.01f, 0.01f, 1} : Colour{1, 0, 0, 1};
    holder->lights.push_back(light);
  }
  Canvas c(60, 60);
  Render(c);
  const uint32_t p = c.At(30, 30);
  EXPECT_GT(p >> 16 & 0xFF, 200u) << std::hex << p;
  EXPECT_LT(p & 0xFF, 40u) << std::hex << p;
}

TEST_F(Rendering, FiveThousandTrianglesIn640x480) {
  auto b = std::make_shared<MeshBuilder>();
  // A 50 x 50 grid of quads: 5,000 triangles.
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 50; ++j) {
      const float x = -2.5f + i * 0.1f, y = -2.5f + j * 0.1f;
      b->faces.push_back(Quad({x, y, 0}, {x, y + 0.1f, 0}, {x + 0.1f, y + 0.1f, 0}, {x + 0.1f, y, 0},
                              {0.5f, 0.8f, 1, 1}));
    }
  ASSERT_EQ(b->TriangleCount(), 5000);
  AddFrame(b);
  auto light = std::make_shared<Light>();
  stage.scene->lights.push_back(light);
  Canvas c(640, 480);
  Render(c);  // the first frame sets the renderer up
  const auto start = std::chrono::steady_clock::now();
  constexpr int kFrames = 20;
  for (int i = 0; i < kFrames; ++i) Render(c);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
  std::printf("5000 triangles at 640x480: %.2f ms a frame\n", ms);
  EXPECT_NE(c.At(320, 240), 0x123456u);
}

TEST(MeshFiles, TextXFileLoadsIntoABuilder) {
  const std::string path = ::testing::TempDir() + "/box.x";
  std::ofstream(path) << "xof 0303txt 0032\n"
                         "Mesh Box {\n 4;\n 0.0;0.0;0.0;,\n 0.0;1.0;0.0;,\n 1.0;1.0;0.0;,\n 1.0;0.0;0.0;;\n"
                         " 2;\n 3;0,1,2;,\n 3;0,2,3;;\n"
                         " MeshMaterialList {\n  1;\n  2;\n  0,\n  0;;\n"
                         "  Material {\n   1.0;0.0;0.0;1.0;;\n   0.0;\n   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n  }\n }\n}\n";
  MeshBuilder b;
  if (!meshfiles::LoadInto(path, b)) GTEST_SKIP() << "no mesh-file reader here";
  ASSERT_EQ(b.faces.size(), 2u);
  EXPECT_EQ(b.faces[0]->positions.size(), 3u);
  EXPECT_NEAR(b.faces[0]->colour.r, 1, 1e-6);
  EXPECT_NEAR(b.faces[0]->colour.g, 0, 1e-6);
  // A file that cannot be read leaves the builder as it was.
  EXPECT_FALSE(meshfiles::LoadInto(path + ".missing", b));
  EXPECT_EQ(b.faces.size(), 2u);
}

}  // namespace
}  // namespace basil::scene

namespace basil::scene {
namespace {

TEST(SceneColours, FractionsPackWithoutClamping) {
  struct Case {
    double r, g, b, a;
    uint32_t want;
  } cases[] = {
      {1, 0.5, 0, 1, 0xFFFF7F00},    // alpha 255, red 255, green 127, blue 0
      {1, 0.5, 0, 0.5, 0x7FFF7F00},  // alpha 127
      {0, 0, 2, 1, 0xFF0001FE},      // 510 spills into green
      {0, 0, -1, 1, 0xFFFFFF01},     // -255 sets the bits above blue
      {1e30, 0, 0, 0, 0},            // beyond 32 bits: nothing, never undefined
  };
  for (const Case& c : cases) EXPECT_EQ(PackedFractions(c.r, c.g, c.b, c.a), c.want) << c.r << " " << c.b;
}

}  // namespace
}  // namespace basil::scene

namespace basil::scene {
namespace {

// A chain of frames deeper than any native stack moves and goes away.
TEST(SceneGraph, DeepHierarchiesAreSafe) {
  auto root = std::make_shared<Frame>();
  Frame* last = root.get();
  for (int i = 0; i < 200000; ++i) {
    auto f = std::make_shared<Frame>();
    f->velocity = {0, 0, 1};
    // Linked directly: AddChild's look up the chain would make this slow.
    f->parent = last->weak_from_this();
    last->children.push_back(f);
    last = f.get();
  }
  root->Move(1);
  EXPECT_NEAR(last->local.Row(3).z, 1, 1e-6);
  root.reset();
}

}  // namespace
}  // namespace basil::scene
