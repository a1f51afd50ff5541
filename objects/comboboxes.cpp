// Combo boxes (class 42), in every style: drop-down and simple edit their
// text, the drop-down list only chooses, and the two owner-draw styles draw
// through the draw-item handler (guarded against nesting, as the class
// library guards them).
#include "objects/canvas.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/list_controls.h"

namespace basil {
namespace {

using enum Opd;

// The order gives the values 0 to 4 that the style member stores and VariableHeights compares
// against.
enum ComboStyle : uint8_t { kCsDropDown, kCsSimple, kCsDropDownList, kCsOwnerDrawFixed, kCsOwnerDrawVariable };

// Items, sorting, style and item heights come from ItemsControl; this class adds the drop-down
// count and its answers to ItemsControl's two questions.
struct ComboBox : ItemsControl {
  explicit ComboBox(int32_t index) : ItemsControl(kComboBox, index) {}
  // Kept here so the query reads it back without asking the layer; 8 is not sent to the layer at
  // creation, only by the setter.
  int32_t dropDownCount = 8;
  // Only the owner-draw variable style has items of differing heights, which the measure-item
  // handler supplies.
  bool VariableHeights() const override { return style == kCsOwnerDrawVariable; }
  // True for every combo box style, whether or not it draws its items itself.
  bool GuardsOwnerDraw() const override { return true; }
};

Object* CreateComboBox(Runtime& rt, int32_t index) {
  // A new box is 145 by 21 with the window colour; its item height of 13 is then set on the layer
  // control.
  Object* c = MakeControl<ComboBox>(rt, index, BASIL_KIND_COMBO_BOX, {145, 21, kClWindow});
  Layer(rt).controls.set_number(c->handle, BASIL_PROP_ITEM_HEIGHT, 13);
  return c;
}

// The cast presumes the caller is a combo box, as only class 42 binds these rows.
ComboBox& C(MemberCall& c) { return static_cast<ComboBox&>(c.self); }

// The value is stored and passed on unchecked, so the query gives back exactly what was set,
// whatever the layer made of it.
void SetDropDownCount(MemberCall& c) {
  C(c).dropDownCount = c.Int(0);
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_DROP_DOWN_COUNT, c.Int(0));
}
void GetDropDownCount(MemberCall& c) { c.Push(C(c).dropDownCount); }

// The number in each row is its member code; row 27 takes a handler operand and drops it, and rows
// 31 to 51 act through the box's canvas.
constexpr Member kRows[] = {
    Vocab(0, V::kLeft),
    Vocab(1, V::kHeight),
    Vocab(2, V::kParent),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Prop(5, "itemindex", kNum, SetItemIndex, GetItemIndex),
    Vocab(6, V::kFont),
    On(7, kOnChange),
    Stmt(8, "additems", AddItems, Ops({kItems})),
    Query(9, "itemcount", ItemCount),
    Both(10, "item", SetItem, Ops({kNum, kText}), GetItem, Ops({kRound})),
    Stmt(11, "delitems", DelItems, Ops({kItems})),
    Stmt(12, "clear", ClearItems),
    Prop(13, "dropdowncount", kNum, SetDropDownCount, GetDropDownCount),
    Vocab(14, V::kEnabled),
    Vocab(15, V::kVisible),
    Vocab(16, V::kPopupMenu),
    Vocab(17, V::kAlign),
    Vocab(18, V::kColor),
    Vocab(19, V::kCursor),
    LayerNumber(20, "maxlength", kNum, BASIL_PROP_MAX_LENGTH),
    Prop(21, "sorted", kBool, SetSorted, GetSorted),
    Prop(22, "style", kEnum, SetStyle, GetStyle),
    Vocab(23, V::kShowHint),
    Vocab(24, V::kHint),
    Vocab(25, V::kTabOrder),
    Vocab(26, V::kHandle),
    Stmt(27, "ignoredhandler", Nothing, Ops({kHandler})),
    On(28, kOnDrawItem),
    On(29, kOnMeasureItem),
    Query(30, "stylequery", GetStyle),
    CanvasMember(CanvasOp::kTextOut, 31),
    CanvasMember(CanvasOp::kLine, 32),
    CanvasMember(CanvasOp::kPaint, 33),
    CanvasMember(CanvasOp::kCircle, 34),
    CanvasMember(CanvasOp::kRectangle, 35),
    CanvasMember(CanvasOp::kPset, 36),
    CanvasMember(CanvasOp::kPixel, 37),
    CanvasMember(CanvasOp::kFillRect, 38),
    CanvasMember(CanvasOp::kDraw, 39),
    Vocab(40, V::kRepaintByte),
    CanvasMember(CanvasOp::kCopyMode, 41),
    CanvasMember(CanvasOp::kCopyRect, 42),
    Prop(43, "itemheight", kNum, SetItemHeight, GetItemHeight),
    Stmt(44, "insertitem", InsertItem, Ops({kNum, kText})),
    LayerText(45, "text", BASIL_PROP_TEXT),
    CanvasMember(CanvasOp::kStretchDraw, 46),
    CanvasMember(CanvasOp::kTextRect, 47),
    CanvasMember(CanvasOp::kTextHeight, 48),
    CanvasMember(CanvasOp::kTextWidth, 49),
    Vocab(50, V::kTag),
    CanvasMember(CanvasOp::kRoundRect, 51),
};
// The font members shared by objects follow these rows.
const MemberTable kComboBoxMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kComboBoxBinding{kComboBox, CreateComboBox, &kComboBoxMembers};

}  // namespace basil
