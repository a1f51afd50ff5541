// The 3-D renderer's frame time: a lit, textured, fogged grid of N
// triangles (the first argument, default 5,000) at 640 x 480, rendered and
// read back into a picture F times (the second argument, default 200). It
// prints "render3d N ms" with the median milliseconds of one frame, or
// "render3d unavailable" when OpenGL cannot be had.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "objects/scene3d.h"
#include "platform/render3d.h"

using namespace basil;
using namespace basil::scene;

int main(int argc, char** argv) {
  const int triangles = argc > 1 ? std::max(2, std::atoi(argv[1])) : 5000;
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  if (!render3d::Available()) {
    std::puts("render3d unavailable");
    return 1;
  }
  Stage stage;
  stage.camera->SetPosition(stage.scene.get(), {0, 0, -6});
  auto builder = std::make_shared<MeshBuilder>();
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = 64;
  for (int i = 0; i < 64 * 64; ++i) texture->pixels.push_back((i / 64 + i % 64) % 2 ? 0xFFCC33 : 0x3366FF);
  builder->texture = texture;
  const int side = static_cast<int>(std::sqrt(triangles / 2.0)) + 1;
  const float step = 4.0f / side;
  for (int n = 0; n < triangles / 2; ++n) {
    const float x = -2 + (n % side) * step, y = -2 + (n / side) * step;
    auto f = std::make_shared<Face>();
    f->positions = {{x, y, 0}, {x, y + step, 0}, {x + step, y + step, 0}, {x + step, y, 0}};
    f->u = {x, x, x + step, x + step};
    f->v = {y, y + step, y + step, y};
    builder->faces.push_back(f);
  }
  auto frame = std::make_shared<Frame>();
  stage.scene->AddChild(frame);
  frame->visuals.push_back(builder);
  for (int i = 0; i < 2; ++i) {
    auto light = std::make_shared<Light>();
    light->type = i == 0 ? kDirectional : kPoint;
    auto holder = std::make_shared<Frame>();
    stage.scene->AddChild(holder);
    holder->lights.push_back(light);
    holder->SetPosition(nullptr, {1, 1, -3});
  }
  stage.scene->fog = {true, 0x808080, 0, 4, 12, 1};
  frame->SetRotation(nullptr, {0, 1, 0}, 0.01f);
  std::vector<uint32_t> pixels(640 * 480);
  PixelView view{pixels.data(), 640, 480, 640};
  std::string error;
  if (!render3d::Render(stage, view, &error)) {
    std::printf("render3d unavailable: %s\n", error.c_str());
    return 1;
  }
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    stage.scene->Move(1);
    const auto start = std::chrono::steady_clock::now();
    render3d::Render(stage, view, &error);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("render3d %d %.2f\n", builder->TriangleCount(), ms[ms.size() / 2]);
  return 0;
}
