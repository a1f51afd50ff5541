// Frame timers (class 101): the clock of animations. An enabled timer with
// an interval above 0 ticks through the window layer's timers; with
// interval 0 it ticks at every turn of the message loop (each
// process-messages statement, each turn of a modal loop), as often as the
// program lets it.
#pragma once
#include "engine/runtime.h"

namespace basil {

// Ticks every enabled frame timer of interval 0 that has a handler; true
// when one ticked (a modal loop then does not wait).
bool TickFrameTimers(Runtime& rt);

}  // namespace basil
