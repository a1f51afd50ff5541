// Images (class 43): a picture (a bitmap or an icon) shown on a form,
// placed at the top left, centred or stretched, and drawn on through the
// image's canvas. The canvas draws on the picture's bitmap, made the
// image's size (white) when the image has none yet; an image holding an
// icon cannot be drawn on. What the image shows is composed from its
// picture whenever the layer paints it after a change.
#include <algorithm>

#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/canvas.h"
#include "objects/control_members.h"
#include "objects/font_members.h"
#include "objects/picture.h"
#include "objects/picture_controls.h"
#include "objects/window_messages.h"

namespace basil {
namespace {

using enum Opd;

struct Image;

class ImageCanvas final : public ControlCanvas {
 public:
  explicit ImageCanvas(Image& image);
  Picture* Pixels(Runtime& rt) override;
  void Changed(Runtime& rt, Rect area) override;

 private:
  Image& image_;
};

struct Image : PictureControl {
  explicit Image(int32_t index) : PictureControl(kImage, index) {
    parentColor = true;
    canvas.brushStyle = kBrushClear;
  }
  Picture bitmap;        // the picture's bitmap
  std::string icon;      // the picture's icon (the file's bytes), when it holds one
  Picture iconPixels;    // that icon, decoded to be shown
  ImageCanvas canvas{*this};
  bool autoSize = false, center = false, stretch = false, transparent = false, incremental = false;
  int32_t bitmapHandle = 0;  // a bitmap handle the program attached
  bool dirty = true;         // the view no longer shows the picture

  Canvas* GetCanvas() override { return &canvas; }
  FontValue* Font() override { return &canvas.font; }
  Picture* PictureBitmap() override { return &bitmap; }
  int64_t TransparentPixel() override {
    if (!transparent || bitmap.Empty()) return -1;
    return bitmap.View().Get(0, bitmap.Height() - 1);
  }
  void Resized() override {
    PictureControl::Resized();
    dirty = true;
  }
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override {
    if (kind != BASIL_EV_PAINT) {
      DispatchStandard(rt, *this, kind, e);
      return;
    }
    if (FitView(rt) || dirty) Compose();
    dirty = false;
  }

  // The picture shown: the icon when it holds one, else the bitmap.
  const Picture& Shown() const { return icon.empty() ? bitmap : iconPixels; }
  void Compose();
  // The picture changed: an image that sizes itself takes its size, and
  // the layer shows it anew.
  void PictureChanged(Runtime& rt) {
    const Picture& p = Shown();
    if (autoSize && !p.Empty()) SetBounds(left, top, p.Width(), p.Height());
    Redraw(rt);
  }
  void Redraw(Runtime& rt) {
    dirty = true;
    if (!painting && handle && width > 0 && height > 0) Layer(rt).raster.show(handle, 0, 0, width, height);
  }
  void TakeIcon(Runtime& rt, std::string bytes) {
    if (bytes.empty()) {
      iconPixels.Resize(0, 0, 0);
    } else {
      DecodePicture(rt, bytes, iconPixels);
    }
    icon = std::move(bytes);
    bitmap.Resize(0, 0, 0);
    PictureChanged(rt);
  }
  void TakeBitmap(Runtime& rt, std::string_view bytes) {
    DecodePicture(rt, bytes, bitmap);
    icon.clear();
    iconPixels.Resize(0, 0, 0);
    PictureChanged(rt);
  }
};

ImageCanvas::ImageCanvas(Image& image) : ControlCanvas(image), image_(image) {}

Picture* ImageCanvas::Pixels(Runtime&) {
  if (!image_.icon.empty()) Fail("Can only modify an image if it contains a bitmap");
  if (image_.bitmap.Empty()) image_.bitmap.Resize(image_.width, image_.height, PixelOf(kClWhite));
  return &image_.bitmap;
}

void ImageCanvas::Changed(Runtime& rt, Rect) { image_.Redraw(rt); }

// The view: the back colour, then the picture at the top left, centred or
// stretched over the whole image, a transparent bitmap without its
// transparent colour.
void Image::Compose() {
  view.Fill(PixelOf(BackColour()));
  const Picture& p = Shown();
  if (p.Empty() || view.Empty()) return;
  Rect to{0, 0, p.Width(), p.Height()};
  if (stretch) {
    to = Rect{0, 0, width, height};
  } else if (center) {
    const int32_t dx = static_cast<int32_t>((int64_t{width} - p.Width()) / 2);
    const int32_t dy = static_cast<int32_t>((int64_t{height} - p.Height()) / 2);
    to = Rect{dx, dy, dx + p.Width(), dy + p.Height()};
  }
  CopyStyle style;
  style.transparent = icon.empty() ? TransparentPixel() : -1;
  StretchCopy(view.View(), to, p.View(), Rect{0, 0, p.Width(), p.Height()}, style);
}

Object* CreateImage(Runtime& rt, int32_t index) {
  return MakeControl<Image>(rt, index, BASIL_KIND_IMAGE, {105, 105, kClBtnFace});
}

Image& I(MemberCall& c) { return static_cast<Image&>(c.self); }

// The Boolean properties, by the row's argument.
enum Flag : int32_t { kAutoSize, kCenter, kStretch, kTransparent, kIncremental };
bool& FlagOf(Image& i, int32_t flag) {
  switch (flag) {
    case kAutoSize: return i.autoSize;
    case kCenter: return i.center;
    case kStretch: return i.stretch;
    case kTransparent: return i.transparent;
    default: return i.incremental;
  }
}
void SetFlag(MemberCall& c) {
  FlagOf(I(c), c.row.arg) = c.Bool(0);
  if (c.row.arg == kIncremental) return;  // kept: pictures load at once
  I(c).PictureChanged(c.rt);
}
void GetFlag(MemberCall& c) { c.Push(FlagOf(I(c), c.row.arg) ? 1 : 0); }

// A text loads the icon file; a number takes the picture register's icon.
void SetIcon(MemberCall& c) {
  I(c).TakeIcon(c.rt, c.args[0].isText ? ReadPictureFile(c.Text(0)) : RunState(c.rt).picture.icon);
}
void GetIcon(MemberCall& c) {
  RunState(c.rt).picture.icon = I(c).icon;
  c.Push(0);
}

// A text loads the picture file; a number copies the picture operand's
// bitmap (a bitmap, an image's picture or the register's own).
void SetPicture(MemberCall& c) {
  Image& i = I(c);
  if (c.args[0].isText) {
    i.TakeBitmap(c.rt, ReadPictureFile(c.Text(0)));
    return;
  }
  const PictureSource source = RegisterPicture(c.rt);
  if (source.picture && source.picture != &i.bitmap) i.bitmap.CopyFrom(*source.picture);
  i.icon.clear();
  i.iconPixels.Resize(0, 0, 0);
  i.PictureChanged(c.rt);
}
void GetPicture(MemberCall& c) {
  PictureRegister& reg = RunState(c.rt).picture;
  reg.sourceClass = kImage;
  reg.sourceIndex = c.self.index;
  c.Push(0);
}

void BitmapResource(MemberCall& c) { I(c).TakeBitmap(c.rt, ResourcePicture(c.rt, c.Int(0))); }
void IconResource(MemberCall& c) { I(c).TakeIcon(c.rt, ResourcePicture(c.rt, c.Int(0))); }

// There are no bitmap handles to attach: the number is kept, and the query
// gives the canvas handle (the one attached, else the image's own).
void SetBitmapHandle(MemberCall& c) { I(c).bitmapHandle = c.Int(0); }
void GetBitmapHandle(MemberCall& c) {
  c.Push(I(c).bitmapHandle ? I(c).bitmapHandle : CanvasHandleOf(c.rt, c.self));
}

constexpr Member kRows[] = {
    Prop(0, "autosize", kBool, SetFlag, GetFlag, kAutoSize),
    Prop(1, "center", kBool, SetFlag, GetFlag, kCenter),
    Vocab(2, V::kLeft),
    Vocab(3, V::kHeight),
    Vocab(4, V::kTop),
    Vocab(5, V::kWidth),
    Both(6, "icon", SetIcon, Ops({kValue}), GetIcon),
    Both(7, "picture", SetPicture, Ops({kValue}), GetPicture),
    Prop(8, "transparent", kBool, SetFlag, GetFlag, kTransparent),
    On(9, kOnClick),
    On(10, kOnDblClick),
    CanvasMember(CanvasOp::kTextOut, 11),
    CanvasMember(CanvasOp::kLine, 12),
    Vocab(13, V::kParent),
    CanvasMember(CanvasOp::kPaint, 14),
    CanvasMember(CanvasOp::kCircle, 15),
    CanvasMember(CanvasOp::kRectangle, 16),
    Vocab(17, V::kEnabled),
    Vocab(18, V::kVisible),
    Stmt(19, "bitmapresource", BitmapResource, Ops({kResource})),
    Stmt(20, "iconresource", IconResource, Ops({kResource})),
    On(21, kOnMouseDown),
    On(22, kOnMouseMove),
    On(23, kOnMouseUp),
    Vocab(24, V::kCursor),
    Vocab(25, V::kShowHint),
    Vocab(26, V::kHint),
    Vocab(27, V::kPopupMenu),
    CanvasMember(CanvasOp::kPset, 28),
    CanvasMember(CanvasOp::kPixel, 29),
    CanvasMember(CanvasOp::kFillRect, 30),
    Prop(31, "stretch", kBool, SetFlag, GetFlag, kStretch),
    Prop(32, "incrementaldisplay", kBool, SetFlag, GetFlag, kIncremental),
    Prop(33, "bitmaphandle", kNum, SetBitmapHandle, GetBitmapHandle),
    CanvasMember(CanvasOp::kDraw, 34),
    Vocab(35, V::kRepaintByte),
    CanvasMember(CanvasOp::kCopyMode, 36),
    CanvasMember(CanvasOp::kCopyRect, 37),
    CanvasMember(CanvasOp::kFont, 38),
    Vocab(39, V::kAlign),
    CanvasMember(CanvasOp::kStretchDraw, 40),
    CanvasMember(CanvasOp::kTextRect, 41),
    CanvasMember(CanvasOp::kTextHeight, 42),
    CanvasMember(CanvasOp::kTextWidth, 43),
    CanvasMember(CanvasOp::kRotate, 44),
    Vocab(45, V::kTag),
    CanvasMember(CanvasOp::kRoundRect, 46),
};
const MemberTable kImageMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kImageBinding{kImage, CreateImage, &kImageMembers};

}  // namespace basil
