// Notify-icon records: the byte layout a library call is handed, in memory
// below 2 GiB, as members fill it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/loader.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"
#include "objects/classes.h"
#include "objects/notify_icons.h"
#include "objects/registry.h"
#include "tools/isa/asm.h"

namespace basil {
namespace {

int32_t Field(const uint8_t* bytes, int offset) {
  int32_t v;
  std::memcpy(&v, bytes + offset, 4);
  return v;
}

TEST(NotifyIcons, MembersFillTheRecordTheShellReads) {
  InitDispatch();
  InitEvaluator();
  Runtime rt;
  InitialiseRunTime(rt);
  const std::string tip(70, 'x');
  std::string error;
  ASSERT_TRUE(LoadImage(rt, isa::Assemble(R"(.code
    declare new scalar double 1
    declare new scalar notifyicon 3
    member notifyicon 3 window [lit long 65540]
    member notifyicon 3 id [lit long -2147483648]
    member notifyicon 3 flags [lit long 7]
    member notifyicon 3 callbackmessage [lit long 1025]
    member notifyicon 3 icon [lit long -5]
    member notifyicon 3 tip [lit str ")" + tip + R"("]
    assign.global double 0 [member notifyicon 3 id]
    assign.global double 1 [member notifyicon 3 icon]
    end
)", "."), error)) << error;
  try {
    RunStatements(rt);
  } catch (const ProgramExit&) {
  }
  const uint8_t* bytes = static_cast<NotifyIcon&>(ObjectAt(rt, kNotifyIcon, 3)).bytes;
  EXPECT_LT(reinterpret_cast<uintptr_t>(bytes), uintptr_t{1} << 31);
  EXPECT_EQ(Field(bytes, 0), 88);
  EXPECT_EQ(Field(bytes, 4), 65540);
  EXPECT_EQ(static_cast<uint32_t>(Field(bytes, 8)), 0x80000000u);
  EXPECT_EQ(Field(bytes, 12), 7);
  EXPECT_EQ(Field(bytes, 16), 1025);
  EXPECT_EQ(Field(bytes, 20), -5);
  // 63 characters of the tip, then its zero byte.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 24)), std::string(63, 'x'));
  // The identifier reads back unsigned, the icon handle signed.
  EXPECT_EQ(rt.scalars[kDouble].Get<double>(0), 2147483648.0);
  EXPECT_EQ(rt.scalars[kDouble].Get<double>(8), -5.0);
  // A record no member touched: its size and the module's instance handle.
  const uint8_t* fresh = static_cast<NotifyIcon&>(ObjectAt(rt, kNotifyIcon, 50)).bytes;
  EXPECT_EQ(Field(fresh, 0), 88);
  EXPECT_EQ(static_cast<uint32_t>(Field(fresh, 8)), kModuleInstance);
  EXPECT_EQ(fresh[24], 0);
}

}  // namespace
}  // namespace basil
