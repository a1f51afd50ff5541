// Image lists (class 57): numbered pictures of one size, each with the
// pixel its mask leaves out, drawn on any canvas and handed out through the
// picture register. Not a window: the pictures live here.
//
// A bitmap wider than the list is a strip of pictures side by side, added
// as that many pictures; one of another height, or narrower, cannot be
// added. An icon is scaled to the list's size. Adds and inserts that fail
// show the class library's message and the program goes on.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "objects/image_lists.h"

#include "console/dialog.h"
#include "engine/error.h"
#include "objects/canvas_core.h"
#include "objects/classes.h"
#include "objects/image_lists.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/picture.h"
#include "objects/registry.h"
#include "platform/bmp.h"
#include "platform/colours.h"

namespace basil {
namespace {

using enum Opd;

struct Image {
  std::unique_ptr<Picture> picture = std::make_unique<Picture>();
  int64_t mask = -1;  // the pixel left out, -1 none
};

struct ImageList : Object {
  explicit ImageList(int32_t index) : Object(kImageList, index) {}
  std::vector<Image> images;
  int32_t width = 16, height = 16;
  int32_t bkColor = kClNone, blendColor = kClNone;
  uint8_t drawingStyle = 2;  // normal
  uint8_t imageType = 0;     // image
  bool masked = true;
  bool shareImages = false;
  int32_t handle = 0;
  // Who shows the pictures, told of each change.
  struct Watcher {
    const Object* who;
    int slot;
    std::function<void()> changed;
  };
  std::vector<Watcher> watchers;

  void Changed() const {
    // A copy: a watcher's reaction may watch or unwatch.
    const std::vector<Watcher> now = watchers;
    for (const Watcher& w : now) w.changed();
  }
};

Object* CreateImageList(Runtime&, int32_t index) { return new ImageList(index); }

ImageList& L(MemberCall& c) { return static_cast<ImageList&>(c.self); }

constexpr const char* kAddFailed = "Trying to add to ImageList: Invalid image size";
constexpr const char* kInsertFailed = "Trying to insert into ImageList: Invalid image size or index";

void Report(MemberCall& c, const char* text) { ShowProgramDialog(c.rt, SimpleMessage(text, ProgramTitle(c.rt))); }

// The pixel a mask colour leaves out of `picture`: none for clNone, the
// bottom-left pixel for clDefault.
int64_t MaskPixel(const Picture& picture, int32_t colour) {
  if (colour == kClNone) return -1;
  if (colour == kClDefault) return picture.Empty() ? -1 : picture.View().Get(0, picture.Height() - 1);
  return PixelOf(CanvasColour(colour));
}

// The pictures a bitmap makes: one per list width across it. Empty when
// its size does not fit.
std::vector<Image> Cut(const ImageList& list, const Picture& bitmap, int32_t maskColour) {
  std::vector<Image> cut;
  if (bitmap.Height() != list.height || bitmap.Width() < list.width || list.width <= 0) return cut;
  const int64_t mask = MaskPixel(bitmap, maskColour);
  for (int32_t x = 0; x + list.width <= bitmap.Width(); x += list.width) {
    Image image;
    image.picture->Resize(list.width, list.height, 0);
    StretchCopy(image.picture->View(), {0, 0, list.width, list.height}, bitmap.View(),
                {x, 0, x + list.width, list.height}, CopyStyle{});
    image.mask = mask;
    cut.push_back(std::move(image));
  }
  return cut;
}

// An icon's picture at the list's size.
std::vector<Image> FromIcon(MemberCall& c, const std::string& icon) {
  const ImageList& list = L(c);
  std::vector<Image> made;
  if (icon.empty() || list.width <= 0 || list.height <= 0) return made;
  Picture decoded;
  DecodePicture(c.rt, icon, decoded);
  Image image;
  image.picture->Resize(list.width, list.height, 0);
  StretchCopy(image.picture->View(), {0, 0, list.width, list.height}, decoded.View(),
              {0, 0, decoded.Width(), decoded.Height()}, CopyStyle{});
  made.push_back(std::move(image));
  return made;
}

// Puts `images` before picture `at`, or after the last; false when there
// is nothing to put or `at` is not one of the list's places.
bool Insert(ImageList& list, std::vector<Image> images, int64_t at) {
  if (images.empty() || at < 0 || at > static_cast<int64_t>(list.images.size())) return false;
  list.images.insert(list.images.begin() + at, std::make_move_iterator(images.begin()),
                     std::make_move_iterator(images.end()));
  list.Changed();
  return true;
}
bool Append(ImageList& list, std::vector<Image> images) {
  return Insert(list, std::move(images), static_cast<int64_t>(list.images.size()));
}

// A bitmap operand: a file name, or a picture the register names.
const Picture& BitmapOperand(MemberCall& c, const Operand& value) {
  Picture& own = RunState(c.rt).picture.bitmap;
  if (value.isText) {
    DecodePicture(c.rt, ReadPictureFile(value.text), own);
    return own;
  }
  const PictureSource source = RegisterPicture(c.rt);
  return source.picture ? *source.picture : own;
}

// An icon operand: a file name, or the register's icon.
std::string IconOperand(MemberCall& c, const Operand& value) {
  if (value.isText) return ReadPictureFile(value.text);
  return RunState(c.rt).picture.icon;
}

void AddBitmapResource(MemberCall& c) {
  Picture& own = RunState(c.rt).picture.bitmap;
  DecodePicture(c.rt, ResourcePicture(c.rt, c.Int(1)), own);
  if (!Append(L(c), Cut(L(c), own, c.Int(3)))) Report(c, kAddFailed);
}
void AddIconResource(MemberCall& c) {
  RunState(c.rt).picture.icon = ResourcePicture(c.rt, c.Int(1));
  if (!Append(L(c), FromIcon(c, RunState(c.rt).picture.icon))) Report(c, kAddFailed);
}
void AddBitmap(MemberCall& c) {
  if (!Append(L(c), Cut(L(c), BitmapOperand(c, c.args[1]), c.Int(3)))) Report(c, kAddFailed);
}
void AddIcon(MemberCall& c) {
  if (!Append(L(c), FromIcon(c, IconOperand(c, c.args[1])))) Report(c, kAddFailed);
}
void InsertBitmapResource(MemberCall& c) {
  Picture& own = RunState(c.rt).picture.bitmap;
  DecodePicture(c.rt, ResourcePicture(c.rt, c.Int(3)), own);
  if (!Insert(L(c), Cut(L(c), own, c.Int(5)), c.Int(1))) Report(c, kInsertFailed);
}
void InsertIconResource(MemberCall& c) {
  RunState(c.rt).picture.icon = ResourcePicture(c.rt, c.Int(3));
  if (!Insert(L(c), FromIcon(c, RunState(c.rt).picture.icon), c.Int(1))) Report(c, kInsertFailed);
}
void InsertBitmap(MemberCall& c) {
  if (!Insert(L(c), Cut(L(c), BitmapOperand(c, c.args[3]), c.Int(5)), c.Int(1))) Report(c, kInsertFailed);
}
void InsertIcon(MemberCall& c) {
  if (!Insert(L(c), FromIcon(c, IconOperand(c, c.args[3])), c.Int(1))) Report(c, kInsertFailed);
}

void Clear(MemberCall& c) {
  L(c).images.clear();
  L(c).Changed();
}

// -1 removes every picture.
void Delete(MemberCall& c) {
  ImageList& list = L(c);
  const int32_t i = c.Int(0);
  if (i == -1) {
    list.images.clear();
  } else {
    if (i < 0 || i >= static_cast<int32_t>(list.images.size())) Fail("Invalid ImageList Index");
    list.images.erase(list.images.begin() + i);
  }
  list.Changed();
}

const Image* At(const ImageList& list, int32_t i) {
  return i >= 0 && i < static_cast<int32_t>(list.images.size()) ? &list.images[i] : nullptr;
}

// Picture i on a white bitmap of the list's size (masked pixels stay white).
void GetBitmap(MemberCall& c) {
  const ImageList& list = L(c);
  PictureRegister& reg = RunState(c.rt).picture;
  reg.sourceClass = kImageList;
  reg.sourceIndex = c.self.index;
  reg.bitmap.Resize(0, 0, 0);
  reg.bitmap.Resize(list.width, list.height, PixelOf(kClWhite));
  if (const Image* image = At(list, c.Int(0))) {
    CopyStyle style;
    style.transparent = list.masked ? image->mask : -1;
    StretchCopy(reg.bitmap.View(), {0, 0, list.width, list.height}, image->picture->View(),
                {0, 0, image->picture->Width(), image->picture->Height()}, style);
  }
  c.Push(c.Int(0));
}

void GetIcon(MemberCall& c) {
  const ImageList& list = L(c);
  PictureRegister& reg = RunState(c.rt).picture;
  const Image* image = At(list, c.Int(0));
  if (image) {
    const PixelView v = image->picture->View();
    reg.icon = EncodeIco(v.pixels, v.width, v.height, v.stride, list.masked ? image->mask : -1);
  } else {
    reg.icon.clear();
  }
  c.Push(c.Int(0));
}

// The target is any object that draws; the picture lands at (x, y) with
// its mask.
void Draw(MemberCall& c) {
  const ObjRef& ref = c.args[0].ref;
  if (!ClassOf(ref.cls).name) Fail("Invalid class typecast");
  Canvas* target = ObjectAt(c.rt, ref.cls, ref.index).GetCanvas();
  if (!target) Fail("Invalid class typecast");
  const ImageList& list = L(c);
  if (const Image* image = At(list, c.Int(6)))
    target->Draw(c.rt, c.Int(2), c.Int(4), PictureSource{image->picture.get(), list.masked ? image->mask : -1});
}

void SetBk(MemberCall& c) { L(c).bkColor = c.Int(0); }
void GetBk(MemberCall& c) { c.Push(L(c).bkColor); }
void SetBlend(MemberCall& c) { L(c).blendColor = c.Int(0); }
void GetBlend(MemberCall& c) { c.Push(L(c).blendColor); }
void GetCount(MemberCall& c) { c.Push(static_cast<double>(L(c).images.size())); }
void SetStyle(MemberCall& c) { L(c).drawingStyle = static_cast<uint8_t>(c.Int(0)); }
void GetStyle(MemberCall& c) { c.Push(L(c).drawingStyle); }
void SetType(MemberCall& c) { L(c).imageType = static_cast<uint8_t>(c.Int(0)); }
void GetType(MemberCall& c) { c.Push(L(c).imageType); }
void SetMasked(MemberCall& c) {
  L(c).masked = c.Bool(0);
  L(c).Changed();
}
void GetMasked(MemberCall& c) { c.Push(L(c).masked ? 1 : 0); }
void SetShare(MemberCall& c) { L(c).shareImages = c.Bool(0); }
void GetShare(MemberCall& c) { c.Push(L(c).shareImages ? 1 : 0); }

// A new size empties the list; pictures are kept within the picture limits.
void SetSize(MemberCall& c) {
  ImageList& list = L(c);
  const int32_t v = std::max(c.Int(0), 0);
  int32_t& side = c.row.arg ? list.width : list.height;
  if (v == side) return;
  CheckPictureSize(c.row.arg ? v : list.width, c.row.arg ? list.height : v);
  side = v;
  list.images.clear();
  list.Changed();
}
void GetSize(MemberCall& c) { c.Push(c.row.arg ? L(c).width : L(c).height); }

void SetHandle(MemberCall& c) { L(c).handle = c.Int(0); }
void GetHandle(MemberCall& c) { c.Push(L(c).handle ? L(c).handle : 0x0D000010 + c.self.index * 4); }

constexpr Member kRows[] = {
    Prop(0, "bkcolor", kNum, SetBk, GetBk),
    Prop(1, "blendcolor", kNum, SetBlend, GetBlend),
    Query(2, "count", GetCount),
    Prop(3, "drawingstyle", kEnum, SetStyle, GetStyle),
    Prop(4, "height", kNum, SetSize, GetSize, 0),
    Prop(5, "width", kNum, SetSize, GetSize, 1),
    Prop(6, "imagetype", kEnum, SetType, GetType),
    Prop(7, "masked", kBool, SetMasked, GetMasked),
    Prop(8, "shareimages", kBool, SetShare, GetShare),
    Stmt(9, "addbitmapresource", AddBitmapResource, Ops({kByte, kResource, kByte, kNum, kByte})),
    Stmt(10, "addiconresource", AddIconResource, Ops({kByte, kResource, kByte})),
    Stmt(11, "addbitmap", AddBitmap, Ops({kByte, kValue, kByte, kNum, kByte})),
    Stmt(12, "addicon", AddIcon, Ops({kByte, kValue, kByte})),
    Stmt(13, "clear", Clear),
    Stmt(14, "delete", Delete, Ops({kNum})),
    Stmt(15, "insertbitmapresource", InsertBitmapResource, Ops({kByte, kNum, kByte, kResource, kByte, kNum, kByte})),
    Stmt(16, "inserticonresource", InsertIconResource, Ops({kByte, kNum, kByte, kResource, kByte})),
    Stmt(17, "insertbitmap", InsertBitmap, Ops({kByte, kNum, kByte, kValue, kByte, kNum, kByte})),
    Stmt(18, "inserticon", InsertIcon, Ops({kByte, kNum, kByte, kValue, kByte})),
    Query(19, "getbitmap", GetBitmap, Ops({kRound})),
    Query(20, "geticon", GetIcon, Ops({kRound})),
    Prop(21, "handle", kNum, SetHandle, GetHandle),
    Stmt(22, "draw", Draw, Ops({kListed, kByte, kNum, kByte, kNum, kByte, kNum, kByte})),
};

}  // namespace

LayerImages ImagesForLayer(Object& object) {
  LayerImages out;
  if (object.cls != kImageList) return out;
  const auto& list = static_cast<const ImageList&>(object);
  out.width = list.width, out.height = list.height;
  out.count = static_cast<int32_t>(list.images.size());
  out.pixels.reserve(static_cast<size_t>(out.count) * list.width * list.height * 4);
  for (const Image& image : list.images) {
    const PixelView v = image.picture->View();
    const int64_t mask = list.masked ? image.mask : -1;
    for (int32_t y = 0; y < list.height; ++y) {
      for (int32_t x = 0; x < list.width; ++x) {
        const uint32_t pixel = v.Contains(x, y) ? v.Get(x, y) : 0;
        const uint32_t argb = static_cast<int64_t>(pixel) == mask ? 0 : pixel | 0xFF000000u;
        const char bytes[4] = {static_cast<char>(argb), static_cast<char>(argb >> 8), static_cast<char>(argb >> 16),
                               static_cast<char>(argb >> 24)};
        out.pixels.append(bytes, 4);
      }
    }
  }
  return out;
}

void WatchImageList(Object& object, const Object& watcher, int slot, std::function<void()> changed) {
  if (object.cls != kImageList) return;
  UnwatchImageList(object, watcher, slot);
  static_cast<ImageList&>(object).watchers.push_back({&watcher, slot, std::move(changed)});
}

void UnwatchImageList(Object& object, const Object& watcher, int slot) {
  if (object.cls != kImageList) return;
  auto& w = static_cast<ImageList&>(object).watchers;
  std::erase_if(w, [&](const ImageList::Watcher& e) { return e.who == &watcher && e.slot == slot; });
}

const MemberTable kImageListMembers{StoredRowsOf<kRows>};
int32_t ImageListPictures(Object& object, int32_t& width, int32_t& height, std::vector<uint32_t>& argb) {
  argb.clear();
  if (object.cls != kImageList) return 0;
  const auto& list = static_cast<const ImageList&>(object);
  width = list.width, height = list.height;
  int32_t count = 0;
  for (const Image& image : list.images) {
    const Picture& p = *image.picture;
    // Every picture has the list's size; one that had not would show as
    // nothing rather than move the pictures after it.
    const bool fits = p.Width() == width && p.Height() == height;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        if (!fits) {
          argb.push_back(0);
          continue;
        }
        const uint32_t pixel = p.View().Get(x, y);
        argb.push_back(image.mask >= 0 && pixel == static_cast<uint32_t>(image.mask) ? 0 : pixel | 0xFF000000u);
      }
    ++count;
  }
  return count;
}

extern const ClassBinding kImageListBinding{kImageList, CreateImageList, &kImageListMembers};

}  // namespace basil
