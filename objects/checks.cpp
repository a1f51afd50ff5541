// Check boxes (class 40) and radio buttons (class 41). Whether one is
// checked is the engine's: a change, by the program or by the user's
// click, runs the click handler, as the class library does; checking a
// radio button unchecks the other radio buttons of its parent. A user's
// click on a radio button that is checked already changes nothing.
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"

namespace basil {
namespace {

using enum Opd;

struct Check : Control {
  Check(uint8_t code, int32_t index) : Control(code, index) {}
  bool checked = false;

  void SetChecked(Runtime& rt, bool on);
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

void Check::SetChecked(Runtime& rt, bool on) {
  if (on == checked) return;
  checked = on;
  if (handle) Layer(rt).controls.set_number(handle, BASIL_PROP_CHECKED, on);
  if (cls == kRadioButton && on && parent)
    for (Control* sibling : parent->children)
      if (sibling != this && sibling->cls == kRadioButton) static_cast<Check*>(sibling)->SetChecked(rt, false);
  // A radio button runs its click handler when it becomes checked only.
  if (cls == kCheckBox || on) FireNotify(rt, *this, kOnClick);
}

void Check::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (kind != BASIL_EV_CLICK) return DispatchStandard(rt, *this, kind, e);
  SetChecked(rt, cls == kRadioButton ? true : !checked);
}

Object* CreateCheckBox(Runtime& rt, int32_t index) {
  auto* c = new Check(kCheckBox, index);
  c->width = 97, c->height = 17, c->color = kClBtnFace;
  AttachToLayer(rt, *c, BASIL_KIND_CHECK_BOX);
  return c;
}

Object* CreateRadioButton(Runtime& rt, int32_t index) {
  auto* c = new Check(kRadioButton, index);
  c->width = 113, c->height = 17, c->color = kClBtnFace;
  AttachToLayer(rt, *c, BASIL_KIND_RADIO_BUTTON);
  return c;
}

Check& K(MemberCall& c) { return static_cast<Check&>(c.self); }
void SetChecked(MemberCall& c) { K(c).SetChecked(c.rt, c.Bool(0)); }
void GetChecked(MemberCall& c) { c.Push(K(c).checked ? 1 : 0); }

constexpr Member kRows[] = {
    Vocab(0, V::kCaption),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kParent),
    Vocab(4, V::kTop),
    Vocab(5, V::kWidth),
    Vocab(6, V::kFont),
    Prop(7, "checked", kBool, SetChecked, GetChecked),
    On(8, kOnClick),
    Vocab(9, V::kEnabled),
    Vocab(10, V::kVisible),
    Vocab(11, V::kPopupMenu),
    Vocab(12, V::kHandle),
    Vocab(14, V::kAlign),
    Vocab(15, V::kHint),
    Vocab(16, V::kShowHint),
    Vocab(17, V::kTabOrder),
    Vocab(18, V::kTag),
};
const MemberTable kCheckMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kCheckBoxBinding{kCheckBox, CreateCheckBox, &kCheckMembers};
extern const ClassBinding kRadioButtonBinding{kRadioButton, CreateRadioButton, &kCheckMembers};

}  // namespace basil
