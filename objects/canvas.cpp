// The canvas operations as members: each reads what its row lists and
// hands it to the object's canvas.
#include "objects/canvas.h"

#include "engine/error.h"
#include "objects/canvas_core.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/object.h"
#include "objects/picture.h"
#include "objects/rectangles.h"
#include "objects/registry.h"

namespace basil {
namespace {

Canvas* Of(MemberCall& c) { return c.self.GetCanvas(); }

// The rectangle record a canvas object operand names: its class must be
// the rectangle records', its index one of their table's.
Rect RectOperand(MemberCall& c, int i) {
  const ObjRef& ref = c.args[i].ref;
  if (ref.cls != kRectangle) Fail("Invalid class typecast");
  const int32_t* f = static_cast<Rectangle&>(ObjectAt(c.rt, kRectangle, ref.index)).fields;
  return Rect{f[0], f[1], f[2], f[3]};
}

// The canvas a canvas object operand names: any object that draws.
Canvas& CanvasOperand(MemberCall& c, int i) {
  const ObjRef& ref = c.args[i].ref;
  if (!ClassOf(ref.cls).name) Fail("Invalid class typecast");
  Canvas* canvas = ObjectAt(c.rt, ref.cls, ref.index).GetCanvas();
  if (!canvas) Fail("Invalid class typecast");
  return *canvas;
}

}  // namespace

void CanvasTextOut(MemberCall& c) {
  if (Canvas* k = Of(c)) k->TextOut(c.rt, c.Int(0), c.Int(1), c.Text(2), c.Int(3), c.Int(4));
}

void CanvasTextRect(MemberCall& c) {
  Canvas* k = Of(c);
  if (!k) return;
  const Rect clip = RectOperand(c, 0);
  k->TextRect(c.rt, clip, c.Int(2), c.Int(4), c.Text(6), c.Int(8), c.Int(10));
}

void CanvasLine(MemberCall& c) {
  if (Canvas* k = Of(c)) k->Line(c.rt, c.Int(0), c.Int(1), c.Int(2), c.Int(3), c.Int(4));
}

void CanvasPaint(MemberCall& c) {
  if (Canvas* k = Of(c)) k->Paint(c.rt, c.Int(0), c.Int(1), c.Int(2), c.Int(3));
}

void CanvasCircle(MemberCall& c) {
  if (Canvas* k = Of(c)) k->Circle(c.rt, c.Int(0), c.Int(1), c.Int(2), c.Int(3), c.Int(4), c.Int(5));
}

void CanvasRectangle(MemberCall& c) {
  if (Canvas* k = Of(c)) k->FrameRect(c.rt, c.Int(0), c.Int(1), c.Int(2), c.Int(3), c.Int(4));
}

void CanvasFillRect(MemberCall& c) {
  if (Canvas* k = Of(c)) k->FillRect(c.rt, c.Int(0), c.Int(1), c.Int(2), c.Int(3), c.Int(4));
}

void CanvasRoundRect(MemberCall& c) {
  if (Canvas* k = Of(c)) k->RoundRect(c.rt, c.Int(0), c.Int(1), c.Int(2), c.Int(3), c.Int(4), c.Int(5), c.Int(6));
}

void CanvasCopyRect(MemberCall& c) {
  Canvas* k = Of(c);
  if (!k) return;
  const Rect to = RectOperand(c, 0);
  Canvas& source = CanvasOperand(c, 1);
  const Rect from = RectOperand(c, 2);
  k->CopyRect(c.rt, to, source, from);
}

void CanvasDraw(MemberCall& c) {
  if (Canvas* k = Of(c)) k->Draw(c.rt, c.Int(0), c.Int(1), RegisterPicture(c.rt));
}

void CanvasStretchDraw(MemberCall& c) {
  Canvas* k = Of(c);
  if (!k) return;
  const Rect to = RectOperand(c, 0);
  k->StretchDraw(c.rt, to, RegisterPicture(c.rt));
}

void CanvasPset(MemberCall& c) {
  if (Canvas* k = Of(c)) k->SetPixel(c.rt, c.Int(0), c.Int(1), c.Int(2));
}

void CanvasRotate(MemberCall& c) {
  if (Canvas* k = Of(c)) k->Rotate(c.rt, c.Num(0), c.Num(1), c.Num(2), RunState(c.rt).picture.bitmap);
}

void CanvasSetPixel(MemberCall& c) {
  if (Canvas* k = Of(c)) k->SetPixel(c.rt, c.Int(0), c.Int(1), c.Int(2));
}

void CanvasGetPixel(MemberCall& c) {
  Canvas* k = Of(c);
  c.Push(k ? k->GetPixel(c.rt, c.Int(0), c.Int(1)) : 0);
}

void CanvasSetCopyMode(MemberCall& c) {
  if (Canvas* k = Of(c)) k->copyMode = c.Int(0);
}

void CanvasGetCopyMode(MemberCall& c) {
  Canvas* k = Of(c);
  c.Push(k ? k->copyMode : 0);
}

namespace {

// Text is measured in the canvas font, or in the object's own font where
// the object has no canvas of its own.
void Measure(MemberCall& c, int32_t* w, int32_t* h) {
  if (Canvas* k = Of(c)) {
    k->TextSize(c.rt, c.Text(0), w, h);
    return;
  }
  const FontValue* font = c.self.Font();
  const BasilFont f = (font ? *font : FontValue{}).ForLayer();
  Layer(c.rt).raster.text_extent(&f, Bytes(c.Text(0)), w, h);
}

}  // namespace

void CanvasTextHeight(MemberCall& c) {
  int32_t w = 0, h = 0;
  Measure(c, &w, &h);
  c.Push(h);
}

void CanvasTextWidth(MemberCall& c) {
  int32_t w = 0, h = 0;
  Measure(c, &w, &h);
  c.Push(w);
}

// The canvas font takes the font object's attributes; a canvas of another
// resolution (the printer's) keeps the point size.
void CanvasFont(MemberCall& c) {
  Canvas* k = Of(c);
  if (!k) return;
  Object& font = c.Obj(0);
  if (font.cls != kFontClass || !font.Font()) Fail("Invalid class typecast");
  k->font.AssignFrom(*font.Font());
  c.self.FontChanged();
}

}  // namespace basil
