// The window hook: a form whose window procedure a program replaced (form
// member "onwndproc") first runs the program's window-message handler for
// every message, then passes the message to the procedure it replaced.
// Each hooked form keeps its own handler and its own previous procedure,
// so hooking a second form never sends the first one's messages elsewhere.
#pragma once
#include <cstdint>

#include "engine/runtime.h"
#include "platform/gui_abi.h"

namespace basil {

struct Form;

// Makes the form's window procedure the hook (once; hooking again changes
// nothing here, only the handler the form holds).
void HookForm(Form& form);
bool IsHooked(const Form& form);

// Runs the hook for one message to a hooked form. Returns true when the
// hook takes the message (the closing flag is set), so the previous
// procedure must not see it. An error in the handler is parked: it is
// raised once control is back in the interpreter, never inside the layer.
bool RunWindowHook(Runtime& rt, Form& form, int32_t window, int32_t message, int32_t wparam, int32_t lparam);

// The platform message of a layer event on a hooked form (mouse, keys,
// paint, size, move, close), with the platform's numbers and packing; the
// hook sees it before the form handles the event. No-op for other events.
void HookLayerEvent(Runtime& rt, Form& form, int kind, const BasilEvent& event);

}  // namespace basil
