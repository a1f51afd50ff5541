// The members of forms (class 30).
#include <vector>

#include "engine/convert.h"
#include "engine/error.h"
#include "engine/reader.h"
#include "events/dispatch.h"
#include "objects/align.h"
#include "objects/canvas.h"
#include "objects/classes.h"
#include "objects/font_members.h"
#include "objects/forms.h"
#include "objects/layer.h"
#include "objects/picture.h"
#include "objects/registry.h"
#include "objects/shape.h"
#include "objects/window_hook.h"
#include "objects/window_messages.h"
#include "platform/colours.h"

namespace basil {
namespace {

using enum Opd;

// An unchecked cast; this table is the one the form class binding uses.
Form& F(MemberCall& c) { return static_cast<Form&>(c.self); }
const BasilGui& G(MemberCall& c) { return Layer(c.rt); }

// --- Properties kept by the window layer.

void SetLayerText(MemberCall& c) { G(c).controls.set_text(c.self.handle, c.row.arg, Bytes(c.Text(0))); }
// row.arg is the layer's property id, so caption, hint, enabled, showhint and autoscroll share
// these four; the form keeps no copy and reads them back from the layer.
void GetLayerText(MemberCall& c) { c.Push(ToStr(G(c).controls.get_text(c.self.handle, c.row.arg))); }
void SetLayerNumber(MemberCall& c) { G(c).controls.set_number(c.self.handle, c.row.arg, c.Num(0)); }
void GetLayerNumber(MemberCall& c) { c.Push(G(c).controls.get_number(c.self.handle, c.row.arg)); }

// --- Geometry.

enum Edge { kLeft, kTop, kWidth, kHeight, kClientWidth, kClientHeight };

// Client sizes are set by keeping the frame: width becomes v plus the current width minus
// ClientWidth(). A sizeable form (border 4) 320 wide has client width 312, so clientwidth 400 sets
// width 408; height also counts caption and menu, so 240 tall with a 19 caption and no menu gives
// client 213, and clientheight 300 sets height 327.
void SetEdge(MemberCall& c) {
  Form& f = F(c);
  const int32_t v = c.Int(0);
  // Taken before the change, so moving with left or top leaves the sizes equal and neither
  // realigns nor fires a resize.
  const int32_t oldW = f.ClientWidth(), oldH = f.ClientHeight();
  switch (c.row.arg) {
    case kLeft: f.left = v; break;
    case kTop: f.top = v; break;
    case kWidth: f.width = v; break;
    case kHeight: f.height = v; break;
    case kClientWidth: f.width = v + (f.width - f.ClientWidth()); break;
    case kClientHeight: f.height = v + (f.height - f.ClientHeight()); break;
  }
  f.SyncGeometry();
  // A form that changed size aligns its children again; a visible one runs
  // its resize event, as the window system's size message would run it.
  const bool sized = oldW != f.ClientWidth() || oldH != f.ClientHeight();
  // A hidden form only realigns; the visible branch realigns through OnLayerEvent's FormResized,
  // which also runs the resize handler unless the closing flag is set.
  if (sized && !f.visible) AlignChildren(f);
  if (f.visible && sized) {
    BasilEvent e{};
    const int32_t b = f.Border(), cap = f.CaptionHeight();
    // The event carries the client rectangle SyncGeometry sends the layer; OnLayerEvent adds
    // border and caption back, so left, top, width and height come out unchanged and only the
    // stale picture and FormResized follow.
    e.x = f.left + b, e.y = f.top + b + cap, e.w = f.width - 2 * b, e.h = f.height - 2 * b - cap;
    f.OnLayerEvent(c.rt, BASIL_EV_RESIZE, e);
  }
}

void GetEdge(MemberCall& c) {
  const Form& f = F(c);
  const int32_t values[] = {f.left, f.top, f.width, f.height, f.ClientWidth(), f.ClientHeight()};
  c.Push(values[c.row.arg]);
}

// --- Appearance and state.

void SetColor(MemberCall& c) {
  F(c).color = c.Int(0);
  // The form keeps the colour as given, system colours included, for PaintColour; the layer gets
  // it resolved, and the invalidate makes the change show.
  G(c).controls.set_number(c.self.handle, BASIL_PROP_COLOR, ResolveColour(c.Int(0)));
  G(c).controls.invoke(c.self.handle, BASIL_ACT_INVALIDATE, nullptr, 0, {});
}
void GetColor(MemberCall& c) { c.Push(F(c).color); }

// Border() and CaptionHeight() follow the style, so after a frame change the layer is told the
// border style and whether a title bar shows, and the geometry is sent again for the new client
// rectangle.
void ApplyFrame(MemberCall& c) {
  Form& f = F(c);
  G(c).controls.set_number(f.handle, BASIL_PROP_BORDER_STYLE, f.borderStyle);
  G(c).controls.set_number(f.handle, BASIL_PROP_TITLE_BAR, f.CaptionHeight() > 0);
  f.SyncGeometry();
}

void SetBorderStyle(MemberCall& c) {
  Form& f = F(c);
  f.borderStyle = static_cast<uint8_t>(c.Int(0));
  // The whole style is rebuilt from the border style, so for any border style but none a title bar
  // hidden by hidetitlebar comes back.
  f.style = Form::StyleFor(f.borderStyle);
  ApplyFrame(c);
}
void GetBorderStyle(MemberCall& c) { c.Push(F(c).borderStyle); }

void SetFormStyle(MemberCall& c) {
  F(c).formStyle = static_cast<uint8_t>(c.Int(0));
  // formStyle 1 marks an MDI child and 2 an MDI parent for MdiChildCount, the MDI actions and
  // CloseForm.
  G(c).controls.set_number(c.self.handle, BASIL_PROP_FORM_STYLE, c.Int(0));
}
void GetFormStyle(MemberCall& c) { c.Push(F(c).formStyle); }

void SetState(MemberCall& c) { SetWindowState(c.rt, F(c), static_cast<uint8_t>(c.Int(0))); }
void GetState(MemberCall& c) { c.Push(F(c).windowState); }

void SetTileMode(MemberCall& c) { F(c).tileMode = static_cast<uint8_t>(c.Int(0)); }
void GetTileMode(MemberCall& c) { c.Push(F(c).tileMode); }

void Ignore(MemberCall&) {}

// The MDI children on the desktop, when this form is an MDI parent.
void MdiChildCount(MemberCall& c) {
  int32_t n = 0;
  // Counts every form whose formStyle is 1, whichever parent it has; a form that is not an MDI
  // parent reads 0.
  if (F(c).formStyle == 2)
    for (int32_t i = 0; i < ObjectCount(c.rt, kForm); ++i)
      if (FormAt(c.rt, i).formStyle == 1) ++n;
  c.Push(n);
}

// A non-zero result makes ShowModalForm's loop run the close handler and leave unless that answers
// kCaNone.
void SetModalResult(MemberCall& c) { F(c).modalResult = c.Int(0); }

void SetVisible(MemberCall& c) {
  if (c.Bool(0)) ShowForm(c.rt, F(c));
  else HideForm(c.rt, F(c));
}
void GetVisible(MemberCall& c) { c.Push(F(c).visible ? 1 : 0); }

void SetCursor(MemberCall& c) {
  // Stored as 16 bits, and the layer gets the stored value: 65536 becomes 0, 65535 becomes -1.
  F(c).cursor = static_cast<int16_t>(c.Int(0));
  G(c).controls.set_number(c.self.handle, BASIL_PROP_CURSOR, F(c).cursor);
}
void GetCursor(MemberCall& c) { c.Push(F(c).cursor); }

void GetHandle(MemberCall& c) { c.Push(WindowHandleOf(c.rt, c.self)); }

void SetKeyPreview(MemberCall& c) { F(c).keyPreview = c.Bool(0); }
void GetKeyPreview(MemberCall& c) { c.Push(F(c).keyPreview ? 1 : 0); }

// --- Actions.

void Show(MemberCall& c) { ShowForm(c.rt, F(c)); }

// The modal loop runs handlers that move the read position; the statement
// goes on right after its operand.
void ShowModal(MemberCall& c) {
  const int32_t after = c.rt.pos;
  ShowModalForm(c.rt, F(c));
  Seek(c.rt, after);
}
void ShowModalQuery(MemberCall& c) {
  const int32_t after = c.rt.pos;
  // Gives the modal result; a quit request while the form is modal gives kMrCancel.
  const int32_t result = ShowModalForm(c.rt, F(c));
  Seek(c.rt, after);
  c.Push(result);
}

void SetIconBytes(MemberCall& c, std::string bytes) {
  // Kept on the form so an icon query can hand the same bytes back to the picture register.
  F(c).icon = std::move(bytes);
  G(c).controls.invoke(c.self.handle, BASIL_ACT_SET_ICON, nullptr, 0, Bytes(F(c).icon));
}

// A text names an icon file; a number takes the picture register's icon.
void SetIcon(MemberCall& c) {
  SetIconBytes(c, c.args[0].isText ? ReadPictureFile(c.Text(0)) : RunState(c.rt).picture.icon);
}
void GetIcon(MemberCall& c) {
  // Reading the icon also loads the form's icon into the picture register, so a later icon
  // statement with a number, on this or another form, copies it.
  RunState(c.rt).picture.icon = F(c).icon;
  c.Push(IconHandle(F(c).icon));
}
void IconResource(MemberCall& c) { SetIconBytes(c, ResourcePicture(c.rt, c.Int(0))); }

// centered makes ShowForm and ShowModalForm centre the form again each time they show it. The
// outer size is centred on the screen: 1024 by 768 and 320 by 240 give left 352, top 264.
void Center(MemberCall& c) {
  Form& f = F(c);
  f.centered = true;
  int32_t w = 0, h = 0;
  G(c).desktop.screen_size(&w, &h);
  f.left = (w - f.width) / 2, f.top = (h - f.height) / 2;
  f.SyncGeometry();
}

// A modal form only gets kMrCancel, which ends its loop; otherwise the close handler chooses
// between nothing, minimising and hiding.
void Close(MemberCall& c) { CloseForm(c.rt, F(c)); }

// The MDI actions act only on an MDI parent.
void Mdi(MemberCall& c) {
  // row.arg is the layer action, so a row whose arg is 0 sends nothing.
  if (F(c).formStyle == 2 && c.row.arg) G(c).controls.invoke(c.self.handle, c.row.arg, nullptr, 0, {});
}

// The operand's index names a form whatever its class byte says.
void OwnerForm(MemberCall& c) {
  const int32_t owner = static_cast<int32_t>(FormAt(c.rt, c.args[0].ref.index).handle);
  G(c).controls.invoke(c.self.handle, BASIL_ACT_SET_OWNER, &owner, 1, {});
}

void PopupMenu(MemberCall& c) {
  Object& menu = c.Obj(0);
  // Only a popup menu object is accepted; its layer handle goes as one int32 argument.
  if (menu.cls != kPopupMenu) Fail("Invalid class typecast");
  const int32_t h = static_cast<int32_t>(menu.handle);
  G(c).controls.invoke(c.self.handle, BASIL_ACT_ATTACH_POPUP, &h, 1, {});
}

// The title bar goes and comes with the caption bits of the window style;
// the frame shrinks or grows by the caption height.
constexpr int32_t kCaptionMetric = 19;

void HideTitleBar(MemberCall& c) {
  Form& f = F(c);
  // Nothing happens for a borderless form or one whose caption bits are not all set, so a second
  // call does not shrink the form twice.
  if (f.borderStyle == kBsNone || (f.style & kWsCaption) != kWsCaption) return;
  if (f.borderStyle == kBsSingle || f.borderStyle == kBsSizeable) f.style = (f.style & 0xFF3FFFFF) + kWsBorder;
  else if (f.borderStyle == kBsDialog) f.style = (f.style & 0xFF3FFF7F) + 0x00400080;
  // The outer height shrinks by the caption so the client area keeps its size; ApplyFrame then
  // sends the frame and geometry.
  f.height -= kCaptionMetric;
  ApplyFrame(c);
}

void ShowTitleBar(MemberCall& c) {
  Form& f = F(c);
  if (f.borderStyle == kBsNone || (f.style & kWsCaption) == kWsCaption) return;
  if (f.borderStyle == kBsSingle || f.borderStyle == kBsSizeable) f.style |= kWsCaption;
  else if (f.borderStyle == kBsDialog) f.style |= kWsCaption | kDsModalFrame;
  f.height += kCaptionMetric;
  ApplyFrame(c);
}

void BorderIcons(MemberCall& c) {
  Form& f = F(c);
  for (const Operand& item : c.items) {
    // Ordinals 0 to 3 give bits 1, 2, 4 and 8; ordinal 4 gives 16 and is skipped. Bit 2 is the one
    // CloseForm reads to let an MDI child minimise.
    const int32_t bit = 1 << (TruncInt32(item.num) & 0xFF);
    if (bit > 8) continue;
    // row.arg is 1 for addbordericons and 0 for delbordericons; the layer is sent the new set
    // after each item.
    f.borderIcons = static_cast<uint8_t>(c.row.arg ? f.borderIcons | bit : f.borderIcons & ~bit);
    G(c).controls.set_number(f.handle, BASIL_PROP_BORDER_ICONS, f.borderIcons);
  }
}

void Repaint(MemberCall& c) {
  RepaintForm(c.rt, F(c));
  // Clears the closing flag so the next resize runs its handler, which FormResized skips while the
  // flag is set; RepaintForm has already rethrown any error a paint handler parked.
  c.rt.closing = false;
}

// The window-message handler: the form's window procedure becomes the
// window hook (objects/window_hook.h), once; hooking again only changes
// the handler.
void OnWndProc(MemberCall& c) {
  F(c).handlers[kOnWindowMessage] = c.Int(0);
  HookForm(F(c));
  // The run state holds one hooked form: hooking another replaces this index.
  RunState(c.rt).hookedForm = c.self.index;
}

// The hint handler lives in the run state, not on this form, so the last form to set it is the one
// that counts.
void OnHint(MemberCall& c) { RunState(c.rt).hintHandler = c.Int(0); }

void SetFont(MemberCall& c) {
  Object& font = c.Obj(0);
  // Only a font object is accepted here, though the font dialog's object operand takes any object
  // with a font; the whole value is copied, and FontChanged then also sets the canvas font.
  if (font.cls != kFontClass || !font.Font()) Fail("Invalid class typecast");
  F(c).font = *font.Font();
  F(c).FontChanged();
}

// The window's shape: every run of pixels that differ from the
// transparent colour, row by row.
void ShapeFromBitmap(MemberCall& c) {
  // A first operand whose number is 18 loads the resource named by the operand's index; any other
  // is taken as the text of a picture file name.
  const std::string bytes =
      c.Num(0) == 18 ? ResourcePicture(c.rt, c.args[0].ref.index) : ReadPictureFile(c.Text(0));
  int32_t w = 0, h = 0;
  const uint32_t* pixels = nullptr;
  // A non-zero answer from decode means the bytes are no picture.
  if (G(c).raster.decode(Bytes(bytes), &w, &h, &pixels) != 0) Fail("Bitmap image is not valid");
  // The second operand is the transparent colour; the rectangles go to the layer as a flat run of
  // int32 values.
  const std::vector<int32_t> rects = ShapeRects(pixels, w, h, c.Int(1));
  G(c).controls.invoke(c.self.handle, BASIL_ACT_SET_MASK, nullptr, 0,
                       {reinterpret_cast<const char*>(rects.data()), rects.size() * sizeof(int32_t)});
}

void SetHandler(MemberCall& c) {
  // row.arg is the handler slot. Binding mouse move again keeps the layer sending it; CreateForm
  // binds it too.
  c.self.handlers[c.row.arg] = c.Int(0);
  if (c.row.arg == kOnMouseMove) G(c).controls.bind(c.self.handle, BASIL_EV_MOUSE_MOVE, 1);
}

// Each row's code is its first number; kFormMembers adds the font rows 200-213 after these.
constexpr Member kRows[] = {
    Prop(0, "caption", kText, SetLayerText, GetLayerText, BASIL_PROP_CAPTION),
    Prop(1, "left", kNum, SetEdge, GetEdge, kLeft),
    Prop(2, "height", kNum, SetEdge, GetEdge, kHeight),
    Stmt(3, "show", Show),
    Both(4, "showmodal", ShowModal, Ops({kByte}), ShowModalQuery),
    Prop(5, "top", kNum, SetEdge, GetEdge, kTop),
    Prop(6, "width", kNum, SetEdge, GetEdge, kWidth),
    Both(7, "icon", SetIcon, Ops({kValue}), GetIcon),
    Stmt(8, "center", Center),
    Stmt(9, "onresize", SetHandler, Ops({kHandler}), kOnResize),
    Prop(10, "clientheight", kNum, SetEdge, GetEdge, kClientHeight),
    Prop(11, "clientwidth", kNum, SetEdge, GetEdge, kClientWidth),
    Stmt(12, "close", Close),
    Prop(13, "color", kNum, SetColor, GetColor),
    CanvasMember(CanvasOp::kTextOut, 14),
    CanvasMember(CanvasOp::kLine, 15),
    Stmt(16, "onclick", SetHandler, Ops({kHandler}), kOnClick),
    Prop(17, "borderstyle", kEnum, SetBorderStyle, GetBorderStyle),
    Prop(18, "formstyle", kEnum, SetFormStyle, GetFormStyle),
    Prop(19, "windowstate", kEnum, SetState, GetState),
    Prop(20, "tilemode", kEnum, SetTileMode, GetTileMode),
    Both(21, "mdichildcount", Ignore, Ops({kDiscard}), MdiChildCount),
    Stmt(22, "arrangeicons", Mdi, Ops({kByte})),
    Stmt(23, "cascade", Mdi, Ops({kByte}), BASIL_ACT_MDI_CASCADE),
    Stmt(24, "next", Mdi, Ops({kByte}), BASIL_ACT_MDI_NEXT),
    Stmt(25, "previous", Mdi, Ops({kByte}), BASIL_ACT_MDI_PREVIOUS),
    Stmt(26, "tile", Mdi, Ops({kByte}), BASIL_ACT_MDI_TILE),
    Stmt(27, "onclose", SetHandler, Ops({kHandler}), kOnClose),
    Stmt(28, "ownerform", OwnerForm, Ops({kObject})),
    Stmt(29, "onkeypress", SetHandler, Ops({kHandler}), kOnKeyPress),
    Stmt(30, "onshow", SetHandler, Ops({kHandler}), kOnShow),
    Stmt(31, "iconresource", IconResource, Ops({kResource})),
    Stmt(32, "onkeydown", SetHandler, Ops({kHandler}), kOnKeyDown),
    Stmt(33, "modalresult", SetModalResult, Ops({kNum})),
    Stmt(34, "onmousedown", SetHandler, Ops({kHandler}), kOnMouseDown),
    Stmt(35, "onmousemove", SetHandler, Ops({kHandler}), kOnMouseMove),
    Stmt(36, "onmouseup", SetHandler, Ops({kHandler}), kOnMouseUp),
    Prop(37, "enabled", kBool, SetLayerNumber, GetLayerNumber, BASIL_PROP_ENABLED),
    Prop(38, "visible", kBool, SetVisible, GetVisible),
    Prop(39, "showhint", kBool, SetLayerNumber, GetLayerNumber, BASIL_PROP_SHOW_HINT),
    Prop(40, "hint", kText, SetLayerText, GetLayerText, BASIL_PROP_HINT),
    Stmt(41, "popupmenu", PopupMenu, Ops({kObject})),
    Prop(42, "cursor", kNum, SetCursor, GetCursor),
    Prop(43, "autoscroll", kBool, SetLayerNumber, GetLayerNumber, BASIL_PROP_AUTO_SCROLL),
    Stmt(44, "hidetitlebar", HideTitleBar),
    Stmt(45, "showtitlebar", ShowTitleBar),
    Stmt(46, "addbordericons", BorderIcons, Ops({kItems}), 1),
    Stmt(47, "delbordericons", BorderIcons, Ops({kItems}), 0),
    Stmt(48, "onpaint", SetHandler, Ops({kHandler}), kOnPaint),
    Stmt(49, "repaint", Repaint),
    Query(50, "handle", GetHandle),
    Stmt(51, "onwndproc", OnWndProc, Ops({kHandler})),
    CanvasMember(CanvasOp::kPaint, 52),
    CanvasMember(CanvasOp::kCircle, 53),
    CanvasMember(CanvasOp::kRectangle, 54),
    CanvasMember(CanvasOp::kPset, 55),
    CanvasMember(CanvasOp::kPixel, 56),
    CanvasMember(CanvasOp::kFillRect, 57),
    CanvasMember(CanvasOp::kDraw, 58),
    CanvasMember(CanvasOp::kCopyMode, 59),
    CanvasMember(CanvasOp::kCopyRect, 60),
    Stmt(61, "onkeyup", SetHandler, Ops({kHandler}), kOnKeyUp),
    CanvasMember(CanvasOp::kStretchDraw, 62),
    CanvasMember(CanvasOp::kTextRect, 63),
    CanvasMember(CanvasOp::kTextHeight, 64),
    CanvasMember(CanvasOp::kTextWidth, 65),
    Prop(66, "keypreview", kBool, SetKeyPreview, GetKeyPreview),
    Stmt(67, "onhint", OnHint, Ops({kHandler})),
    Stmt(68, "font", SetFont, Ops({kObject})),
    CanvasMember(CanvasOp::kRoundRect, 69),
    Stmt(70, "shapefrombitmap", ShapeFromBitmap, Ops({kShapeSource, kNum})),
};

}  // namespace

extern const MemberTable kFormMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace basil
