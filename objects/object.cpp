/*
 * Carries the behaviour every object and control shares: layer events go to the standard
 * dispatcher, fonts pass down the child tree, and geometry, parentage and tab order are kept in
 * the engine and then sent to the window layer. SetParent is the central path: it updates both
 * parents' children and tab lists, syncs the handle's parent, geometry, visibility, colour and
 * font, then re-aligns and notifies old and new parent alike. Moves, resizes and reparenting all
 * end in the parent's ChildrenChanged hook.
 */
#include "objects/object.h"

#include <algorithm>

#include "events/dispatch.h"
#include "objects/align.h"
#include "objects/controls.h"
#include "objects/layer.h"
#include "objects/menus.h"

namespace basil {

void Object::OnLayerEvent(Runtime& rt, int kind, BasilEvent& event) { DispatchStandard(rt, *this, kind, event); }

namespace {

// The font goes to the layer only when there is a handle; children that still follow it get it
// through InheritFont, which recurses, so the whole following subtree changes and a child with its
// own font stops the descent. CaptionChanged runs last, after the new font is set.
void ApplyFont(Control& c) {
  if (c.handle) {
    const BasilFont f = c.font.ForLayer();
    OpenLayer()->controls.set_font(c.handle, &f);
  }
  for (Control* child : c.children)
    if (child->parentFont) child->InheritFont(c.font);
  c.CaptionChanged();
}

}  // namespace

void Control::FontChanged() {
  // Cleared before applying, so later changes of the parent's font no longer replace this one.
  parentFont = false;
  ApplyFont(*this);
}

void Control::InheritFont(const FontValue& from) {
  font = from;
  ApplyFont(*this);
}

// Through the engine's popup path, so that a dialog script answers it as
// it answers the program's own popups.
void Control::ContextPopup(Runtime& rt, int32_t x, int32_t y) {
  // Only an attached popup menu is shown; any other object, or a popup whose autopopup is off, is
  // ignored.
  if (!popupMenu || popupMenu->cls != kPopupMenu) return;
  auto& menu = static_cast<PopupMenu&>(*popupMenu);
  if (menu.autoPopup) ShowPopupMenu(rt, menu, x, y);
}

void Control::Moved(int32_t x, int32_t y) {
  // The layer already moved it, so only the stored place changes; an aligned control makes its
  // parent align again, which can place it anew.
  left = x, top = y;
  if (!parent) return;
  if (align) AlignChildren(*parent);
  parent->ChildrenChanged();
}

void Control::SyncGeometry() {
  if (handle) OpenLayer()->controls.set_geometry(handle, left, top, width, height);
}

void Control::SetBounds(int32_t l, int32_t t, int32_t w, int32_t h) {
  // Compared before storing: a new position with the same size skips Resized but still notifies
  // the parent.
  const bool sized = w != width || h != height;
  const bool moved = l != left || t != top;
  left = l, top = t, width = w, height = h;
  SyncGeometry();
  if (sized) Resized();
  if ((sized || moved) && parent) parent->ChildrenChanged();
}

void Control::Resized() {
  if (!children.empty()) AlignChildren(*this);
}

void Control::SetParent(Control* newParent) {
  if (parent == newParent) return;
  Control* old = parent;
  if (old) {
    // Removes every entry for this control, from the children and the tab list alike.
    auto drop = [this](std::vector<Control*>& list) { list.erase(std::remove(list.begin(), list.end(), this), list.end()); };
    drop(old->children);
    drop(old->tabList);
  }
  parent = newParent;
  if (parent) {
    parent->children.push_back(this);
    // Only windowed controls join the tab order, appended last.
    if (Windowed()) parent->tabList.push_back(this);
    if (parentColor) {
      color = parent->color;
      ApplyColor(*this);
    }
  }
  if (handle) {
    const BasilGui& gui = *OpenLayer();
    gui.controls.set_parent(handle, parent ? parent->handle : 0);
    // The toolkit hides a widget that changes parents; the object's own
    // flag says whether it shows.
    SyncGeometry();
    // Shown only while the flag is set and there is a parent.
    gui.controls.set_visible(handle, visible && parent);
  }
  if (parent && parentFont) InheritFont(parent->font);
  if (parent) Parented();
  // Both the old and the new parent align again, are notified, and resend their tab order when
  // this control is windowed.
  for (Control* p : {old, parent}) {
    if (!p) continue;
    if (align != 0) AlignChildren(*p);
    p->ChildrenChanged();
    if (Windowed()) p->SyncTabOrder();
  }
}

void Control::SyncTabOrder() {
  const BasilGui* gui = OpenLayer();
  // Nothing is sent without a handle, an open layer or any windowed children; handles go in
  // tabList order.
  if (!handle || !gui || tabList.empty()) return;
  std::vector<int32_t> handles;
  for (Control* c : tabList) handles.push_back(static_cast<int32_t>(c->handle));
  gui->controls.invoke(handle, BASIL_ACT_TAB_ORDER, handles.data(), static_cast<int32_t>(handles.size()), {});
}

}  // namespace basil
