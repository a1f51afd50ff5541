/*
 * Keeps the device contexts and GDI objects in one process-wide table, with handles drawn four
 * apart from one counter and never handed out twice. Stock objects are not stored: their handles
 * are computed from an index, and their kind and brush colour follow from that index alone. Window
 * device contexts forward drawing, size and change notices to their owner object's canvas, while
 * memory ones draw only on their selected bitmap. A canvas handle of the class library gets a
 * device context stored under its own number on first lookup, and a bitmap object's handle is read
 * as a bitmap by offset arithmetic.
 */
#include "objects/gdi.h"

#include <map>

#include "objects/classes.h"
#include "objects/object.h"
#include "objects/registry.h"
#include "objects/window_messages.h"

namespace basil {
namespace {

constexpr int32_t kFirstGdi = 0x0C000000;
constexpr int32_t kFirstStock = 0x0CF00000;  // + 4 x the stock index
constexpr int32_t kDefaultBitmapIndex = 21;  // the 1 x 1 bitmap memory DCs start with
constexpr int32_t kNullBrushIndex = 5;
// The class library's bitmap objects give this number plus four times
// their index as their handle.
constexpr int32_t kFirstBitmapObject = 0x0E000010;

struct GdiObject {
  GdiKind kind = GdiKind::kNone;
  int32_t colour = 0;  // brushes
  Picture picture;     // bitmaps
};

// Both maps are std::map, whose elements keep their addresses across inserts, which the DcCanvas
// reference to its DeviceContext and the pointers FindDc returns rely on; erasing an entry ends
// them.
struct Tables {
  int32_t next = kFirstGdi;
  std::map<int32_t, DeviceContext> dcs;
  std::map<int32_t, GdiObject> objects;
  Picture defaultBitmap;
};

Tables& T() {
  static Tables t;
  return t;
}

int32_t NextHandle() {
  const int32_t h = T().next;
  T().next += 4;
  return h;
}

// Index of a stock object handle, -1 for another number.
int32_t StockIndex(int32_t handle) {
  // Stock handles sit on multiples of four from kFirstStock, so kFirstStock + 28 gives index 7,
  // while kFirstStock + 30 or anything past index 21 gives -1.
  if (handle < kFirstStock || handle > kFirstStock + 4 * kDefaultBitmapIndex || handle % 4) return -1;
  return (handle - kFirstStock) / 4;
}

GdiKind StockKind(int32_t index) {
  if (index >= 0 && index <= 5) return GdiKind::kBrush;
  if (index >= 6 && index <= 8) return GdiKind::kPen;
  if (index >= 10 && index <= 17) return GdiKind::kFont;
  if (index == 18) return GdiKind::kBrush;  // DC_BRUSH
  if (index == 19) return GdiKind::kPen;    // DC_PEN
  if (index == kDefaultBitmapIndex) return GdiKind::kBitmap;
  return GdiKind::kNone;
}

// The class library's bitmap object of a handle, nullptr for none.
Object* BitmapObject(Runtime& rt, int32_t handle) {
  // Done in 64 bits so handles far below kFirstBitmapObject cannot overflow the subtraction;
  // kFirstBitmapObject + 8 names bitmap object 2 if at least three exist.
  const int64_t i = int64_t{handle} - kFirstBitmapObject;
  if (i < 0 || i % 4 || i / 4 >= ObjectCount(rt, kBitmap)) return nullptr;
  return &ObjectAt(rt, kBitmap, static_cast<int32_t>(i / 4));
}

// The object whose canvas a canvas handle names, nullptr for none.
Object* CanvasOwner(Runtime& rt, int32_t handle) {
  // Canvas handles are tried before bitmap objects, so a number both could claim resolves to the
  // canvas owner.
  if (Object* o = ObjectOfCanvas(rt, handle); o && o->GetCanvas()) return o;
  return BitmapObject(rt, handle);
}

}  // namespace

Canvas* DcCanvas::Owner() { return dc_.owner ? dc_.owner->GetCanvas() : nullptr; }

Picture* DcCanvas::Pixels(Runtime& rt) {
  if (dc_.memory) return BitmapPixels(rt, dc_.bitmap);
  Canvas* owner = Owner();
  return owner ? owner->Pixels(rt) : nullptr;
}

BasilHandle DcCanvas::Document(Runtime& rt) {
  Canvas* owner = dc_.memory ? nullptr : Owner();
  return owner ? owner->Document(rt) : 0;
}

BasilHandle DcCanvas::Lender(Runtime& rt) {
  Canvas* owner = dc_.memory ? nullptr : Owner();
  return owner ? owner->Lender(rt) : 0;
}

void DcCanvas::Changed(Runtime& rt, Rect area) {
  if (Canvas* owner = dc_.memory ? nullptr : Owner()) owner->Changed(rt, area);
}

// Memory contexts report their selected bitmap's size; an ownerless screen context reports 0 x 0.
void DcCanvas::OwnerSize(int32_t* width, int32_t* height) {
  if (Canvas* owner = dc_.memory ? nullptr : Owner()) return owner->OwnerSize(width, height);
  const Picture* p = dc_.memory ? BitmapPixels(TheRuntime(), dc_.bitmap) : nullptr;
  *width = p ? p->Width() : 0;
  *height = p ? p->Height() : 0;
}

Picture* DcCanvas::OwnedPixels(Runtime& rt) {
  // A target with a document or a lent painter has no pixels that may be written directly, even
  // when Pixels would return some.
  if (Document(rt) || Lender(rt)) return nullptr;
  return Pixels(rt);
}

DeviceContext& NewDc(Object* owner, bool memory) {
  const int32_t handle = NextHandle();
  DeviceContext& dc = T().dcs[handle];
  dc.handle = handle;
  dc.owner = owner;
  dc.memory = memory;
  dc.bitmap = memory ? DefaultBitmap() : 0;
  dc.brush = StockObject(0);   // white brush
  dc.pen = StockObject(7);     // black pen
  dc.font = StockObject(13);   // system font
  if (owner)
    if (Canvas* c = owner->GetCanvas()) dc.canvas.font = c->font;
  return dc;
}

DeviceContext* FindDc(Runtime& rt, int32_t handle) {
  auto it = T().dcs.find(handle);
  if (it != T().dcs.end()) return &it->second;
  // A canvas handle of the class library is a device context of its own,
  // kept under that number from its first use on.
  Object* owner = CanvasOwner(rt, handle);
  if (!owner) return nullptr;
  // Stored under the class library's own number rather than one from NextHandle, so later lookups
  // find it in the map; it is never a memory context and has no bitmap.
  DeviceContext& dc = T().dcs[handle];
  dc.handle = handle;
  dc.owner = owner;
  dc.brush = StockObject(0);
  dc.pen = StockObject(7);
  dc.font = StockObject(13);
  dc.canvas.font = owner->GetCanvas()->font;
  return &dc;
}

bool EndDc(int32_t handle) { return T().dcs.erase(handle) > 0; }

GdiKind KindOf(Runtime& rt, int32_t handle) {
  // Checked in this order: stock handles, then the engine's own objects, then bitmap objects that
  // actually hold a picture.
  if (const int32_t stock = StockIndex(handle); stock >= 0) return StockKind(stock);
  auto it = T().objects.find(handle);
  if (it != T().objects.end()) return it->second.kind;
  if (Object* o = BitmapObject(rt, handle); o && o->PictureBitmap()) return GdiKind::kBitmap;
  return GdiKind::kNone;
}

Picture* BitmapPixels(Runtime& rt, int32_t handle) {
  if (handle == DefaultBitmap()) {
    // One shared 1 x 1 black picture serves every memory context that still has the default
    // bitmap, made on first request.
    if (T().defaultBitmap.Empty()) T().defaultBitmap.Resize(1, 1, 0);
    return &T().defaultBitmap;
  }
  auto it = T().objects.find(handle);
  if (it != T().objects.end()) return it->second.kind == GdiKind::kBitmap ? &it->second.picture : nullptr;
  Object* o = BitmapObject(rt, handle);
  return o ? o->PictureBitmap() : nullptr;
}

int32_t NewBitmap(int32_t width, int32_t height) {
  // The platform makes a 1 x 1 bitmap for a side of 0; sizes the engine's
  // pictures cannot take fail as the platform's do, with no bitmap.
  if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) return 0;
  // A zero side makes both sides 1, so 0 x 50 gives a 1 x 1 bitmap.
  if (width == 0 || height == 0) width = height = 1;
  if (int64_t{width} * height > kMaxPicturePixels) return 0;
  const int32_t handle = NextHandle();
  GdiObject& b = T().objects[handle];
  b.kind = GdiKind::kBitmap;
  b.picture.Resize(width, height, 0);
  return handle;
}

int32_t NewBrush(int32_t colour) {
  const int32_t handle = NextHandle();
  GdiObject& b = T().objects[handle];
  b.kind = GdiKind::kBrush;
  // Only the low 24 bits are kept, so 0x12345678 is stored as 0x345678.
  b.colour = colour & 0xFFFFFF;
  return handle;
}

int32_t BrushColour(int32_t handle) {
  static constexpr int32_t kStockBrushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  if (const int32_t stock = StockIndex(handle); stock >= 0) {
    if (stock < kNullBrushIndex) return kStockBrushes[stock];
    // The null brush, pens and fonts all answer -1.
    return stock == 18 ? 0xFFFFFF : -1;  // DC_BRUSH is white until set
  }
  auto it = T().objects.find(handle);
  return it != T().objects.end() && it->second.kind == GdiKind::kBrush ? it->second.colour : -1;
}

int32_t StockObject(int32_t index) {
  // Indices 9 and 20 name no stock object and give 0; the default bitmap, index 21, is reached
  // only through DefaultBitmap.
  if (index < 0 || index > 19 || StockKind(index) == GdiKind::kNone) return 0;
  return kFirstStock + 4 * index;
}

int32_t DefaultBitmap() { return kFirstStock + 4 * kDefaultBitmapIndex; }

bool BitmapInUse(int32_t bitmap, const DeviceContext* except) {
  // The shared default bitmap never counts as in use, so selecting it elsewhere never blocks
  // anything.
  if (bitmap == DefaultBitmap()) return false;
  for (const auto& [handle, dc] : T().dcs)
    if (&dc != except && dc.memory && dc.bitmap == bitmap) return true;
  return false;
}

bool DeleteGdiObject(int32_t handle) {
  // Stock objects report success but stay, since they are not held in the table.
  if (StockIndex(handle) >= 0) return StockKind(StockIndex(handle)) != GdiKind::kNone;  // stays
  auto it = T().objects.find(handle);
  if (it == T().objects.end()) return false;
  // Refused while any context, memory or not, still holds the handle as its bitmap or brush.
  for (const auto& [h, dc] : T().dcs)
    if (dc.bitmap == handle || dc.brush == handle) return false;
  T().objects.erase(it);
  return true;
}

}  // namespace basil
