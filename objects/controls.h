// What every control class shares besides its member vocabulary: making a
// control with its window-layer object, the class library's default
// geometry and colour, and the dispatch of the events every control
// reports.
#pragma once
#include <string>

#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/object.h"
#include "objects/registry.h"
#include "platform/colours.h"

namespace basil {

// A control's start: its size and colour as the class library makes it.
struct ControlDefaults {
  int32_t width, height;
  int32_t color;
};

// Makes the layer's object of kind `kind` for a new control and gives it
// the control's geometry, colour and font. The control starts without a
// parent, so it shows nowhere yet.
void AttachToLayer(Runtime& rt, Control& control, int32_t kind);

// The usual creation: a new T(index) with its defaults, attached to the
// layer. T's constructor takes the index.
template <class T>
Object* MakeControl(Runtime& rt, int32_t index, int32_t kind, ControlDefaults d) {
  auto* c = new T(index);
  c->width = d.width, c->height = d.height, c->color = d.color;
  AttachToLayer(rt, *c, kind);
  return c;
}

// The control's colour to the layer (system colours resolved).
void ApplyColor(Control& control);

// The form a control is on (through its parents); nullptr when none.
struct Form;
Form* ParentForm(Control& control);

}  // namespace basil
