#include "external/callbacks.h"

#include <cmath>
#include <exception>
#include <new>
#include <vector>

#include "engine/convert.h"
#include "events/dispatch.h"
#include "platform/native_call.h"

namespace basil {
namespace {

Runtime* gRuntime = nullptr;

std::vector<int32_t>& Handlers(int arity) {
  static std::vector<int32_t> lists[kCallbackArities];
  return lists[arity];
}

int32_t OnEntry(int arity, const int32_t* args) {
  if (!gRuntime) return 0;
  return RunCallbacks(*gRuntime, arity, args);
}

// The result register as the entry point returns it: truncated toward zero
// and wrapped to 32 bits, so that no value makes the conversion fail here,
// where nothing may be thrown.
int32_t Result(const Runtime& rt) {
  const double v = std::trunc(rt.resultNum);
  if (v != v) return 0;
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::fmod(v, 4294967296.0))));
}

}  // namespace

uint32_t RegisterCallback(Runtime& rt, int32_t handler, int arity) {
  if (arity < 0 || arity >= kCallbackArities) return 0;
  gRuntime = &rt;
  const uint32_t entry = CallbackEntry(arity, OnEntry);
  if (entry == 0) Fail("Callback entry points are not available on this system");
  Handlers(arity).push_back(handler);
  return entry;
}

int32_t RunCallbacks(Runtime& rt, int arity, const int32_t* args) {
  const std::vector<int32_t>& list = Handlers(arity);
  const size_t n = list.size();  // read once: a handler may register more
  const int32_t pos = rt.pos, depth = rt.depth, branchTop = rt.branchTop;
  const size_t returns = rt.returnStack.size();
  const int64_t loopPos = rt.loopPos;
  const uint8_t selector = rt.selectorLevel;
  // Native code is between this call and the interpreter, so nothing may
  // be thrown from here: an error stops the remaining handlers; one that
  // ends the run is parked and raised once the library call returns.
  try {
    for (size_t i = 0; i < n; ++i) {
      EventArgs frame(rt);
      for (int k = 0; k < arity; ++k) frame.Num(args[k]);
      RunHandler(rt, list[i]);
    }
  } catch (const RunError&) {
    if (rt.stepBudget < 0) ParkError(std::current_exception());
  } catch (const std::bad_alloc&) {
  } catch (...) {
    ParkError(std::current_exception());
  }
  rt.pos = pos;
  rt.depth = depth;
  rt.returnStack.resize(returns);
  rt.branchTop = branchTop;
  rt.loopPos = loopPos;
  rt.selectorLevel = selector;
  return Result(rt);
}

}  // namespace basil
