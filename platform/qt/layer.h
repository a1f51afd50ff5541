// The Qt layer's shared state and the rules every file of it follows.
//
// The engine reaches the layer only through the plain-C table of
// platform/gui_abi.h, and the layer reaches the engine only through
// host->raise. The engine carries its own C++ run-time, so nothing C++ may
// cross: every entry of the table and every Qt callback that can reach the
// engine runs its body inside Guard(), which swallows any exception before it
// can unwind into Qt or into the engine.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui_abi.h"

namespace basil::qtl {

struct State {
  const BasilHost* host = nullptr;
  bool started = false;
  // Set when host->raise answered 1: an error waits in the engine, so the
  // pumping calls and multi-step inputs stop as soon as they can. Cleared
  // by the next call that pumps.
  bool stopping = false;
  // wake() was called and no wait() has returned since.
  std::atomic<bool> wakeRequested{false};
  // How to end each modal loop the layer is running, innermost last.
  std::vector<std::function<void()>> modalEnders;
  // The bytes last returned to the engine (valid until the next call).
  std::string out;
};

State& S();

// Runs `body`, swallowing every exception (reported on stderr when
// BASIL_QT_DEBUG is set). Returns false when one was swallowed.
void ReportSwallowed() noexcept;
template <class F>
bool Guard(F&& body) noexcept {
  try {
    std::forward<F>(body)();
    return true;
  } catch (...) {
    ReportSwallowed();
    return false;
  }
}

// Starts Qt on first use; false when it could not start.
bool EnsureStarted();

// Sends an event to the engine. A return of 1 (an error waits in the engine)
// ends the innermost modal loop and interrupts the pumping call.
int Raise(BasilHandle handle, int kind, BasilEvent& event);
int Raise(BasilHandle handle, int kind);

// Marks a modal loop as running for its lifetime: `end` closes it when the
// engine asks the layer to stop.
class ModalScope {
 public:
  explicit ModalScope(std::function<void()> end) { S().modalEnders.push_back(std::move(end)); }
  ~ModalScope() { S().modalEnders.pop_back(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

// Keeps bytes for the engine until the next call into the layer.
BasilBytes Return(std::string bytes);

bool DebugEnabled();

}  // namespace basil::qtl
