#include "objects/object.h"

#include <algorithm>

#include "events/dispatch.h"
#include "objects/layer.h"

namespace basil {

void Object::OnLayerEvent(Runtime& rt, int kind, BasilEvent& event) { DispatchStandard(rt, *this, kind, event); }

void Control::FontChanged() {
  if (!handle) return;
  const BasilFont f = font.ForLayer();
  OpenLayer()->controls.set_font(handle, &f);
}

void Control::SyncGeometry() {
  if (handle) OpenLayer()->controls.set_geometry(handle, left, top, width, height);
}

void Control::SetBounds(int32_t l, int32_t t, int32_t w, int32_t h) {
  left = l, top = t, width = w, height = h;
  SyncGeometry();
}

void Control::SetParent(Control* newParent) {
  if (parent == newParent) return;
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent = newParent;
  if (parent) parent->children.push_back(this);
  if (!handle) return;
  const BasilGui& gui = *OpenLayer();
  gui.controls.set_parent(handle, parent ? parent->handle : 0);
  // The toolkit hides a widget that changes parents; the object's own flag
  // says whether it shows.
  SyncGeometry();
  gui.controls.set_visible(handle, visible && parent);
}

}  // namespace basil
