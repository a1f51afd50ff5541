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
struct Object;

// Makes the form's window procedure the hook (once; hooking again changes
// nothing here, only the handler the form holds).
void HookForm(Form& form);
bool IsHooked(const Form& form);

// Runs the hook for one message to a hooked form. Returns true when the
// hook takes the message (the closing flag is set), so the previous
// procedure must not see it. An error in the handler is parked: it is
// raised once control is back in the interpreter, never inside the layer.
bool RunWindowHook(Runtime& rt, Form& form, int32_t window, int32_t message, int32_t wparam, int32_t lparam);

// Window procedures a program sets through the engine's user32
// (SetWindowLongA with GWL_WNDPROC): a callback entry point of arity 4,
// which then receives the window's messages instead of its procedure. The
// procedure a window starts with has the number kDefaultProcedure, which
// CallWindowProcA passes on to the default window procedure.
inline constexpr int32_t kDefaultProcedure = 0x00FF0000;
// Sets the window's procedure; returns the previous one, or 0 when
// `procedure` is no entry point of arity 4 (nothing changes then).
int32_t SetWindowProcedure(Object& window, int32_t procedure);
int32_t WindowProcedure(const Object& window);
// CallWindowProcA: runs `procedure` for the message; returns its result.
int32_t CallWindowProcedure(Runtime& rt, int32_t procedure, int32_t window, int32_t message, int32_t wparam,
                            int32_t lparam);
// Runs the procedure the program set for the window (its result in
// *result when given); false when it set none (the default procedure is
// then the caller's to run).
bool RunProgramProcedure(Runtime& rt, Object& window, int32_t handle, int32_t message, int32_t wparam,
                         int32_t lparam, int32_t* result = nullptr);
// Whether a layer event on the form must be turned into a message.
bool WantsLayerMessages(const Form& form);

// The platform message of a layer event on a hooked form (mouse, keys,
// paint, size, move, close), with the platform's numbers and packing; the
// hook sees it before the form handles the event. No-op for other events.
void HookLayerEvent(Runtime& rt, Form& form, int kind, const BasilEvent& event);

}  // namespace basil
