// The engine's gdi32: device contexts, bitmaps and brushes behind synthetic
// handles, drawing on the engine's own pictures. A device context of a
// window draws on the window's canvas (a form's backing picture); a memory
// device context draws on the bitmap selected into it. Canvas handles the
// class library gives out (paint boxes, images, bitmap objects) are device
// contexts too, and a bitmap object's handle can be selected like a bitmap.
//
// Handles are numbers from 0x0C000000 up, never reused, so a stale one is
// simply unknown: every function fails on it the way the platform's does,
// nothing reads freed memory.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/runtime.h"
#include "objects/canvas_core.h"

namespace basil {

struct Object;
struct DeviceContext;

// What a device context draws with: its own canvas state (brush, text
// colours, font), over the pictures its target has.
class DcCanvas final : public Canvas {
 public:
  explicit DcCanvas(DeviceContext& dc) : dc_(dc) {}
  Picture* Pixels(Runtime& rt) override;
  BasilHandle Document(Runtime& rt) override;
  BasilHandle Lender(Runtime& rt) override;
  void Changed(Runtime& rt, Rect area) override;
  void OwnerSize(int32_t* width, int32_t* height) override;
  // The pixels that can be read and written directly; nullptr for a target
  // that has none (the screen, a printed page, a control's lent painter).
  Picture* OwnedPixels(Runtime& rt);

 private:
  Canvas* Owner();
  DeviceContext& dc_;
};

struct DeviceContext {
  int32_t handle = 0;
  Object* owner = nullptr;      // a window's or a canvas handle's object
  bool memory = false;          // made by CreateCompatibleDC
  bool fromWindow = false;      // made by GetDC (ReleaseDC ends it)
  int32_t bitmap = 0;           // memory: the bitmap selected
  int32_t brush = 0;            // the brush selected
  int32_t pen = 0, font = 0;    // kept for SelectObject's answers
  int32_t textColor = 0;        // 0x00BBGGRR
  int32_t bkColor = 0xFFFFFF;
  int32_t bkMode = 2;           // 1 transparent, 2 opaque
  int32_t stretchMode = 1;
  DcCanvas canvas{*this};
};

enum class GdiKind : uint8_t { kNone, kBitmap, kBrush, kPen, kFont };

// The device context of a handle (made on first use for a canvas handle);
// nullptr for a handle that names none.
DeviceContext* FindDc(Runtime& rt, int32_t handle);
// A new device context: a memory one, or one of a window (owner nullptr:
// the screen, which has no pixels to draw on).
DeviceContext& NewDc(Object* owner, bool memory);
// Ends a device context; false for a handle that names none.
bool EndDc(int32_t handle);

// The kind of GDI object a handle names (bitmap objects count as bitmaps).
GdiKind KindOf(Runtime& rt, int32_t handle);
// A bitmap's pixels; nullptr for a handle that is no bitmap.
Picture* BitmapPixels(Runtime& rt, int32_t handle);
// A new bitmap, `width` x `height`, black; 0 for a size the engine refuses.
int32_t NewBitmap(int32_t width, int32_t height);
// A new solid brush; its colour by handle (stock brushes too).
int32_t NewBrush(int32_t colour);
// The brush's colour, -1 for the null brush or a handle that is no brush.
int32_t BrushColour(int32_t handle);
// Stock objects by index (0 for an index that names none).
int32_t StockObject(int32_t index);
// The bitmap a memory device context starts with (1 x 1).
int32_t DefaultBitmap();
// Whether the bitmap is selected into any device context but `except`.
bool BitmapInUse(int32_t bitmap, const DeviceContext* except);
// Deletes a bitmap or a brush; false for an unknown handle, a stock
// object, or one still selected into a device context.
bool DeleteGdiObject(int32_t handle);

void AddGdiShims();

}  // namespace basil
