// What the 3-D scene uses of a draw surface (objects/draw_surfaces.h), on
// the null layer: the lookup that never makes a surface, the back buffer
// of the control's size, the options a surface starts with, and the hook
// that runs once as it initialises.
#include <gtest/gtest.h>

#include <vector>

#include "events/dispatch.h"
#include "objects/classes.h"
#include "objects/draw_surfaces.h"
#include "objects/object.h"
#include "objects/registry.h"
#include "platform/gui.h"

namespace basil {
namespace {

std::vector<int32_t> gInitialised;
void Record(Runtime& rt, int32_t index) {
  // The surface counts as initialised when the hook runs.
  DrawSurface* s = SurfaceAt(rt, index);
  if (s && SurfaceInitialised(*s)) gInitialised.push_back(index);
}

TEST(DrawSurfaces, AccessorsAndTheInitialiseHook) {
  ResetGuiForTests();
  Runtime rt;
  rt.sandboxed = true;  // the null layer
  SetEventRuntime(&rt);
  gInitialised.clear();
  SetSurfaceInitHook(Record);

  EXPECT_EQ(SurfaceAt(rt, 4), nullptr);
  EXPECT_EQ(SurfaceAt(rt, -1), nullptr);
  EXPECT_EQ(SurfaceAt(rt, 51), nullptr);
  auto& control = static_cast<Control&>(ObjectAt(rt, kDrawSurface, 4));
  DrawSurface* s = SurfaceAt(rt, 4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SurfaceAt(rt, 3), nullptr);  // the lookup made no neighbour
  EXPECT_FALSE(SurfaceInitialised(*s));
  EXPECT_TRUE(SurfaceOptions(*s) & kDoZBuffer);
  EXPECT_TRUE(SurfaceOptions(*s) & kDoRetainedMode);  // no member sets it
  EXPECT_FALSE(SurfaceOptions(*s) & kDo3D);

  control.SetBounds(0, 0, 30, 20);
  EXPECT_EQ(SurfaceWidth(*s), 30);
  EXPECT_EQ(SurfaceHeight(*s), 20);
  Picture& back = SurfaceBackBuffer(rt, *s);
  EXPECT_EQ(back.Width(), 30);
  EXPECT_EQ(back.Height(), 20);

  // Painted without a parent: not shown anywhere, so not initialised.
  BasilEvent paint{};
  control.OnLayerEvent(rt, BASIL_EV_PAINT, paint);
  EXPECT_TRUE(gInitialised.empty());
  CreateScalarObjects(rt, kForm, 0);
  auto& form = static_cast<Control&>(ObjectAt(rt, kForm, 0));
  control.SetParent(&form);
  control.OnLayerEvent(rt, BASIL_EV_PAINT, paint);
  control.OnLayerEvent(rt, BASIL_EV_PAINT, paint);
  EXPECT_EQ(gInitialised, std::vector<int32_t>{4});
  EXPECT_TRUE(SurfaceInitialised(*s));

  SetSurfaceInitHook(nullptr);
  ResetGuiForTests();
  SetEventRuntime(nullptr);
}

}  // namespace
}  // namespace basil
