// The application object (class 85): the program's title, icon and hint
// settings, kept here and handed to the window layer when it is open (and
// when it opens later), so that setting them never opens the layer itself.
#pragma once
#include "engine/runtime.h"
#include "platform/gui_abi.h"

namespace basil {

// Gives a layer that has just opened what the program set so far.
void ApplyApplicationState(Runtime& rt, const BasilGui& gui);

}  // namespace basil
