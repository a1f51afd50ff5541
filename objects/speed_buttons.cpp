// Speed buttons (class 51): flat buttons without a window, grouped by
// their group index (objects/speed_groups.h). The engine keeps which are
// down and shows it; the layer only reports clicks.
#include <vector>

#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/glyphs.h"
#include "objects/speed_groups.h"

namespace basil {
namespace {

using enum Opd;

// A windowless control whose down, group and allow-all-up state lives in SpeedState. glyph keeps
// the picture last set, and numGlyphs keeps the count as the program stored it.
struct SpeedButton : Control {
  explicit SpeedButton(int32_t index) : Control(kSpeedButton, index) {}
  SpeedState state;
  uint8_t numGlyphs = 1;
  std::string glyph;

  bool Windowed() const override { return false; }
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

// The speed buttons beside `b` (itself included), and after a change of
// group state, each one shows whether it is down.
std::vector<SpeedState*> Siblings(SpeedButton& b) {
  // The siblings are every speed button under the same parent, found by class, including b itself.
  // A button without a parent forms a group of one.
  std::vector<SpeedState*> states;
  if (!b.parent) return {&b.state};
  for (Control* c : b.parent->children)
    if (c->cls == kSpeedButton) states.push_back(&static_cast<SpeedButton*>(c)->state);
  return states;
}

// Pushes the down flag of every speed button under the parent to the layer, because a change to
// one button can release others in its group. Buttons without a layer handle are skipped, and
// nothing is pushed when no layer is open.
void ShowStates(SpeedButton& b) {
  const BasilGui* gui = OpenLayer();
  if (!gui) return;
  std::vector<SpeedButton*> buttons{&b};
  if (b.parent) {
    buttons.clear();
    for (Control* c : b.parent->children)
      if (c->cls == kSpeedButton) buttons.push_back(static_cast<SpeedButton*>(c));
  }
  for (SpeedButton* s : buttons)
    if (s->handle) gui->controls.set_number(s->handle, BASIL_PROP_DOWN, s->state.down);
}

// A click toggles the button through the group rules and shows the result before OnClick fires, so
// the handler already sees the new down state. Other events go to the standard dispatch.
void SpeedButton::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (kind != BASIL_EV_CLICK) return DispatchStandard(rt, *this, kind, e);
  auto siblings = Siblings(*this);
  ClickSpeedButton(siblings, state);
  ShowStates(*this);
  FireNotify(rt, *this, kOnClick);
}

Object* CreateSpeedButton(Runtime& rt, int32_t index) {
  // New speed buttons are 25 by 25 in the button-face colour.
  return MakeControl<SpeedButton>(rt, index, BASIL_KIND_SPEED_BUTTON, {25, 25, kClBtnFace});
}

SpeedButton& S(MemberCall& c) { return static_cast<SpeedButton&>(c.self); }

// These values are the row argument of the three group properties. They pick the setter's case and
// also index GetGroupState's values array, so their order must match that array.
enum GroupMember : int32_t { kDown, kGroupIndex, kAllowAllUp };

void SetGroupState(MemberCall& c) {
  SpeedButton& b = S(c);
  auto siblings = Siblings(b);
  switch (c.row.arg) {
    case kDown: SetSpeedDown(siblings, b.state, c.Bool(0)); break;
    case kGroupIndex: SetSpeedGroup(siblings, b.state, c.Int(0)); break;
    case kAllowAllUp: SetSpeedAllowAllUp(siblings, b.state, c.Bool(0)); break;
  }
  ShowStates(b);
}
void GetGroupState(MemberCall& c) {
  const SpeedState& s = S(c).state;
  // The array's order follows GroupMember: down, group index, allow all up.
  const int32_t values[] = {s.down, s.group, s.allowAllUp};
  c.Push(values[c.row.arg]);
}

void SetNumGlyphs(MemberCall& c) {
  S(c).numGlyphs = static_cast<uint8_t>(c.Int(0));
  // The setter keeps the low 8 bits, but the getter answers only the low 7. For example, storing
  // 200 (0xC8) reads back as 72 (0x48).
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_NUM_GLYPHS, S(c).numGlyphs);
}
void GetNumGlyphs(MemberCall& c) { c.Push(S(c).numGlyphs & 0x7F); }
void SetGlyph(MemberCall& c) {
  S(c).glyph = GlyphFromOperand(c);
  // The glyph is stored before it is shown, so that the glyph query can answer it later.
  ShowGlyph(c, S(c).glyph);
}
void GetGlyph(MemberCall& c) { GlyphToRegister(c, S(c).glyph); }
void SetGlyphResource(MemberCall& c) {
  S(c).glyph = GlyphFromResource(c);
  ShowGlyph(c, S(c).glyph);
}

constexpr Member kRows[] = {
    Vocab(0, V::kCaption),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    On(3, kOnClick),
    Vocab(4, V::kParent),
    Vocab(5, V::kTop),
    Vocab(6, V::kWidth),
    Vocab(7, V::kFont),
    Prop(8, "allowallup", kBool, SetGroupState, GetGroupState, kAllowAllUp),
    Prop(9, "down", kBool, SetGroupState, GetGroupState, kDown),
    LayerNumber(10, "flat", kBool, BASIL_PROP_FLAT),
    On(11, kOnMouseDown),
    Vocab(12, V::kDragMove),
    Vocab(13, V::kEnabled),
    Vocab(14, V::kVisible),
    Vocab(15, V::kShowHint),
    Vocab(16, V::kHint),
    LayerNumber(17, "spacing", kNum, BASIL_PROP_SPACING),
    LayerNumber(18, "layout", kEnum, BASIL_PROP_LAYOUT),
    Prop(19, "numglyphs", kNum, SetNumGlyphs, GetNumGlyphs),
    Both(20, "glyph", SetGlyph, Ops({kValue}), GetGlyph),
    Stmt(21, "glyphresource", SetGlyphResource, Ops({kResource})),
    Prop(22, "groupindex", kNum, SetGroupState, GetGroupState, kGroupIndex),
    On(23, kOnMouseMove),
    On(24, kOnMouseUp),
    Vocab(25, V::kCursor),
    Vocab(26, V::kHandle),
    Vocab(27, V::kAlign),
    Vocab(28, V::kTag),
};
// The font members are served alongside the speed button's own rows.
const MemberTable kSpeedButtonMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

// Binds class kSpeedButton to its factory and its member table.
extern const ClassBinding kSpeedButtonBinding{kSpeedButton, CreateSpeedButton, &kSpeedButtonMembers};

}  // namespace basil
