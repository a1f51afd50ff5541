// The member vocabulary of controls: one shared behaviour per member name
// (Caption, Left, Parent, Enabled, Tag, the event members ...). Classes
// number the same names differently, so a class table lists each name
// under its own code:
//
//   constexpr Member kRows[] = {
//       Vocab(0, V::kCaption),
//       Vocab(1, V::kLeft),
//       On(17, kOnClick),
//       ...
//   };
//
// Statements and queries are those of the vocabulary: numbers truncated,
// Booleans their low 8 bits, queries of Booleans 0 or 1.
#pragma once
#include <iterator>

#include "events/event_kinds.h"
#include "objects/member_table.h"
#include "objects/object.h"

namespace basil {

enum class V : uint8_t {
  kCaption,       // text shown by the control
  kLeft, kTop, kWidth, kHeight,
  kClientWidth, kClientHeight,
  kParent,        // statement: the container (form, panel, group box, scroll box, tab control)
  kFont,          // statement: a font object's attributes
  kPopupMenu,     // statement: the popup menu of the right button
  kEnabled, kVisible, kShowHint,
  kColor, kCursor,
  kAlign,         // the alignment in the parent; changing it aligns the parent's children again
  kHint,
  kTabOrder,      // the position in the parent's tab order, -1 without a parent
  kHandle,        // query: the window handle (the canvas handle for controls without a window)
  kTag,           // the program's own value
  kReserved,      // statement: a handler position that no event reads
  kRepaint,       // statement without operand: paint at once
  kRepaintByte,   // statement with one ignored byte: paint at once
  kDragMove,      // statement without operand: the user drags the control
  kDragMoveByte,  // the same after one ignored byte
  kBorderStyle,   // 0 none, 1 single
};

// The shared functions behind the rows (for classes that wrap them).
void SetCaption(MemberCall& c);
void GetCaption(MemberCall& c);
void SetEdge(MemberCall& c);
void GetEdge(MemberCall& c);
void SetParentMember(MemberCall& c);
void SetFontMember(MemberCall& c);
void SetPopupMenu(MemberCall& c);
void SetLayerNumber(MemberCall& c);
void GetLayerNumber(MemberCall& c);
void SetLayerText(MemberCall& c);
void GetLayerText(MemberCall& c);
void SetVisibleMember(MemberCall& c);
void GetVisibleMember(MemberCall& c);
void SetColorMember(MemberCall& c);
void GetColorMember(MemberCall& c);
void SetCursorMember(MemberCall& c);
void GetCursorMember(MemberCall& c);
void SetAlignMember(MemberCall& c);
void GetAlignMember(MemberCall& c);
void SetTabOrder(MemberCall& c);
void GetTabOrder(MemberCall& c);
void GetHandleMember(MemberCall& c);
void SetUserTag(MemberCall& c);
void GetUserTag(MemberCall& c);
void SetHandlerMember(MemberCall& c);
void SetReserved(MemberCall& c);
void RepaintMember(MemberCall& c);
void DragMoveMember(MemberCall& c);
void Nothing(MemberCall& c);

// Edges, in the order SetEdge and GetEdge take them (the row's arg).
enum Edge : int32_t { kEdgeLeft, kEdgeTop, kEdgeWidth, kEdgeHeight, kEdgeClientWidth, kEdgeClientHeight };

// The assembler's name of an event member ("onclick", "ondrawitem" ...).
constexpr const char* EventMemberName(EventSlot slot) {
  constexpr const char* kNames[] = {
      "onclick", "ondblclick", "onmousedown", "onmouseup", "onmousemove", "onkeydown", "onkeyup",
      "onkeypress", "onresize", "onshow", "onpaint", "onclose", "ontimer", "onpopup", "onchange",
      "onwndproc", "onapply", "onstartdrag", "onenddrag", "ondrawitem", "onmeasureitem", "onmoved",
      "ondrawsection", "onsectionclick", "onsectionresize", "onsectiontrack", "onchanging",
      "oncollapsed", "oncollapsing", "onexpanded", "onexpanding", "ondeletion", "onedited",
      "onediting", "ongetimageindex", "ongetselectedindex", "reserved",
      "oncolumnclick",
      "ondrawcell",
      "onselectcell",
      "onsetedittext",
      "onellipsisclick",
      "onpicklistdropdown",
      "onscroll",
      "oninitialize",
      "oninitializesurface",
  };
  static_assert(std::size(kNames) == kEventSlotCount);
  return kNames[slot];
}

// The row of vocabulary member `name` under member `code`.
constexpr Member Vocab(uint8_t code, V name) {
  using enum Opd;
  switch (name) {
    case V::kCaption: return Prop(code, "caption", kText, SetCaption, GetCaption);
    case V::kLeft: return Prop(code, "left", kNum, SetEdge, GetEdge, kEdgeLeft);
    case V::kTop: return Prop(code, "top", kNum, SetEdge, GetEdge, kEdgeTop);
    case V::kWidth: return Prop(code, "width", kNum, SetEdge, GetEdge, kEdgeWidth);
    case V::kHeight: return Prop(code, "height", kNum, SetEdge, GetEdge, kEdgeHeight);
    case V::kClientWidth: return Prop(code, "clientwidth", kNum, SetEdge, GetEdge, kEdgeClientWidth);
    case V::kClientHeight: return Prop(code, "clientheight", kNum, SetEdge, GetEdge, kEdgeClientHeight);
    case V::kParent: return Stmt(code, "parent", SetParentMember, Ops({kObject}));
    case V::kFont: return Stmt(code, "font", SetFontMember, Ops({kObject}));
    case V::kPopupMenu: return Stmt(code, "popupmenu", SetPopupMenu, Ops({kObject}));
    case V::kEnabled: return Prop(code, "enabled", kBool, SetLayerNumber, GetLayerNumber, BASIL_PROP_ENABLED);
    case V::kVisible: return Prop(code, "visible", kBool, SetVisibleMember, GetVisibleMember);
    case V::kShowHint: return Prop(code, "showhint", kBool, SetLayerNumber, GetLayerNumber, BASIL_PROP_SHOW_HINT);
    case V::kColor: return Prop(code, "color", kNum, SetColorMember, GetColorMember);
    case V::kCursor: return Prop(code, "cursor", kNum, SetCursorMember, GetCursorMember);
    case V::kAlign: return Prop(code, "align", kEnum, SetAlignMember, GetAlignMember);
    case V::kHint: return Prop(code, "hint", kText, SetLayerText, GetLayerText, BASIL_PROP_HINT);
    case V::kTabOrder: return Prop(code, "taborder", kNum, SetTabOrder, GetTabOrder);
    case V::kHandle: return Query(code, "handle", GetHandleMember);
    case V::kTag: return Prop(code, "tag", kNum, SetUserTag, GetUserTag);
    case V::kReserved: return Stmt(code, "reserved", SetReserved, Ops({kHandler}));
    case V::kRepaint: return Stmt(code, "repaint", RepaintMember);
    case V::kRepaintByte: return Stmt(code, "repaint", RepaintMember, Ops({kByte}));
    case V::kDragMove: return Stmt(code, "dragmove", DragMoveMember);
    case V::kDragMoveByte: return Stmt(code, "dragmove", DragMoveMember, Ops({kByte}));
    case V::kBorderStyle:
      return Prop(code, "borderstyle", kEnum, SetLayerNumber, GetLayerNumber, BASIL_PROP_BORDER_STYLE);
  }
  return Member{};
}

// The row of an event member: stores the handler in `slot` and binds the
// layer's event.
constexpr Member On(uint8_t code, EventSlot slot) {
  return Stmt(code, EventMemberName(slot), SetHandlerMember, Ops({Opd::kHandler}), slot);
}

// A plain property the window layer keeps (a number of kind `kind`, or a
// text), under its own name.
constexpr Member LayerNumber(uint8_t code, const char* name, Opd kind, int32_t prop) {
  return Prop(code, name, kind, SetLayerNumber, GetLayerNumber, prop);
}
constexpr Member LayerText(uint8_t code, const char* name, int32_t prop) {
  return Prop(code, name, Opd::kText, SetLayerText, GetLayerText, prop);
}

// The control a member acts on (every class of these tables is one).
inline Control& Ctl(MemberCall& c) { return static_cast<Control&>(c.self); }

}  // namespace basil
