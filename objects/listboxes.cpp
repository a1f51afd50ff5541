// List boxes (class 39). Tab characters in items line up at tab stops
// (the class library creates the list with the tab-stop style); owner-drawn
// lists draw through their draw-item handler.
#include "objects/canvas.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/list_controls.h"

namespace basil {
namespace {

using enum Opd;

// The values of the style member; only kLbOwnerDrawVariable makes VariableHeights true, so only it
// asks the measure-item handler for each item's height when items are inserted or the style
// changes.
enum ListStyle : uint8_t { kLbStandard, kLbOwnerDrawFixed, kLbOwnerDrawVariable };

// Keeps the base GuardsOwnerDraw, which answers false, so a list box's measure-item and draw-item
// handlers are not guarded against nesting.
struct ListBox : ItemsControl {
  explicit ListBox(int32_t index) : ItemsControl(kListBox, index) {}
  bool VariableHeights() const override { return style == kLbOwnerDrawVariable; }
  int32_t FrameInset() const override { return 2; }
};

// Border style 1 and item height 13 are set on the layer right after creation, the 13 matching
// ItemsControl's default itemHeight so the engine and the layer start with the same height.
Object* CreateListBox(Runtime& rt, int32_t index) {
  Object* l = MakeControl<ListBox>(rt, index, BASIL_KIND_LIST_BOX, {121, 97, kClWindow});
  Layer(rt).controls.set_number(l->handle, BASIL_PROP_BORDER_STYLE, 1);
  Layer(rt).controls.set_number(l->handle, BASIL_PROP_ITEM_HEIGHT, 13);
  return l;
}

// Each row pairs a member number and name with its handlers and operands; the numbers need not be
// in order (58 follows 59) and 9 is absent. Item takes a truncated index when set and a rounded
// one when read. Tabwidth can only be set, through a statement. The canvas members draw through
// the control's LentCanvas, so outside a draw-item handler they change canvas state without
// drawing.
constexpr Member kRows[] = {
    Vocab(0, V::kLeft),
    Vocab(1, V::kHeight),
    Vocab(2, V::kParent),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Prop(5, "itemindex", kNum, SetItemIndex, GetItemIndex),
    Vocab(6, V::kFont),
    On(7, kOnClick),
    On(8, kOnDblClick),
    Stmt(10, "additems", AddItems, Ops({kItems})),
    Both(11, "itemcount", Nothing, Ops({kDiscard}), ItemCount),
    Both(12, "item", SetItem, Ops({kNum, kText}), GetItem, Ops({kRound})),
    Stmt(13, "delitems", DelItems, Ops({kItems})),
    Stmt(14, "clear", ClearItems),
    LayerNumber(15, "columns", kNum, BASIL_PROP_COLUMNS),
    Prop(16, "sorted", kBool, SetSorted, GetSorted),
    Vocab(17, V::kEnabled),
    Vocab(18, V::kVisible),
    Stmt(19, "insertitem", InsertItem, Ops({kNum, kText})),
    LayerNumber(20, "multiselect", kBool, BASIL_PROP_MULTI_SELECT),
    Vocab(21, V::kTabOrder),
    LayerNumber(22, "extendedselect", kBool, BASIL_PROP_EXTENDED_SELECT),
    Stmt(23, "tabwidth", SetLayerNumber, Ops({kNum}), BASIL_PROP_TAB_WIDTH),
    Both(24, "selected", SetSelected, Ops({kNum, kBool}), GetSelected, Ops({kRound})),
    Prop(25, "itemheight", kNum, SetItemHeight, GetItemHeight),
    Vocab(26, V::kBorderStyle),
    LayerNumber(27, "topindex", kNum, BASIL_PROP_TOP_INDEX),
    Vocab(28, V::kColor),
    Vocab(29, V::kShowHint),
    Vocab(30, V::kHint),
    Vocab(31, V::kAlign),
    Vocab(32, V::kPopupMenu),
    Vocab(33, V::kHandle),
    Vocab(34, V::kReserved),
    On(35, kOnDrawItem),
    On(36, kOnMeasureItem),
    Prop(37, "style", kEnum, SetStyle, GetStyle),
    CanvasMember(CanvasOp::kTextOut, 38),
    CanvasMember(CanvasOp::kLine, 39),
    CanvasMember(CanvasOp::kPaint, 40),
    CanvasMember(CanvasOp::kCircle, 41),
    CanvasMember(CanvasOp::kRectangle, 42),
    CanvasMember(CanvasOp::kPset, 43),
    CanvasMember(CanvasOp::kPixel, 44),
    CanvasMember(CanvasOp::kFillRect, 45),
    CanvasMember(CanvasOp::kDraw, 46),
    Vocab(47, V::kRepaint),
    CanvasMember(CanvasOp::kCopyMode, 48),
    CanvasMember(CanvasOp::kCopyRect, 49),
    Vocab(50, V::kCursor),
    CanvasMember(CanvasOp::kStretchDraw, 51),
    CanvasMember(CanvasOp::kTextRect, 52),
    CanvasMember(CanvasOp::kTextHeight, 53),
    CanvasMember(CanvasOp::kTextWidth, 54),
    Stmt(55, "loaditems", LoadItems, Ops({kText})),
    Stmt(56, "saveitems", SaveItems, Ops({kText})),
    Prop(57, "text", kText, SetItemsText, GetItemsText),
    CanvasMember(CanvasOp::kRoundRect, 59),
    Vocab(58, V::kTag),
    Query(60, "selcount", SelCount),
};
// Adds the font members shared by objects to this class's rows.
const MemberTable kListBoxMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

// Binds class kListBox to CreateListBox and its member table; extern gives this namespace-scope
// const external linkage, so other files can name it.
extern const ClassBinding kListBoxBinding{kListBox, CreateListBox, &kListBoxMembers};

}  // namespace basil
