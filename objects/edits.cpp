// Edit boxes (class 35): one-line edits with the class library's edit
// masks (objects/edit_mask.h). The layer holds the text as shown; the
// program's Text is derived from it through the mask.
#include <algorithm>
#include <cstdint>

#include "objects/align.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/edit_mask.h"
#include "objects/font_members.h"

namespace basil {
namespace {

using enum Opd;

struct Edit : Control {
  explicit Edit(int32_t index) : Control(kEdit, index) {}
  std::string maskText;  // the mask as the program gave it
  EditMask mask;
  uint8_t borderStyle = 1;
  bool autoSize = true;
  uint8_t passwordChar = 0;

  // The single border is a sunken frame two pixels wide.
  int32_t FrameInset() const override { return borderStyle ? 2 : 0; }
  // A new font, and the window made when the edit gets a parent, fit the
  // height to the font.
  void CaptionChanged() override { FitHeight(); }
  void Parented() override { FitHeight(); }
  void FitHeight();
};

// With AutoSize and the single border, the class library sizes an edit to
// its font: the font's line height and eight pixels of border and margin.
// Without the border (or without AutoSize) the height is the program's.
void Edit::FitHeight() {
  const BasilGui* gui = OpenLayer();
  if (!autoSize || borderStyle != 1 || !handle || !gui) return;
  const BasilFont f = font.ForLayer();
  int32_t w = 0, h = 0;
  gui->raster.text_extent(&f, Bytes("0"), &w, &h);
  const int32_t fitted = static_cast<int32_t>(std::min<int64_t>(int64_t{h} + 8, INT32_MAX));
  if (fitted == height) return;
  SetBounds(left, top, width, fitted);
  if (parent && align) AlignChildren(*parent);
}

Object* CreateEdit(Runtime& rt, int32_t index) {
  Object* e = MakeControl<Edit>(rt, index, BASIL_KIND_EDIT, {121, 21, kClWindow});
  Layer(rt).controls.set_number(e->handle, BASIL_PROP_BORDER_STYLE, 1);
  return e;
}

Edit& E(MemberCall& c) { return static_cast<Edit&>(c.self); }
const BasilGui& G(MemberCall& c) { return Layer(c.rt); }

std::string Shown(MemberCall& c) { return ToStr(G(c).controls.get_text(c.self.handle, BASIL_PROP_TEXT)).str(); }
void Show(MemberCall& c, std::string_view text) { G(c).controls.set_text(c.self.handle, BASIL_PROP_TEXT, Bytes(text)); }

void SetText(MemberCall& c) { Show(c, ShownOfText(E(c).mask, c.Text(0).view())); }
void GetText(MemberCall& c) { c.Push(Str(TextOfShown(E(c).mask, Shown(c)))); }

void SetEditText(MemberCall& c) { Show(c, c.Text(0).view()); }
void GetEditText(MemberCall& c) { c.Push(Str(Shown(c))); }

// A new mask shows the characters there were (without the old mask's
// literals) through it.
void SetMask(MemberCall& c) {
  Edit& e = E(c);
  EditMask bare = e.mask;
  bare.saveLiterals = false;
  const std::string text = TextOfShown(bare, Shown(c));
  e.maskText = c.Text(0).str();
  e.mask = ParseEditMask(e.maskText);
  G(c).controls.set_text(e.handle, BASIL_PROP_EDIT_MASK, Bytes(e.mask.layerMask));
  bare = e.mask;
  bare.saveLiterals = false;
  Show(c, ShownOfText(bare, text));
}
void GetMask(MemberCall& c) { c.Push(Str(E(c).maskText)); }
void IsMasked(MemberCall& c) { c.Push(E(c).mask.Empty() ? 0 : 1); }

void SetBorderStyle(MemberCall& c) {
  E(c).borderStyle = static_cast<uint8_t>(c.Int(0));
  G(c).controls.set_number(c.self.handle, BASIL_PROP_BORDER_STYLE, E(c).borderStyle);
  E(c).FitHeight();
}
void GetBorderStyle(MemberCall& c) { c.Push(E(c).borderStyle); }

void SetAutoSize(MemberCall& c) {
  E(c).autoSize = c.Bool(0);
  E(c).FitHeight();
}
void GetAutoSize(MemberCall& c) { c.Push(E(c).autoSize ? 1 : 0); }

// A new character case applies to the text already there.
void SetCharCase(MemberCall& c) {
  const int32_t mode = c.Int(0);
  G(c).controls.set_number(c.self.handle, BASIL_PROP_CHAR_CASE, mode);
  if (mode != 1 && mode != 2) return;
  std::string text = Shown(c);
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z' && mode == 1) ch = static_cast<char>(ch - 32);
    else if (ch >= 'A' && ch <= 'Z' && mode == 2) ch = static_cast<char>(ch + 32);
  if (text != Shown(c)) Show(c, text);
}

// The first character of a text is the password character; an empty text
// shows the text again. The query gives one character, 0 for none.
void SetPasswordChar(MemberCall& c) {
  E(c).passwordChar = c.Text(0).size() ? static_cast<uint8_t>(c.Text(0).view()[0]) : 0;
  G(c).controls.set_number(c.self.handle, BASIL_PROP_PASSWORD_CHAR, E(c).passwordChar);
}
void GetPasswordChar(MemberCall& c) {
  const char ch = static_cast<char>(E(c).passwordChar);
  c.Push(Str(&ch, 1));
}

constexpr Member kRows[] = {
    Prop(0, "text", kText, SetText, GetText),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kParent),
    Vocab(4, V::kTop),
    Vocab(5, V::kWidth),
    Vocab(6, V::kFont),
    Vocab(7, V::kEnabled),
    Vocab(8, V::kVisible),
    Vocab(9, V::kPopupMenu),
    LayerNumber(10, "maxlength", kNum, BASIL_PROP_MAX_LENGTH),
    Vocab(11, V::kAlign),
    Prop(12, "borderstyle", kEnum, SetBorderStyle, GetBorderStyle),
    Vocab(13, V::kColor),
    Vocab(14, V::kShowHint),
    Vocab(15, V::kHint),
    On(16, kOnChange),
    On(17, kOnKeyDown),
    On(18, kOnKeyPress),
    Vocab(19, V::kHandle),
    Vocab(20, V::kReserved),
    Vocab(21, V::kTabOrder),
    Prop(22, "editmask", kText, SetMask, GetMask),
    Query(23, "ismasked", IsMasked),
    Prop(24, "edittext", kText, SetEditText, GetEditText),
    LayerNumber(25, "sellength", kNum, BASIL_PROP_SEL_LENGTH),
    LayerNumber(26, "selstart", kNum, BASIL_PROP_SEL_START),
    LayerText(27, "seltext", BASIL_PROP_SEL_TEXT),
    Prop(28, "autosize", kBool, SetAutoSize, GetAutoSize),
    LayerNumber(29, "readonly", kBool, BASIL_PROP_READ_ONLY),
    Prop(30, "charcase", kEnum, SetCharCase, GetLayerNumber, BASIL_PROP_CHAR_CASE),
    LayerNumber(31, "modified", kBool, BASIL_PROP_MODIFIED),
    Prop(32, "passwordchar", kText, SetPasswordChar, GetPasswordChar),
    On(33, kOnKeyUp),
    Vocab(34, V::kTag),
};
const MemberTable kEditMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kEditBinding{kEdit, CreateEdit, &kEditMembers};

}  // namespace basil
