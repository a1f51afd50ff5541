// Run-time stores: frame growth, local records, checked access.
#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace basil {
namespace {

TEST(Frames, GrowWhenTheDepthRisesPastTheInitialSlots) {
  Runtime rt;
  InitialiseRunTime(rt);
  EXPECT_EQ(rt.numFrames.size() * 8, 400u);
  EXPECT_EQ(rt.typeFrames.size(), 150u);
  EXPECT_EQ(rt.strFrames.size(), 50u);
  for (int d = 1; d <= 3; ++d) EnterFrame(rt);
  EXPECT_EQ(rt.numFrames.size() * 8, 400u);  // frames 1..4 fit in 400 bytes
  // A call made at depth 3 writes its arguments at bytes 264-351.
  rt.NumSlot(3, 10) = 1.5;
  EnterFrame(rt);  // 400 - 88 = 312 < 352: twelve slots more
  EXPECT_EQ(rt.numFrames.size() * 8, 496u);
  EXPECT_EQ(rt.typeFrames.size(), 186u);
  EXPECT_EQ(rt.strFrames.size(), 62u);  // 50 - 11 = 39 < 44
  EXPECT_EQ(rt.NumSlot(3, 10), 1.5);
}

TEST(Frames, SlotsOutsideTheStoresAreErrors) {
  Runtime rt;
  InitialiseRunTime(rt);
  EXPECT_THROW(rt.NumSlot(-1, 0), RunError);  // parameters at depth 0
  EXPECT_THROW(rt.StrSlot(4, 10), RunError);
  EXPECT_THROW(rt.TypeKind(5, 0), RunError);
  EXPECT_NO_THROW(rt.NumSlot(0, 49));  // slots past 10 land in later frames
}

TEST(Locals, RecordsAppearPerDepthAndStay) {
  Runtime rt;
  InitialiseRunTime(rt);
  EnsureLocalStores(rt);
  EXPECT_TRUE(rt.locals.empty());  // none at depth 0
  EXPECT_THROW(rt.Locals(), RunError);
  EnterFrame(rt);
  EnsureLocalStores(rt);
  ASSERT_EQ(rt.locals.size(), 1u);
  rt.Locals().strings.emplace_back("kept");
  --rt.depth;
  EnterFrame(rt);
  EnsureLocalStores(rt);
  EXPECT_EQ(rt.Locals().strings.at(0), Str("kept"));
}

TEST(Stores, UndeclaredIndexesAreErrors) {
  Runtime rt;
  EXPECT_THROW(rt.StringVar(0), RunError);
  EXPECT_THROW(rt.VariantVar(-1), RunError);
  EXPECT_THROW(rt.Record(3), RunError);
  EXPECT_THROW(rt.ArrayDescriptor(3, 101), RunError);
  EXPECT_THROW(rt.VariantArray(0), RunError);
}

}  // namespace
}  // namespace basil
