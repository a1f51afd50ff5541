// Built-in functions that read call frames, argument tables and locals,
// run inside a call depth set up by hand (the call statements fill these
// in real programs).
#include <gtest/gtest.h>

#include <memory>

#include "engine/loader.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"
#include "tools/isa/asm.h"

namespace basil {
namespace {

// A runtime loaded with `code`, at call depth `depth`, with global doubles
// 0-3 and strings 0-3 declared for the results.
std::unique_ptr<Runtime> Load(const std::string& code, int depth) {
  InitDispatch();
  InitEvaluator();
  auto rt = std::make_unique<Runtime>();
  InitialiseRunTime(*rt);
  std::string error;
  EXPECT_TRUE(LoadImage(*rt, isa::Assemble(".code\n" + code + "\nleave leave leave leave leave\n", "."), error))
      << error;
  rt->scalars[kDouble].GrowTo(4 * 8);
  rt->strings.resize(4);
  for (int d = 0; d < depth; ++d) EnterFrame(*rt);
  return rt;
}

double Double(Runtime& rt, int i) { return rt.scalars[kDouble].Get<double>(i * 8); }

TEST(ProgramState, CalleeParametersReadTheNextFrame) {
  auto rt = Load(R"(
    assign.global double 0 [fn callee.num [lit long 2]]
    assign.global str 0 [fn callee.str [lit long 3]]
    assign.global double 1 [fn callee.num [lit double 10.4]]
  )", 2);
  rt->NumSlot(2, 2) = 4.5;  // frame of depth 3: the one a call from depth 2 fills
  rt->NumSlot(2, 10) = -1;
  rt->NumSlot(1, 2) = 99;   // the running routine's own parameters are not read
  rt->StrSlot(2, 3) = Str("callee");
  RunStatements(*rt);
  EXPECT_EQ(Double(*rt, 0), 4.5);
  EXPECT_EQ(rt->strings[0], Str("callee"));
  EXPECT_EQ(Double(*rt, 1), -1);
}

TEST(ProgramState, ArgumentTablesWrapTheirIndex) {
  auto rt = Load(R"(
    assign.global double 0 [fn arg.num [lit long 257]]
    assign.global double 1 [fn arg.num [lit long -1]]
    assign.global double 2 [fn argcount.num]
    assign.global double 3 [fn argcount.str]
    assign.global str 0 [fn arg.str [lit double 513.4]]
    assign.global str 1 [fn arg.str [lit long 2]]
  )", 1);
  rt->argNum[1] = 10;
  rt->argNum[255] = 20;
  rt->argNumCount = 2;
  rt->argStr[1] = Str("first");
  rt->argStr[2] = Str("left over");  // beyond the count: whatever an earlier call stored
  rt->argStrCount = 1;
  RunStatements(*rt);
  EXPECT_EQ(Double(*rt, 0), 10);
  EXPECT_EQ(Double(*rt, 1), 20);
  EXPECT_EQ(Double(*rt, 2), 2);
  EXPECT_EQ(Double(*rt, 3), 1);
  EXPECT_EQ(rt->strings[0], Str("first"));
  EXPECT_EQ(rt->strings[1], Str("left over"));
}

TEST(ProgramState, AddressesOfLocals) {
  auto rt = Load(R"(
    declare new scalar long 0
    declare new scalar long 1
    declare new scalar str 0
    assign.local long 1 [lit long 0x01020304]
    assign.local str 0 [lit str "local text"]
    assign.global double 0 [fn addressof local 1 long]
    assign.global str 0 [fn peekstr [fn addressof local 0 str]]
    assign.global double 1 [fn memcmp [fn addressof local 1 long] [fn addressof global 0 double] [lit long 0]]
  )", 1);
  RunStatements(*rt);
  ByteStore& longs = rt->Locals().numeric[kLong];
  EXPECT_EQ(Double(*rt, 0), static_cast<double>(reinterpret_cast<uintptr_t>(longs.data() + 4)));
  EXPECT_LT(Double(*rt, 0), 2147483648.0);  // fits a long variable
  EXPECT_EQ(rt->strings[0], Str("local text"));
  EXPECT_EQ(Double(*rt, 1), -1);
}

TEST(ProgramState, VariantTypeOfParameters) {
  auto rt = Load(R"(
    declare new scalar variant 2
    declare new array [lit long 3] upper end variant 0
    assign.global variant 2 [lit double 1.5]
    assign.element variant 0 1 [lit long 3] [lit str "x"]
    assign.global double 0 [fn vartype param variant 0]
    assign.global double 1 [fn vartype param arr.variant 1 1 [lit long 3]]
    assign.global double 2 [fn vartype param arr.variant 1 1 [lit long 2]]
  )", 1);
  rt->SetTypeSlot(0, 0, kRefVariant, 2);
  rt->SetTypeSlot(0, 1, 22, 0);  // a variant array (13 + 9)
  RunStatements(*rt);
  EXPECT_EQ(Double(*rt, 0), 1);
  EXPECT_EQ(Double(*rt, 1), 2);
  EXPECT_EQ(Double(*rt, 2), 0);
}

TEST(ProgramState, ForgetLibraryIgnoresCase) {
  auto rt = Load(R"(
    forgetlib [lit str "user32.dll"]
    forgetlib [lit str "not-loaded.dll"]
  )", 0);
  rt->libraryNames = {Str("KERNEL32.DLL"), Str("USER32.DLL"), Str("GDI32.DLL")};
  rt->libraryHandles = {11, 22, 33};
  RunStatements(*rt);
  ASSERT_EQ(rt->libraryNames.size(), 2u);
  EXPECT_EQ(rt->libraryNames[1], Str("GDI32.DLL"));
  EXPECT_EQ(rt->libraryHandles, (std::vector<intptr_t>{11, 33}));
}

}  // namespace
}  // namespace basil
