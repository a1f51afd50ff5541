// What the default window procedure does with the messages programs send
// their controls: window text (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH),
// list box and combo box items and selection (LB_*, CB_*), edit
// selection, lines and state (EM_*), and the caption drag
// (WM_NCLBUTTONDOWN with HTCAPTION). Each acts through the control's own
// members, so it keeps their rules (sorted lists, edit masks, events).
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

struct Object;

// Handles the message when it is one of these for this kind of window:
// true with the message's result in *result.
bool ControlMessage(Runtime& rt, Object& window, int32_t message, int32_t wparam, int32_t lparam, int32_t* result);

}  // namespace basil
