// Bitmaps (class 66): off-screen pictures with a canvas, loaded and saved
// from files, streams and embedded resources, and passed to other objects
// through the picture register.
#include <algorithm>

#include "engine/error.h"
#include "objects/canvas.h"
#include "objects/canvas_core.h"
#include "objects/classes.h"
#include "objects/font_members.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/picture.h"
#include "objects/picture_files.h"
#include "objects/registry.h"

namespace basil {
namespace {

using enum Opd;

struct Bitmap;

class BitmapCanvas final : public Canvas {
 public:
  explicit BitmapCanvas(Bitmap& bitmap) : bitmap_(bitmap) {}
  Picture* Pixels(Runtime&) override;
  void OwnerSize(int32_t* width, int32_t* height) override;

 private:
  Bitmap& bitmap_;
};

enum TransparentMode : uint8_t { kTmAuto, kTmFixed };
enum PixelFormat : uint8_t { kPf32Bit = 7 };

struct Bitmap : Object {
  explicit Bitmap(int32_t index) : Object(kBitmap, index) {}
  Picture image;
  BitmapCanvas canvas{*this};
  bool transparent = false;
  bool monochrome = false;
  int32_t transparentColor = 0x20000000;  // clDefault
  uint8_t transparentMode = kTmAuto;
  uint8_t pixelFormat = 0;                 // device dependent
  int32_t handle = 0;                      // a canvas handle the program gave

  Canvas* GetCanvas() override { return &canvas; }
  FontValue* Font() override { return &canvas.font; }
  Picture* PictureBitmap() override { return &image; }
  int64_t TransparentPixel() override { return transparent ? PixelOf(CanvasColour(TransparentColour())) : -1; }

  // Automatic: the colour of the bottom-left pixel; fixed: the one given.
  int32_t TransparentColour() const {
    if (transparentMode == kTmFixed) return transparentColor;
    if (image.Empty()) return transparentColor;
    return ColourOf(image.View().Get(0, image.Height() - 1));
  }
  // New parts of a grown bitmap take the brush's colour.
  void Resize(int32_t w, int32_t h) { image.Resize(w, h, PixelOf(CanvasColour(canvas.brushColor))); }
};

Picture* BitmapCanvas::Pixels(Runtime&) { return &bitmap_.image; }
void BitmapCanvas::OwnerSize(int32_t* width, int32_t* height) {
  *width = bitmap_.image.Width(), *height = bitmap_.image.Height();
}

Object* CreateBitmap(Runtime&, int32_t index) { return new Bitmap(index); }

Bitmap& B(MemberCall& c) { return static_cast<Bitmap&>(c.self); }

void SetHeight(MemberCall& c) { B(c).Resize(B(c).image.Width(), c.Int(0)); }
void GetHeight(MemberCall& c) { c.Push(B(c).image.Height()); }
void SetWidth(MemberCall& c) { B(c).Resize(c.Int(0), B(c).image.Height()); }
void GetWidth(MemberCall& c) { c.Push(B(c).image.Width()); }

// The canvas handle: a number of this bitmap's own; one the program gives
// is kept and read back (there are no device contexts to attach).
void SetHandle(MemberCall& c) { B(c).handle = c.Int(0); }
void GetHandle(MemberCall& c) { c.Push(B(c).handle ? B(c).handle : 0x0E000010 + B(c).index * 4); }

void GetEmpty(MemberCall& c) { c.Push(B(c).image.Empty() ? 1 : 0); }

// A monochrome bitmap keeps white and turns every other colour black, as
// the platform's conversion to one bit does with a white background.
void SetMonochrome(MemberCall& c) {
  Bitmap& b = B(c);
  b.monochrome = c.Bool(0);
  if (!b.monochrome) return;
  PixelView v = b.image.View();
  for (int32_t y = 0; y < v.height; ++y)
    for (int32_t x = 0; x < v.width; ++x) v.Set(x, y, v.Get(x, y) == kPixelMask ? kPixelMask : 0);
}
void GetMonochrome(MemberCall& c) { c.Push(B(c).monochrome ? 1 : 0); }

// Giving the colour fixes it.
void SetTransparentColor(MemberCall& c) {
  B(c).transparentColor = c.Int(0);
  B(c).transparentMode = kTmFixed;
}
void GetTransparentColor(MemberCall& c) { c.Push(B(c).TransparentColour()); }
void SetTransparentMode(MemberCall& c) { B(c).transparentMode = c.Int(0) ? kTmFixed : kTmAuto; }
void GetTransparentMode(MemberCall& c) { c.Push(B(c).transparentMode); }
void SetTransparent(MemberCall& c) { B(c).transparent = c.Bool(0); }
void GetTransparent(MemberCall& c) { c.Push(B(c).transparent ? 1 : 0); }
void SetPixelFormat(MemberCall& c) { B(c).pixelFormat = static_cast<uint8_t>(c.Int(0)); }
void GetPixelFormat(MemberCall& c) { c.Push(B(c).pixelFormat); }

int BitsOf(const Bitmap& b) { return b.pixelFormat == kPf32Bit ? 32 : 24; }

void LoadFile(MemberCall& c) { DecodePicture(c.rt, ReadPictureFile(c.Text(1)), B(c).image); }
void SaveFile(MemberCall& c) { SavePicture(c.rt, B(c).image, c.Text(1), BitsOf(B(c))); }

// Streams: only file streams (46) and memory streams (47) take part; any
// other class byte has had its operand read and does nothing.
bool IsStream(const ObjRef& ref) { return ref.cls == kFileStream || ref.cls == kMemoryStream; }
void LoadStream(MemberCall& c) {
  if (IsStream(c.args[0].ref)) DecodePicture(c.rt, ReadPictureFromStream(c.rt, c.args[0].ref), B(c).image);
}
void SaveStream(MemberCall& c) {
  if (IsStream(c.args[0].ref)) WritePictureToStream(c.rt, c.args[0].ref, BmpOf(B(c).image, BitsOf(B(c))));
}

void LoadResource(MemberCall& c) { DecodePicture(c.rt, ResourcePicture(c.rt, c.Int(0)), B(c).image); }

// A text loads the file; a number (whatever it is) copies the picture the
// register names.
void Assign(MemberCall& c) {
  if (c.args[0].isText) {
    DecodePicture(c.rt, ReadPictureFile(c.Text(0)), B(c).image);
    return;
  }
  const PictureSource source = RegisterPicture(c.rt);
  if (source.picture) B(c).image.CopyFrom(*source.picture);
}
void Select(MemberCall& c) {
  PictureRegister& reg = RunState(c.rt).picture;
  reg.sourceClass = kBitmap;
  reg.sourceIndex = c.self.index;
  c.Push(0);
}

constexpr Member kRows[] = {
    Prop(0, "height", kNum, SetHeight, GetHeight),
    Prop(1, "width", kNum, SetWidth, GetWidth),
    CanvasMember(CanvasOp::kFont, 2),
    CanvasMember(CanvasOp::kTextOut, 3),
    CanvasMember(CanvasOp::kLine, 4),
    CanvasMember(CanvasOp::kPaint, 5),
    CanvasMember(CanvasOp::kCircle, 6),
    CanvasMember(CanvasOp::kRectangle, 7),
    CanvasMember(CanvasOp::kFillRect, 8),
    CanvasMember(CanvasOp::kPset, 9),
    CanvasMember(CanvasOp::kPixel, 10),
    Prop(11, "handle", kNum, SetHandle, GetHandle),
    CanvasMember(CanvasOp::kDraw, 12),
    Query(13, "empty", GetEmpty),
    Prop(14, "monochrome", kBool, SetMonochrome, GetMonochrome),
    Prop(15, "transparentcolor", kNum, SetTransparentColor, GetTransparentColor),
    Prop(16, "transparentmode", kEnum, SetTransparentMode, GetTransparentMode),
    Stmt(17, "loadfromfile", LoadFile, Ops({kByte, kText, kByte})),
    Stmt(18, "savetofile", SaveFile, Ops({kByte, kText, kByte})),
    Stmt(19, "loadfromstream", LoadStream, Ops({kListed, kByte})),
    Stmt(20, "savetostream", SaveStream, Ops({kListed, kByte})),
    Both(21, "assign", Assign, Ops({kValue}), Select),
    Stmt(22, "loadfromresource", LoadResource, Ops({kResource})),
    Prop(23, "transparent", kBool, SetTransparent, GetTransparent),
    CanvasMember(CanvasOp::kCopyMode, 24),
    CanvasMember(CanvasOp::kCopyRect, 25),
    Prop(26, "pixelformat", kEnum, SetPixelFormat, GetPixelFormat),
    CanvasMember(CanvasOp::kStretchDraw, 27),
    CanvasMember(CanvasOp::kTextRect, 28),
    CanvasMember(CanvasOp::kTextHeight, 29),
    CanvasMember(CanvasOp::kTextWidth, 30),
    CanvasMember(CanvasOp::kRotate, 31),
    CanvasMember(CanvasOp::kRoundRect, 32),
};

}  // namespace

const MemberTable kBitmapMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};
extern const ClassBinding kBitmapBinding{kBitmap, CreateBitmap, &kBitmapMembers};

}  // namespace basil
