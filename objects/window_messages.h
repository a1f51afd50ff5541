// Window messages between a program and its own windows. Window handles are
// synthetic numbers the engine hands out on first request (never the
// toolkit's); posted messages wait in the engine's own queue, which every
// pump of the message loop empties; a message to a handle that is not ours
// is ignored, as one to a stale window would be.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

struct Object;

inline constexpr int32_t kWmSetText = 0x0C, kWmClose = 0x10, kWmQuit = 0x12, kWmSysCommand = 0x112;

// The window handle of an object, made on first request.
int32_t WindowHandleOf(Runtime& rt, Object& object);
// The canvas handle of a control without a window of its own (labels,
// speed buttons), made on first request like a window handle.
int32_t CanvasHandleOf(Runtime& rt, Object& object);
// The object of a window handle; nullptr for a handle that is not ours.
Object* ObjectOfWindow(Runtime& rt, int32_t window);
// The object of a canvas handle; nullptr for a number that is none.
Object* ObjectOfCanvas(Runtime& rt, int32_t canvas);

// The window procedure every window starts with: close, the system
// commands of the window menu, and the control messages (text, list, combo
// and edit messages, the caption drag: objects/control_messages.h); other
// messages do nothing. Returns the message's result.
int32_t DefaultWindowProc(Runtime& rt, Object& window, int32_t message, int32_t wparam, int32_t lparam);

// Delivers at once; returns the message's result once it has been handled
// (0 when a hook took it or the window is not ours).
int32_t SendWindowMessage(Runtime& rt, int32_t window, int32_t message, int32_t wparam, int32_t lparam);
// Queues the message (window 0: a message to the program itself, such as
// the quit request).
void PostWindowMessage(Runtime& rt, int32_t window, int32_t message, int32_t wparam, int32_t lparam);
// Removes the first queued message of that number for that window (window
// 0: for any window). A removed quit request is posted again.
void DropWindowMessage(Runtime& rt, int32_t window, int32_t message);
// Delivers the messages queued so far; true when there were any.
bool DeliverPostedMessages(Runtime& rt);

}  // namespace basil
