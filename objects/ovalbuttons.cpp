// Oval buttons (class 64): a button drawn as an ellipse with a caption and
// an optional glyph. It takes the mouse only inside the ellipse (the
// layers test the point), so a click on a corner reaches what lies below.
// Down and GroupIndex are kept as given: the buttons of a group do not
// release each other.
#include <string>

#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/glyphs.h"

namespace basil {
namespace {

using enum Opd;

// Colours are stored as given and passed through ResolveColour only on their way to the layer, so
// the getters return the caller's own values.
constexpr int32_t kClBtnHighlight = static_cast<int32_t>(0x80000014);
constexpr int32_t kClBtnShadow = static_cast<int32_t>(0x80000010);

// Each setter keeps its value here and also sends it to the layer, so every query reads the
// engine's copy without asking the layer.
struct OvalButton : Control {
  explicit OvalButton(int32_t index) : Control(kOvalButton, index) {}
  bool down = false, flat = false, transparent = false;
  int32_t spacing = 4, groupIndex = 0;
  uint8_t layout = 0, numGlyphs = 1;
  int32_t highlight = kClBtnHighlight, shadow = kClBtnShadow, transparentColor = 0;
  std::string glyph;

  bool Windowed() const override { return false; }
};

// The highlight and shadow defaults must be sent here, because no setter has run yet to pass them
// to the layer.
Object* CreateOvalButton(Runtime& rt, int32_t index) {
  auto* b = static_cast<OvalButton*>(MakeControl<OvalButton>(rt, index, BASIL_KIND_OVAL_BUTTON, {75, 40, kClBtnFace}));
  const BasilGui& gui = Layer(rt);
  gui.controls.set_number(b->handle, BASIL_PROP_HIGHLIGHT_COLOR, ResolveColour(b->highlight));
  gui.controls.set_number(b->handle, BASIL_PROP_SHADOW_COLOR, ResolveColour(b->shadow));
  return b;
}

OvalButton& B(MemberCall& c) { return static_cast<OvalButton&>(c.self); }
// Bools reach the layer as 0 or 1 through the double parameter.
void Set(MemberCall& c, int prop, double value) { Layer(c.rt).controls.set_number(c.self.handle, prop, value); }

void SetDown(MemberCall& c) { B(c).down = c.Bool(0); Set(c, BASIL_PROP_DOWN, B(c).down); }
void GetDown(MemberCall& c) { c.Push(B(c).down ? 1 : 0); }
void SetFlat(MemberCall& c) { B(c).flat = c.Bool(0); Set(c, BASIL_PROP_FLAT, B(c).flat); }
void GetFlat(MemberCall& c) { c.Push(B(c).flat ? 1 : 0); }
void SetSpacing(MemberCall& c) { B(c).spacing = c.Int(0); Set(c, BASIL_PROP_SPACING, B(c).spacing); }
void GetSpacing(MemberCall& c) { c.Push(B(c).spacing); }
// Only the low two bits are kept, so a layout of 6 is stored and shown as 2.
void SetLayout(MemberCall& c) { B(c).layout = static_cast<uint8_t>(c.Int(0) & 3); Set(c, BASIL_PROP_LAYOUT, B(c).layout); }
void GetLayout(MemberCall& c) { c.Push(B(c).layout); }
void SetNumGlyphs(MemberCall& c) {
  // The value is truncated to a byte, so 300 is kept as 44.
  B(c).numGlyphs = static_cast<uint8_t>(c.Int(0));
  Set(c, BASIL_PROP_NUM_GLYPHS, B(c).numGlyphs);
}
// The getter drops the top bit, so a stored 200 reads back as 72.
void GetNumGlyphs(MemberCall& c) { c.Push(B(c).numGlyphs & 0x7F); }
void SetHighlight(MemberCall& c) { B(c).highlight = c.Int(0); Set(c, BASIL_PROP_HIGHLIGHT_COLOR, ResolveColour(c.Int(0))); }
void GetHighlight(MemberCall& c) { c.Push(B(c).highlight); }
void SetShadow(MemberCall& c) { B(c).shadow = c.Int(0); Set(c, BASIL_PROP_SHADOW_COLOR, ResolveColour(c.Int(0))); }
void GetShadow(MemberCall& c) { c.Push(B(c).shadow); }
void SetTransparent(MemberCall& c) { B(c).transparent = c.Bool(0); Set(c, BASIL_PROP_TRANSPARENT, B(c).transparent); }
void GetTransparent(MemberCall& c) { c.Push(B(c).transparent ? 1 : 0); }
// Once given, the glyph's pixels of this colour are the transparent ones
// (before, those of the colour of its bottom-left pixel, as other glyphs).
void SetTransparentColor(MemberCall& c) {
  B(c).transparentColor = c.Int(0);
  Set(c, BASIL_PROP_TRANSPARENT_COLOR, ResolveColour(c.Int(0)));
}
void GetTransparentColor(MemberCall& c) { c.Push(B(c).transparentColor); }
// The group index is only stored. No layer property is set, which is why buttons in one group do
// not release each other.
void SetGroupIndex(MemberCall& c) { B(c).groupIndex = c.Int(0); }
void GetGroupIndex(MemberCall& c) { c.Push(B(c).groupIndex); }

void SetGlyph(MemberCall& c) {
  // The glyph's bytes are kept so that GetGlyph can return them, and ShowGlyph passes them to the
  // layer.
  B(c).glyph = GlyphFromOperand(c);
  ShowGlyph(c, B(c).glyph);
}
void GetGlyph(MemberCall& c) { GlyphToRegister(c, B(c).glyph); }
void SetGlyphResource(MemberCall& c) {
  // Same as SetGlyph, but the glyph comes from an embedded resource.
  B(c).glyph = GlyphFromResource(c);
  ShowGlyph(c, B(c).glyph);
}

// Each row's number is the member number programs use. Vocab rows take the shared control members,
// and the others bind this file's setters and getters.
constexpr Member kRows[] = {
    Vocab(0, V::kCaption),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    On(3, kOnClick),
    Vocab(4, V::kParent),
    Vocab(5, V::kTop),
    Vocab(6, V::kWidth),
    Vocab(7, V::kFont),
    Vocab(8, V::kColor),
    Prop(9, "down", kBool, SetDown, GetDown),
    Prop(10, "flat", kBool, SetFlat, GetFlat),
    On(11, kOnMouseDown),
    Vocab(12, V::kDragMove),
    Vocab(13, V::kEnabled),
    Vocab(14, V::kVisible),
    Vocab(15, V::kShowHint),
    Vocab(16, V::kHint),
    Prop(17, "spacing", kNum, SetSpacing, GetSpacing),
    Prop(18, "layout", kEnum, SetLayout, GetLayout),
    Prop(19, "numglyphs", kNum, SetNumGlyphs, GetNumGlyphs),
    Both(20, "glyph", SetGlyph, Ops({kValue}), GetGlyph),
    Stmt(21, "glyphresource", SetGlyphResource, Ops({kResource})),
    Prop(22, "groupindex", kNum, SetGroupIndex, GetGroupIndex),
    On(23, kOnMouseMove),
    On(24, kOnMouseUp),
    Vocab(25, V::kCursor),
    Prop(26, "colorhighlight", kNum, SetHighlight, GetHighlight),
    Prop(27, "colorshadow", kNum, SetShadow, GetShadow),
    Prop(28, "transparent", kBool, SetTransparent, GetTransparent),
    Prop(29, "transparentcolor", kNum, SetTransparentColor, GetTransparentColor),
    Vocab(30, V::kRepaintByte),
    Vocab(33, V::kAlign),
    Vocab(34, V::kTag),
};
// Font members are looked up in addition to this class's own rows.
const MemberTable kOvalButtonMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kOvalButtonBinding{kOvalButton, CreateOvalButton, &kOvalButtonMembers};

}  // namespace basil
