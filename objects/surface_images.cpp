// Surface image lists (class 102): pictures that draw on a draw surface,
// each cut into patterns of a size (row by row, with gaps between them)
// and drawn without its transparent colour. Loads replace the whole list:
// from a picture collection (objects/picture_collection.h) or from one
// picture file (BMP, PNG ...), which becomes a single item of one pattern.
//
// The list draws on the surface attached with member 1; its Tag holds that
// surface's index. Before any is attached, the list uses the surface in
// slot 0 when there is one; with none there, the member is an error.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"
#include "objects/classes.h"
#include "objects/draw_surfaces.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/picture.h"
#include "objects/picture_collection.h"
#include "objects/registry.h"
#include "objects/streams.h"
#include "platform/bmp.h"
#include "platform/colours.h"

namespace basil {
namespace {

using enum Opd;

// A picture of the list: its pixels with the transparent colour already
// taken out (top byte 0 marks a pixel left out), and how it is cut.
struct SurfaceImage {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  int32_t patternWidth = 0, patternHeight = 0, skipWidth = 0, skipHeight = 0;

  int32_t PatternW() const { return patternWidth > 0 ? patternWidth : width; }
  int32_t PatternH() const { return patternHeight > 0 ? patternHeight : height; }
  int32_t Columns() const {
    const int64_t step = int64_t{PatternW()} + std::max(skipWidth, 0);
    return step > 0 ? static_cast<int32_t>((int64_t{width} + std::max(skipWidth, 0)) / step) : 0;
  }
  int32_t Rows() const {
    const int64_t step = int64_t{PatternH()} + std::max(skipHeight, 0);
    return step > 0 ? static_cast<int32_t>((int64_t{height} + std::max(skipHeight, 0)) / step) : 0;
  }
  int64_t PatternCount() const { return int64_t{Columns()} * Rows(); }
};

struct SurfaceImages : Object {
  explicit SurfaceImages(int32_t index) : Object(kSurfaceImages, index) { tag = 0; }
  std::vector<SurfaceImage> items;
  ColourTable colours{};
  bool attached = false;
};

Object* CreateList(Runtime&, int32_t index) { return new SurfaceImages(index); }

SurfaceImages& L(MemberCall& c) { return static_cast<SurfaceImages&>(c.self); }

// The surface the list draws on: the attached one, else slot 0's.
DrawSurface& Target(MemberCall& c) {
  SurfaceImages& list = L(c);
  const int32_t index = list.attached ? list.tag : 0;
  if (DrawSurface* s = SurfaceAt(c.rt, index)) return *s;
  if (!list.attached) Fail("Surface image list %d has no draw surface attached", list.index);
  Fail("Draw surface %d does not exist", index);
}

// Bitmaps, the pictures collections hold, are read by the engine itself,
// so that every bit depth and run-length encoding reads the same on every
// window layer; other picture files go to the layer.
void DecodeItemPicture(Runtime& rt, std::string_view bytes, Picture& into) {
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return DecodePicture(rt, bytes, into);
  std::vector<uint32_t> pixels;
  int32_t w = 0, h = 0;
  const std::string why = ReadBmp(bytes, pixels, &w, &h);
  if (!why.empty()) Fail("Bitmap image is not valid (%s)", why.c_str());
  into.Assign(pixels.data(), w, h, w);
}

SurfaceImage ImageOf(Runtime& rt, const CollectionItem& item) {
  SurfaceImage image;
  image.patternWidth = item.patternWidth, image.patternHeight = item.patternHeight;
  image.skipWidth = item.skipWidth, image.skipHeight = item.skipHeight;
  if (item.picture.empty()) return image;
  Picture decoded;
  DecodeItemPicture(rt, item.picture, decoded);
  image.width = decoded.Width(), image.height = decoded.Height();
  const PixelView v = decoded.View();
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  const int32_t key = ResolveColour(item.transparentColor);
  const bool keyed = item.transparent && key >= 0;
  const uint32_t keyPixel = keyed ? PixelOf(key) : 0;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t p = v.Get(x, y);
      image.pixels[static_cast<size_t>(y) * image.width + x] = keyed && p == keyPixel ? p : p | kOpaque;
    }
  return image;
}

// Replaces the list by what `bytes` hold, then hands the colour table to
// the surface (its colour table and its default one).
void Load(MemberCall& c, std::string_view bytes) {
  DrawSurface& surface = Target(c);
  PictureCollection collection;
  if (LooksLikeCollection(bytes)) {
    collection = ReadPictureCollection(bytes);
  } else {
    CollectionItem item;
    item.transparent = false;
    item.picture = std::string(bytes);
    collection.items.push_back(std::move(item));
  }
  std::vector<SurfaceImage> items;
  items.reserve(collection.items.size());
  for (const CollectionItem& item : collection.items) items.push_back(ImageOf(c.rt, item));
  SurfaceImages& list = L(c);
  list.items = std::move(items);
  list.colours = collection.colourTable.value_or(ColourTable{});
  SurfaceColourTable(surface) = list.colours;
  SurfaceDefaultColourTable(surface) = list.colours;
}

void LoadFile(MemberCall& c) { Load(c, ReadPictureFile(c.Text(0))); }

void LoadStream(MemberCall& c) {
  const ObjRef& ref = c.args[0].ref;
  if (ref.cls != kFileStream && ref.cls != kMemoryStream) return;
  Load(c, ReadRest(StreamOf(c.rt, ref)));
}

void LoadResource(MemberCall& c) { Load(c, ResourcePicture(c.rt, c.Int(0))); }

// The operand's index is taken as a draw-surface slot as it is.
void Attach(MemberCall& c) {
  L(c).attached = true;
  L(c).tag = c.args[0].ref.index;
}

// Draws pattern `pattern` of picture `index` with its top-left at (x, y)
// on the back buffer, leaving out its transparent pixels.
void DrawPattern(const SurfaceImage& image, int64_t pattern, int32_t x, int32_t y, PixelView to) {
  const int32_t columns = image.Columns();
  const int32_t pw = image.PatternW(), ph = image.PatternH();
  const int64_t sx = pattern % columns * (int64_t{pw} + std::max(image.skipWidth, 0));
  const int64_t sy = pattern / columns * (int64_t{ph} + std::max(image.skipHeight, 0));
  // Clip the pattern to the target.
  const int64_t x0 = std::max<int64_t>(0, -int64_t{x}), y0 = std::max<int64_t>(0, -int64_t{y});
  const int64_t x1 = std::min<int64_t>(pw, int64_t{to.width} - x), y1 = std::min<int64_t>(ph, int64_t{to.height} - y);
  for (int64_t row = y0; row < y1; ++row) {
    const uint32_t* src = image.pixels.data() + (sy + row) * image.width + sx + x0;
    uint32_t* dst = to.Row(static_cast<int32_t>(y + row)) + (x + x0);
    for (int64_t col = 0; col < x1 - x0; ++col)
      if (src[col] & kOpaque) dst[col] = src[col];
  }
}

void Draw(MemberCall& c) {
  DrawSurface& surface = Target(c);
  const SurfaceImages& list = L(c);
  const int32_t index = c.Int(0), pattern = c.Int(3);
  if (index < 0 || static_cast<size_t>(index) >= list.items.size())
    Fail("List index out of bounds (%d)", index);
  const SurfaceImage& image = list.items[index];
  if (pattern < 0 || pattern >= image.PatternCount())
    Fail("Pattern index %d of picture %d is outside 0-%lld", pattern, index,
         static_cast<long long>(image.PatternCount() - 1));
  DrawPattern(image, pattern, c.Int(1), c.Int(2), SurfaceBackBuffer(c.rt, surface).View());
}

constexpr Member kRows[] = {
    Stmt(0, "loadfromfile", LoadFile, Ops({kText})),
    Stmt(1, "attach", Attach, Ops({kObject})),
    Stmt(2, "draw", Draw, Ops({kNum, kNum, kNum, kNum})),
    Stmt(3, "loadfromstream", LoadStream, Ops({kListed, kByte})),
    Stmt(4, "loadfromresource", LoadResource, Ops({kResource})),
};
const MemberTable kSurfaceImageMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kSurfaceImagesBinding{kSurfaceImages, CreateList, &kSurfaceImageMembers};

}  // namespace basil
