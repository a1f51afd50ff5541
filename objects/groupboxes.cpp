// Group boxes (class 69): containers framed with their caption. The
// caption's line and the frame take their part of the area aligned
// children fill.
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"

namespace basil {
namespace {

using enum Opd;

struct GroupBox : Control {
  explicit GroupBox(int32_t index) : Control(kGroupBox, index) {}
  bool IsContainer() const override { return true; }
  // The caption's height at the top (the font's height of "0"), then two
  // pixels of frame on every side.
  Area AlignArea() const override {
    int32_t w = 0, h = 0;
    if (const BasilGui* gui = OpenLayer()) {
      const BasilFont f = font.ForLayer();
      gui->raster.text_extent(&f, Bytes("0"), &w, &h);
    }
    return {2, h + 2, ClientWidth() - 2, ClientHeight() - 2};
  }
};

Object* CreateGroupBox(Runtime& rt, int32_t index) {
  return MakeControl<GroupBox>(rt, index, BASIL_KIND_GROUP_BOX, {185, 105, kClBtnFace});
}

constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kCursor),
    Vocab(7, V::kEnabled),
    Vocab(8, V::kVisible),
    Vocab(9, V::kShowHint),
    Vocab(10, V::kHint),
    Vocab(11, V::kCaption),
    Vocab(12, V::kColor),
    Vocab(13, V::kTabOrder),
    Vocab(14, V::kFont),
    Vocab(15, V::kPopupMenu),
    Vocab(16, V::kHandle),
    On(17, kOnClick),
    On(18, kOnDblClick),
    On(19, kOnMouseDown),
    On(20, kOnMouseMove),
    On(21, kOnMouseUp),
    Stmt(22, "refresh", RepaintMember, Ops({kByte})),
    Vocab(23, V::kTag),
};
const MemberTable kGroupBoxMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kGroupBoxBinding{kGroupBox, CreateGroupBox, &kGroupBoxMembers};

}  // namespace basil
