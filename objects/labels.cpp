// Labels (class 31): text on the parent's background, rotatable, with
// raised and recessed styles. A label has no window: no tab order, no
// focus, and its handle is its canvas's. With AutoSize (the default) it
// takes the size of its text, turned as its text is turned.
#include <cmath>

#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"

namespace basil {
namespace {

using enum Opd;

struct Label : Control {
  explicit Label(int32_t index) : Control(kLabel, index) { parentColor = true; }
  bool autoSize = true;
  // The raised and recessed styles' colours, as the program gave them.
  int32_t styleColors[2] = {static_cast<int32_t>(0x80000014), static_cast<int32_t>(0x80000010)};

  bool Windowed() const override { return false; }
  void CaptionChanged() override;
};

// The text's extent in the label's font: an empty caption measures as a
// space, as the class library measures it.
void Label::CaptionChanged() {
  const BasilGui* gui = OpenLayer();
  if (!handle || !gui) return;
  if (autoSize) {
    std::string text = ToStr(gui->controls.get_text(handle, BASIL_PROP_CAPTION)).str();
    if (text.empty()) text.assign(1, ' ');
    const BasilFont f = font.ForLayer();
    int32_t w = 0, h = 0;
    gui->raster.text_extent(&f, Bytes(text), &w, &h);
    const double angle = gui->controls.get_number(handle, BASIL_PROP_ESCAPEMENT) / 10.0 * M_PI / 180.0;
    if (angle != 0) {
      const double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
      const int32_t rw = static_cast<int32_t>(std::lround(w * c + h * s));
      h = static_cast<int32_t>(std::lround(w * s + h * c));
      w = rw;
    }
    // A word-wrapped label keeps its width.
    if (gui->controls.get_number(handle, BASIL_PROP_WORD_WRAP) != 0) w = width;
    SetBounds(left, top, w, h);
  }
  // The label shows its new caption at once, even in a loop that lets no
  // messages through.
  gui->controls.invoke(handle, BASIL_ACT_REPAINT, nullptr, 0, {});
}

Object* CreateLabel(Runtime& rt, int32_t index) {
  auto* l = static_cast<Label*>(MakeControl<Label>(rt, index, BASIL_KIND_LABEL, {65, 17, kClBtnFace}));
  const BasilGui& gui = Layer(rt);
  gui.controls.set_number(l->handle, BASIL_PROP_UPPER_COLOR, ResolveColour(l->styleColors[0]));
  gui.controls.set_number(l->handle, BASIL_PROP_LOWER_COLOR, ResolveColour(l->styleColors[1]));
  return l;
}

Label& L(MemberCall& c) { return static_cast<Label&>(c.self); }

void SetAutoSize(MemberCall& c) {
  L(c).autoSize = c.Bool(0);
  L(c).CaptionChanged();
}
void GetAutoSize(MemberCall& c) { c.Push(L(c).autoSize ? 1 : 0); }

// Properties that change the text's extent size the label again.
void SetShape(MemberCall& c) {
  SetLayerNumber(c);
  L(c).CaptionChanged();
}

// The raised and recessed colours: kept as given, shown resolved.
void SetStyleColor(MemberCall& c) {
  L(c).styleColors[c.row.arg] = c.Int(0);
  Layer(c.rt).controls.set_number(c.self.handle, c.row.arg ? BASIL_PROP_LOWER_COLOR : BASIL_PROP_UPPER_COLOR,
                                  ResolveColour(c.Int(0)));
}
void GetStyleColor(MemberCall& c) { c.Push(L(c).styleColors[c.row.arg]); }

constexpr Member kRows[] = {
    Vocab(0, V::kCaption),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kParent),
    Vocab(4, V::kTop),
    Vocab(5, V::kWidth),
    Vocab(6, V::kClientHeight),
    Vocab(7, V::kClientWidth),
    Vocab(8, V::kFont),
    Vocab(9, V::kEnabled),
    Vocab(10, V::kVisible),
    Prop(11, "wordwrap", kBool, SetShape, GetLayerNumber, BASIL_PROP_WORD_WRAP),
    LayerNumber(12, "alignment", kEnum, BASIL_PROP_ALIGNMENT),
    LayerNumber(13, "transparent", kBool, BASIL_PROP_TRANSPARENT),
    Vocab(14, V::kColor),
    Vocab(15, V::kShowHint),
    Vocab(16, V::kHint),
    On(17, kOnClick),
    Prop(18, "autosize", kBool, SetAutoSize, GetAutoSize),
    Vocab(19, V::kPopupMenu),
    Vocab(20, V::kAlign),
    Vocab(21, V::kCursor),
    LayerNumber(22, "layout", kEnum, BASIL_PROP_LAYOUT),
    On(23, kOnDblClick),
    On(24, kOnMouseDown),
    On(25, kOnMouseMove),
    On(26, kOnMouseUp),
    Vocab(27, V::kHandle),
    Vocab(28, V::kReserved),
    Prop(29, "escapement", kNum, SetShape, GetLayerNumber, BASIL_PROP_ESCAPEMENT),
    LayerNumber(30, "textstyle", kEnum, BASIL_PROP_TEXT_STYLE),
    Prop(31, "uppercolor", kNum, SetStyleColor, GetStyleColor, 0),
    Prop(32, "lowercolor", kNum, SetStyleColor, GetStyleColor, 1),
    Vocab(33, V::kTag),
};
const MemberTable kLabelMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kLabelBinding{kLabel, CreateLabel, &kLabelMembers};

}  // namespace basil
