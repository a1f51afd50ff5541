// Paint boxes (class 50): a place to draw. The box shows its own picture:
// each paint (the layer's, or Repaint) fills it with the box's colour and
// runs the paint handler, whose drawing lands on it; drawing outside the
// handler shows too and lasts until the next paint. The canvas font is the
// box's Font.
#include "events/dispatch.h"
#include "objects/canvas.h"
#include "objects/control_members.h"
#include "objects/font_members.h"
#include "objects/picture_controls.h"
#include "objects/window_messages.h"

namespace basil {
namespace {

using enum Opd;

struct PaintBox;

class PaintBoxCanvas final : public ControlCanvas {
 public:
  using ControlCanvas::ControlCanvas;
  Picture* Pixels(Runtime& rt) override {
    owner_.FitView(rt);
    return &owner_.view;
  }
  void Changed(Runtime& rt, Rect area) override { owner_.ShowArea(rt, area); }
};

struct PaintBox : PictureControl {
  explicit PaintBox(int32_t index) : PictureControl(kPaintBox, index) {
    parentColor = true;
    canvas.brushStyle = kBrushClear;
  }
  PaintBoxCanvas canvas{*this};
  int32_t canvasHandle = 0;  // a device context the program attached

  // The canvas draws in the box's font, as the class library sets it
  // before each paint; the colour the last text gave stays.
  Canvas* GetCanvas() override {
    const int32_t colour = canvas.font.color;
    canvas.font = font;
    canvas.font.color = colour;
    return &canvas;
  }
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override {
    if (kind != BASIL_EV_PAINT) {
      DispatchStandard(rt, *this, kind, e);
      return;
    }
    FitView(rt);
    view.Fill(PixelOf(BackColour()));
    canvas.font = font;
    painting = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{painting};
    DispatchStandard(rt, *this, kind, e);
  }
};

Object* CreatePaintBox(Runtime& rt, int32_t index) {
  return MakeControl<PaintBox>(rt, index, BASIL_KIND_PAINT_BOX, {105, 105, kClBtnFace});
}

PaintBox& P(MemberCall& c) { return static_cast<PaintBox&>(c.self); }

// There are no device contexts to attach: the number is kept and read back.
void SetCanvasHandle(MemberCall& c) { P(c).canvasHandle = c.Int(0); }
void GetCanvasHandle(MemberCall& c) { c.Push(P(c).canvasHandle ? P(c).canvasHandle : CanvasHandleOf(c.rt, c.self)); }

// Repaint inside the box's own paint handler would paint again without
// end: there it does nothing (the paint under way shows the drawing).
void Repaint(MemberCall& c) {
  if (!P(c).painting) RepaintMember(c);
}

constexpr Member kRows[] = {
    Vocab(0, V::kLeft),
    Vocab(1, V::kHeight),
    Vocab(2, V::kTop),
    Vocab(3, V::kWidth),
    Vocab(4, V::kFont),
    On(5, kOnPaint),
    On(6, kOnClick),
    On(7, kOnDblClick),
    CanvasMember(CanvasOp::kTextOut, 8),
    CanvasMember(CanvasOp::kLine, 9),
    Vocab(10, V::kParent),
    CanvasMember(CanvasOp::kPaint, 11),
    CanvasMember(CanvasOp::kCircle, 12),
    CanvasMember(CanvasOp::kRectangle, 13),
    Vocab(14, V::kEnabled),
    Vocab(15, V::kVisible),
    Vocab(16, V::kColor),
    Vocab(17, V::kHint),
    Vocab(18, V::kShowHint),
    // Statement and query of 19 are different members.
    On(19, kOnMouseDown),
    Query(19, "cursor", GetCursorMember),
    On(20, kOnMouseMove),
    On(21, kOnMouseUp),
    Stmt(22, "cursor", SetCursorMember, Ops({kNum})),
    CanvasMember(CanvasOp::kFillRect, 25),
    Vocab(26, V::kPopupMenu),
    CanvasMember(CanvasOp::kPset, 27),
    CanvasMember(CanvasOp::kPixel, 28),
    Prop(29, "canvashandle", kNum, SetCanvasHandle, GetCanvasHandle),
    CanvasMember(CanvasOp::kDraw, 30),
    Stmt(31, "repaint", Repaint, Ops({kByte})),
    // The copy mode is a statement only here.
    Stmt(32, "copymode", CanvasSetCopyMode, Ops({kNum})),
    CanvasMember(CanvasOp::kCopyRect, 33),
    Vocab(34, V::kAlign),
    Vocab(35, V::kClientHeight),
    Vocab(36, V::kClientWidth),
    CanvasMember(CanvasOp::kStretchDraw, 37),
    CanvasMember(CanvasOp::kTextRect, 38),
    CanvasMember(CanvasOp::kTextHeight, 39),
    CanvasMember(CanvasOp::kTextWidth, 40),
    CanvasMember(CanvasOp::kRotate, 41),
    Vocab(42, V::kTag),
    CanvasMember(CanvasOp::kRoundRect, 43),
};
const MemberTable kPaintBoxMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kPaintBoxBinding{kPaintBox, CreatePaintBox, &kPaintBoxMembers};

}  // namespace basil
