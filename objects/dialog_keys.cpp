#include "objects/dialog_keys.h"

#include <vector>

#include "objects/controls.h"
#include "objects/forms.h"

namespace basil {
namespace {

constexpr int32_t kVkReturn = 0x0D;
constexpr int32_t kVkEscape = 0x1B;

// A control the user could give the focus to: it and every container up
// to its form shown and enabled.
bool CanFocus(const Control& control, const Form& form) {
  const BasilGui* gui = OpenLayer();
  for (const Control* c = &control; c && c != &form; c = c->parent) {
    if (!c->visible || !c->handle) return false;
    if (gui && gui->controls.get_number(c->handle, BASIL_PROP_ENABLED) == 0) return false;
  }
  return true;
}

// The first button of the form, in the order controls were given their
// parents (children before the next sibling), that takes the key.
Control* ButtonFor(Form& form, int32_t key) {
  std::vector<Control*> pending(form.children.rbegin(), form.children.rend());
  while (!pending.empty()) {
    Control* c = pending.back();
    pending.pop_back();
    const bool takes = key == kVkReturn ? c->IsDefaultButton() : c->IsCancelButton();
    if (takes && CanFocus(*c, form)) return c;
    pending.insert(pending.end(), c->children.rbegin(), c->children.rend());
  }
  return nullptr;
}

}  // namespace

bool PressDialogKey(Runtime& rt, Object& focused, int32_t key, int32_t shift) {
  if (key != kVkReturn && key != kVkEscape) return false;
  if (shift & (BASIL_SHIFT | BASIL_CTRL | BASIL_ALT)) return false;
  auto* control = dynamic_cast<Control*>(&focused);
  if (!control || control->WantsKey(key)) return false;
  Form* form = control->cls == kForm ? static_cast<Form*>(control) : ParentForm(*control);
  if (!form) return false;
  // A button with the focus is the one Enter presses, default or not.
  Control* button = key == kVkReturn && control->IsPushButton() ? control : ButtonFor(*form, key);
  if (!button || !CanFocus(*button, *form)) return false;
  button->PressByKey(rt);
  return true;
}

}  // namespace basil
