// The member vocabulary of controls (objects/control_members.h).
#include "objects/control_members.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/align.h"
#include "objects/classes.h"
#include "objects/controls.h"
#include "objects/layer.h"
#include "objects/registry.h"
#include "objects/window_messages.h"
#include "platform/colours.h"

namespace basil {
namespace {

const BasilGui& G(MemberCall& c) { return Layer(c.rt); }

// The parent's children are placed again: a child moved, resized, came,
// went, or changed its alignment.
void Realign(Control& c) {
  if (c.parent) AlignChildren(*c.parent);
}

// How many levels a control and its children make (1 for one alone).
int Levels(Control& top) {
  int most = 0;
  std::vector<std::pair<Control*, int>> pending{{&top, 1}};
  while (!pending.empty()) {
    auto [c, level] = pending.back();
    pending.pop_back();
    most = std::max(most, level);
    for (Control* child : c->children) pending.emplace_back(child, level + 1);
  }
  return most;
}

}  // namespace

void Nothing(MemberCall&) {}

void SetCaption(MemberCall& c) {
  G(c).controls.set_text(c.self.handle, BASIL_PROP_CAPTION, Bytes(c.Text(0)));
  Ctl(c).CaptionChanged();
}
void GetCaption(MemberCall& c) { c.Push(ToStr(G(c).controls.get_text(c.self.handle, BASIL_PROP_CAPTION))); }

void SetEdge(MemberCall& c) {
  Control& k = Ctl(c);
  const int32_t v = c.Int(0);
  int32_t l = k.left, t = k.top, w = k.width, h = k.height;
  switch (c.row.arg) {
    case kEdgeLeft: l = v; break;
    case kEdgeTop: t = v; break;
    case kEdgeWidth: w = v; break;
    case kEdgeHeight: h = v; break;
    case kEdgeClientWidth: w = v + (k.width - k.ClientWidth()); break;
    case kEdgeClientHeight: h = v + (k.height - k.ClientHeight()); break;
  }
  k.SetBounds(l, t, w, h);
  Realign(k);
}

void GetEdge(MemberCall& c) {
  const Control& k = Ctl(c);
  const int32_t values[] = {k.left, k.top, k.width, k.height, k.ClientWidth(), k.ClientHeight()};
  c.Push(values[c.row.arg]);
}

// Only containers take children; anything else named here is the
// platform's invalid cast.
void SetParentMember(MemberCall& c) {
  Object& o = c.Obj(0);
  auto* container = dynamic_cast<Control*>(&o);
  if (!container || !container->IsContainer() || container == &c.self) Fail("Invalid class typecast");
  // Controls nest within reason: aligning and fonts pass down the levels.
  constexpr int kMaxNesting = 1000;
  int depth = 0;
  for (Control* p = container; p; p = p->parent) {
    if (p == &Ctl(c)) Fail("Control '%s%d' cannot be its own parent", ClassOf(c.self.cls).name, c.self.index);
    ++depth;
  }
  if (depth + Levels(Ctl(c)) > kMaxNesting) Fail("Controls are nested too deeply (more than %d levels)", kMaxNesting);
  Ctl(c).SetParent(container);
}

void SetFontMember(MemberCall& c) {
  Object& font = c.Obj(0);
  if (font.cls != kFontClass || !font.Font()) Fail("Invalid class typecast");
  Ctl(c).font = *font.Font();
  Ctl(c).FontChanged();
}

// The menu shows when the user asks for the control's context menu (the
// layer reports it; the engine shows the menu).
void SetPopupMenu(MemberCall& c) {
  Object& menu = c.Obj(0);
  if (menu.cls != kPopupMenu) Fail("Invalid class typecast");
  Ctl(c).popupMenu = &menu;
}

void SetLayerNumber(MemberCall& c) { G(c).controls.set_number(c.self.handle, c.row.arg, c.Num(0)); }
void GetLayerNumber(MemberCall& c) { c.Push(G(c).controls.get_number(c.self.handle, c.row.arg)); }
void SetLayerText(MemberCall& c) { G(c).controls.set_text(c.self.handle, c.row.arg, Bytes(c.Text(0))); }
void GetLayerText(MemberCall& c) { c.Push(ToStr(G(c).controls.get_text(c.self.handle, c.row.arg))); }

void SetVisibleMember(MemberCall& c) {
  Control& k = Ctl(c);
  if (k.visible == c.Bool(0)) return;
  k.visible = c.Bool(0);
  G(c).controls.set_visible(k.handle, k.visible && k.parent);
  Realign(k);
  if (k.parent) k.parent->ChildrenChanged();
}
void GetVisibleMember(MemberCall& c) { c.Push(Ctl(c).visible ? 1 : 0); }

void SetColorMember(MemberCall& c) {
  Ctl(c).color = c.Int(0);
  Ctl(c).parentColor = false;
  ApplyColor(Ctl(c));
}
void GetColorMember(MemberCall& c) { c.Push(Ctl(c).color); }

void SetCursorMember(MemberCall& c) {
  Ctl(c).cursor = static_cast<int16_t>(c.Int(0));
  G(c).controls.set_number(c.self.handle, BASIL_PROP_CURSOR, Ctl(c).cursor);
}
void GetCursorMember(MemberCall& c) { c.Push(Ctl(c).cursor); }

void SetAlignMember(MemberCall& c) {
  Control& k = Ctl(c);
  const uint8_t was = k.align;
  k.align = static_cast<uint8_t>(c.Int(0));
  if (was == k.align) return;
  k.Aligned();
  Realign(k);
}
void GetAlignMember(MemberCall& c) { c.Push(Ctl(c).align); }

// Without a parent there is no tab order to take a place in: the value is
// dropped and the query gives -1.
void SetTabOrder(MemberCall& c) {
  Control& k = Ctl(c);
  if (!k.parent) return;
  auto& list = k.parent->tabList;
  auto at = std::find(list.begin(), list.end(), &k);
  if (at == list.end()) return;
  const int32_t last = static_cast<int32_t>(list.size()) - 1;
  const int32_t to = std::clamp(c.Int(0), 0, last);
  list.erase(at);
  list.insert(list.begin() + to, &k);
  k.parent->SyncTabOrder();
}
void GetTabOrder(MemberCall& c) {
  Control& k = Ctl(c);
  if (!k.parent) return c.Push(-1);
  const auto& list = k.parent->tabList;
  auto at = std::find(list.begin(), list.end(), &k);
  c.Push(at == list.end() ? -1 : static_cast<double>(at - list.begin()));
}

void GetHandleMember(MemberCall& c) {
  c.Push(Ctl(c).Windowed() ? WindowHandleOf(c.rt, c.self) : CanvasHandleOf(c.rt, c.self));
}

void SetUserTag(MemberCall& c) { c.self.userTag = c.Int(0); }
void GetUserTag(MemberCall& c) { c.Push(c.self.userTag); }

void SetHandlerMember(MemberCall& c) {
  c.self.handlers[c.row.arg] = c.Int(0);
  // The layer reports moves without a button only to controls that want
  // them (mouse tracking).
  if (c.row.arg == kOnMouseMove && c.self.handle) G(c).controls.bind(c.self.handle, BASIL_EV_MOUSE_MOVE, 1);
}

void SetReserved(MemberCall& c) { c.self.handlers[kReservedHandler] = c.Int(0); }

void RepaintMember(MemberCall& c) {
  G(c).controls.invoke(c.self.handle, BASIL_ACT_REPAINT, nullptr, 0, {});
  RethrowParkedError();
}

// The class library releases the mouse and sends the control the system
// command "move by mouse" (0xF012); the window procedure does the rest.
void DragMoveMember(MemberCall& c) {
  SendWindowMessage(c.rt, WindowHandleOf(c.rt, c.self), kWmSysCommand, 0xF012, 0);
}

}  // namespace basil
