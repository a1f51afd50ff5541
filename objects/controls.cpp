/*
 * Connects controls to the window layer: it creates a control's layer object, pushes its colour,
 * and finds the form at the top of its chain of parents.
 */
#include "objects/controls.h"

#include "objects/forms.h"

namespace basil {

// The layer object is named by the class name, or "control", followed by the index.
void AttachToLayer(Runtime& rt, Control& c, int32_t kind) {
  c.run = &rt;
  const BasilGui& gui = Layer(rt);
  const char* cls = ClassOf(c.cls).name;
  const std::string name = std::string(cls ? cls : "control") + "." + std::to_string(c.index);
  const BasilHandle handle = gui.controls.create(kind, Bytes(name));
  if (!handle) return;  // a layer without this kind: the control shows nowhere
  BindHandle(rt, c, handle);
  c.SyncGeometry();
  ApplyColor(c);
  const BasilFont f = c.font.ForLayer();
  gui.controls.set_font(c.handle, &f);
}

void ApplyColor(Control& c) {
  if (const BasilGui* gui = OpenLayer(); gui && c.handle)
    gui->controls.set_number(c.handle, BASIL_PROP_COLOR, ResolveColour(c.color));
}

Form* ParentForm(Control& c) {
  Control* p = &c;
  while (p->parent) p = p->parent;
  // A control without a parent, even a form, gives nullptr.
  return p != &c && p->cls == kForm ? static_cast<Form*>(p) : nullptr;
}

}  // namespace basil
