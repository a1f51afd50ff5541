// Letting the window layer work: the process-messages statement, the turns
// of modal loops, posted window messages, and the scripted input that tests
// and demos feed in.
#pragma once
#include "engine/runtime.h"

namespace basil {

// Handles what is pending (posted messages, the layer's events, timers that
// are due) and returns. Without a window layer only posted messages and
// ended child processes are dealt with.
void ProcessMessages(Runtime& rt);

// One turn of a modal loop: handles events, waiting for the next one.
// A modal loop that nothing can end any more (the null layer with no timer,
// no message and no scripted input left) is a run-time error instead of a
// hang, and so is one that runs longer than BASIL_MODAL_TIMEOUT
// milliseconds when that is set.
void WaitForEvents(Runtime& rt);

// Whether the quit request (message 18) was handled: modal loops end.
bool QuitRequested(Runtime& rt);
void SetQuitRequested(Runtime& rt, int32_t exitCode);

}  // namespace basil
