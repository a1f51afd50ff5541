#include "objects/window_shims.h"

#include "objects/object.h"
#include <algorithm>
#include <map>
#include <utility>

#include "objects/classes.h"
#include "objects/forms.h"
#include "objects/layer.h"
#include "objects/member_access.h"
#include "objects/window_hook.h"
#include "objects/window_messages.h"
#include "platform/shim_args.h"

namespace basil {
namespace {

using Args = std::span<ShimArg>;

const ShimArg& At(Args a, size_t i) {
  static const ShimArg none{};
  return i < a.size() ? a[i] : none;
}

// A message parameter: a number, or a text's address (programs declare
// lParam as a text to pass one).
int32_t Param(const ShimArg& a) {
  return a.kind == 0 ? static_cast<int32_t>(reinterpret_cast<intptr_t>(a.address)) : a.value;
}

Control* ControlOf(int32_t window) {
  return dynamic_cast<Control*>(ObjectOfWindow(TheRuntime(), window));
}

// SendMessageA(window, message, wParam, lParam): handled at once by the
// window's hook and procedure; the result is the procedure's.
ShimResult SendMessage(Args a) {
  return Int(SendWindowMessage(TheRuntime(), At(a, 0).value, At(a, 1).value, Param(At(a, 2)), Param(At(a, 3))));
}

// PostMessageA: queued; nonzero when the window is the program's (or 0, the
// program itself).
ShimResult PostMessage(Args a) {
  const int32_t window = At(a, 0).value;
  if (window != 0 && !ObjectOfWindow(TheRuntime(), window)) return Int(0);
  PostWindowMessage(TheRuntime(), window, At(a, 1).value, At(a, 2).value, At(a, 3).value);
  return Int(1);
}

void WriteRect(const ShimArg& to, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t rect[4] = {left, top, right, bottom};
  ShimWrite(to, rect, sizeof rect);
}

// GetClientRect(window, rect): (0, 0, client width, client height).
ShimResult ClientRect(Args a) {
  Control* c = ControlOf(At(a, 0).value);
  if (!c) return Int(0);
  WriteRect(At(a, 1), 0, 0, c->ClientWidth(), c->ClientHeight());
  return Int(1);
}

// GetWindowRect(window, rect): the bounds in screen coordinates (a child's
// position adds up its parents' client origins).
ShimResult WindowRect(Args a) {
  Control* c = ControlOf(At(a, 0).value);
  if (!c) return Int(0);
  int32_t x = c->left, y = c->top;
  for (const Control* p = c->parent; p; p = p->parent) {
    const int32_t inset = (p->width - p->ClientWidth()) / 2;
    x += p->left + inset;
    y += p->top + (p->height - p->ClientHeight()) - inset;
  }
  WriteRect(At(a, 1), x, y, x + c->width, y + c->height);
  return Int(1);
}

constexpr int32_t kGwlWndProc = -4;

// The other window longs a program sets (user data, styles) are kept and
// read back; the engine acts on none of them.
std::map<std::pair<const Object*, int32_t>, int32_t>& WindowLongs() {
  static std::map<std::pair<const Object*, int32_t>, int32_t> longs;
  return longs;
}

// SetWindowLongA(window, index, value): returns the previous value. The
// window procedure takes only a callback entry point of arity 4.
ShimResult SetWindowLong(Args a) {
  Object* o = ObjectOfWindow(TheRuntime(), At(a, 0).value);
  if (!o) return Int(0);
  if (At(a, 1).value == kGwlWndProc) return Int(SetWindowProcedure(*o, At(a, 2).value));
  int32_t& slot = WindowLongs()[{o, At(a, 1).value}];
  const int32_t previous = slot;
  slot = At(a, 2).value;
  return Int(previous);
}

ShimResult GetWindowLong(Args a) {
  Object* o = ObjectOfWindow(TheRuntime(), At(a, 0).value);
  if (!o) return Int(0);
  if (At(a, 1).value == kGwlWndProc) return Int(WindowProcedure(*o));
  auto it = WindowLongs().find({o, At(a, 1).value});
  return Int(it == WindowLongs().end() ? 0 : it->second);
}

// CallWindowProcA(procedure, window, message, wParam, lParam).
ShimResult CallWindowProc(Args a) {
  return Int(CallWindowProcedure(TheRuntime(), At(a, 0).value, At(a, 1).value, At(a, 2).value, At(a, 3).value,
                                 At(a, 4).value));
}

enum SetWindowPosFlags : int32_t {
  kSwpNoSize = 0x1, kSwpNoMove = 0x2, kSwpNoZOrder = 0x4, kSwpShowWindow = 0x40, kSwpHideWindow = 0x80,
};
constexpr int32_t kHwndTop = 0, kHwndTopMost = -1, kHwndNoTopMost = -2;
constexpr int32_t kFsNormal = 0, kFsStayOnTop = 3;

// Moves and sizes through the members, so the window keeps their rules.
void Place(Runtime& rt, Control& c, int32_t x, int32_t y, int32_t w, int32_t h, bool move, bool size) {
  if (move) SetMember(rt, c, "left", {x}), SetMember(rt, c, "top", {y});
  if (size) SetMember(rt, c, "width", {std::max(w, 0)}), SetMember(rt, c, "height", {std::max(h, 0)});
}

// A form's place among the windows: to the top, or kept above the others
// (stay-on-top) or no longer. A control's place among its siblings stays.
void Restack(Runtime& rt, Control& c, int32_t after) {
  if (c.cls != kForm) return;
  Form& f = static_cast<Form&>(c);
  if (after == kHwndTopMost) {
    SetMember(rt, f, "formstyle", {kFsStayOnTop});
  } else if (after == kHwndNoTopMost) {
    if (f.formStyle == kFsStayOnTop) SetMember(rt, f, "formstyle", {kFsNormal});
  } else if (after == kHwndTop && f.handle && f.visible) {
    Layer(rt).controls.invoke(f.handle, BASIL_ACT_RAISE, nullptr, 0, {});
  }
}

// SetWindowPos(window, insertAfter, x, y, width, height, flags).
ShimResult SetWindowPos(Args a) {
  Runtime& rt = TheRuntime();
  Control* c = ControlOf(At(a, 0).value);
  if (!c) return Int(0);
  const int32_t flags = At(a, 6).value;
  Place(rt, *c, At(a, 2).value, At(a, 3).value, At(a, 4).value, At(a, 5).value, !(flags & kSwpNoMove),
        !(flags & kSwpNoSize));
  if (!(flags & kSwpNoZOrder)) Restack(rt, *c, At(a, 1).value);
  if (flags & kSwpShowWindow) SetMember(rt, *c, "visible", {1});
  else if (flags & kSwpHideWindow) SetMember(rt, *c, "visible", {0});
  return Int(1);
}

// MoveWindow(window, x, y, width, height, repaint).
ShimResult MoveWindow(Args a) {
  Control* c = ControlOf(At(a, 0).value);
  if (!c) return Int(0);
  Place(TheRuntime(), *c, At(a, 1).value, At(a, 2).value, At(a, 3).value, At(a, 4).value, true, true);
  return Int(1);
}

// ShowWindow(window, command): hides, shows, minimizes, maximizes or
// restores; returns whether the window was visible before.
ShimResult ShowWindow(Args a) {
  Runtime& rt = TheRuntime();
  Control* c = ControlOf(At(a, 0).value);
  if (!c) return Int(0);
  const bool was = MemberNumber(rt, *c, "visible").value_or(0) != 0;
  const int32_t command = At(a, 1).value;
  if (command == 0) {
    SetMember(rt, *c, "visible", {0});
    return Int(was ? 1 : 0);
  }
  SetMember(rt, *c, "visible", {1});
  if (c->cls == kForm) {
    Form& f = static_cast<Form&>(*c);
    if (command == 2 || command == 6 || command == 7) SetWindowState(rt, f, 1);       // minimized
    else if (command == 3) SetWindowState(rt, f, 2);                                 // maximized
    else if (command == 1 || command == 9) SetWindowState(rt, f, 0);                 // normal, restored
  }
  return Int(was ? 1 : 0);
}

const ShimEntry kWindows[] = {
    {"user32", "SetWindowPos", SetWindowPos},
    {"user32", "MoveWindow", MoveWindow},
    {"user32", "ShowWindow", ShowWindow},
    {"user32", "SetWindowLongA", SetWindowLong},
    {"user32", "GetWindowLongA", GetWindowLong},
    {"user32", "CallWindowProcA", CallWindowProc},
    {"user32", "SendMessageA", SendMessage},
    {"user32", "SendMessage", SendMessage},
    {"user32", "PostMessageA", PostMessage},
    {"user32", "GetClientRect", ClientRect},
    {"user32", "GetWindowRect", WindowRect},
};

}  // namespace

void AddWindowShims() { AddShims(kWindows); }

}  // namespace basil
