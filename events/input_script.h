// Scripted input for tests and demos: BASIL_INPUT_SCRIPT names a file of
// user actions (clicks, keys, mouse moves, menu choices, closes, resizes,
// screenshots), one a line. Each pump of the message loop performs the
// next line through the window layer's own input path, so handlers see
// exactly what a user's action would give them. The format is in
// docs/windows.md.
#pragma once
#include "engine/runtime.h"

namespace basil {

// Performs the next line, if any is left; true when one was.
bool RunScriptStep(Runtime& rt);
// Whether lines are left.
bool ScriptPending();

}  // namespace basil
