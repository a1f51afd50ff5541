// Enter and Esc on a form: Enter presses the default button, or the
// button that has the focus; Esc presses the cancel button. The key goes
// first to the control that has it (its key-down handler runs), then to
// the buttons, as the class library hands dialog keys on.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

struct Object;

// `focused` (a control or a form) got key-down `key` with `shift` (the
// layer's BASIL_SHIFT bits) and kept it. Presses the button the key is
// for, as a click would, and returns true; false when no button takes the
// key (another key, a modifier held, the control uses the key itself, or
// the button is hidden or disabled), so the key goes on as usual.
bool PressDialogKey(Runtime& rt, Object& focused, int32_t key, int32_t shift);

}  // namespace basil
