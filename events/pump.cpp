#include "events/pump.h"

#include <chrono>
#include <cstdlib>

#include "engine/error.h"
#include "events/dispatch.h"
#include "events/input_script.h"
#include "objects/frame_timers.h"
#include "objects/layer.h"
#include "objects/registry.h"
#include "objects/socket_notify.h"
#include "objects/window_messages.h"
#include "platform/process.h"

namespace basil {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kSocketPollMs = 5;

// BASIL_MODAL_TIMEOUT: how long (ms from the first modal wait) modal loops
// may wait at most; unset: no limit.
int64_t ModalDeadlineMs() {
  static const int64_t limit = [] {
    const char* v = std::getenv("BASIL_MODAL_TIMEOUT");
    return v && *v ? std::strtoll(v, nullptr, 10) : -1;
  }();
  return limit;
}

int64_t MsSinceFirstWait() {
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

bool QuitRequested(Runtime& rt) { return RunState(rt).quit; }
void SetQuitRequested(Runtime& rt, int32_t) { RunState(rt).quit = true; }

void ProcessMessages(Runtime& rt) {
  ReapChildren();
  PollWatchedSockets(rt);
  DeliverPostedMessages(rt);
  if (const BasilGui* gui = OpenLayer()) {
    RunScriptStep(rt);
    gui->loop.process();
    RethrowParkedError();
  }
  TickFrameTimers(rt);
}

void WaitForEvents(Runtime& rt) {
  const BasilGui& gui = Layer(rt);
  PollWatchedSockets(rt);
  if (DeliverPostedMessages(rt)) return;
  if (RunScriptStep(rt)) {
    gui.loop.process();
    RethrowParkedError();
    return;
  }
  const int64_t limit = ModalDeadlineMs();
  const int64_t used = MsSinceFirstWait();
  if (limit >= 0 && used >= limit) Fail("A modal loop was still waiting after %lld ms", static_cast<long long>(limit));
  // Frame timers of interval 0 tick at every turn: the loop never waits.
  if (TickFrameTimers(rt)) {
    gui.loop.process();
    RethrowParkedError();
    return;
  }
  int32_t timeout = limit >= 0 ? static_cast<int32_t>(limit - used) : -1;
  // Watched sockets end the layer's wait when they have something to tell;
  // where the layer cannot watch them they are looked at every few
  // milliseconds.
  const bool polled = WatchingSockets(rt) && !WatchSocketsOnLoop(rt);
  if (polled && (timeout < 0 || timeout > kSocketPollMs)) timeout = kSocketPollMs;
  const int happened = gui.loop.wait(timeout);
  RethrowParkedError();
  if (!happened && timeout < 0) Fail("A modal loop is waiting for events that can never come");
}

}  // namespace basil
