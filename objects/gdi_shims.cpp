// gdi32 (and the user32 functions that hand out or fill device contexts):
// device contexts, bitmaps, brushes, blits with the raster operations,
// pixels and rectangle fills. Text output is in gdi_text_shims.cpp.
#include <algorithm>

#include "objects/gdi.h"
#include "objects/object.h"
#include "objects/window_messages.h"
#include "platform/colours.h"
#include "platform/shim_args.h"

namespace basil {

std::span<const ShimEntry> GdiTextShims();

namespace {

using Args = std::span<ShimArg>;

const ShimArg& At(Args a, size_t i) {
  static const ShimArg none{};
  return i < a.size() ? a[i] : none;
}

constexpr int32_t kClrInvalid = -1;  // 0xFFFFFFFF
// Coordinates are kept this near the origin, so that no sum overflows.
constexpr int64_t kFar = int64_t{1} << 24;

int32_t Near(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kFar, kFar)); }

DeviceContext* Dc(const ShimArg& a) { return FindDc(TheRuntime(), a.value); }

// GetDC(window): a device context of the window's canvas; window 0 is the
// screen, which has no pixels of the engine's to draw on.
ShimResult GetDC(Args a) {
  const int32_t window = At(a, 0).value;
  Object* owner = nullptr;
  if (window != 0) {
    owner = ObjectOfWindow(TheRuntime(), window);
    if (!owner) return Int(0);
  }
  DeviceContext& dc = NewDc(owner, false);
  dc.fromWindow = true;
  return Int(dc.handle);
}

// ReleaseDC(window, dc): 1 when the context was one GetDC gave.
ShimResult ReleaseDC(Args a) {
  DeviceContext* dc = Dc(At(a, 1));
  if (!dc || !dc->fromWindow) return Int(0);
  return Int(EndDc(dc->handle) ? 1 : 0);
}

ShimResult CreateCompatibleDC(Args a) {
  if (At(a, 0).value != 0 && !Dc(At(a, 0))) return Int(0);
  return Int(NewDc(nullptr, true).handle);
}

// DeleteDC(dc): ends a context this library made; a canvas handle of the
// class library is its owner's to end.
ShimResult DeleteDC(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  if (!dc || !(dc->memory || dc->fromWindow)) return Int(0);
  return Int(EndDc(dc->handle) ? 1 : 0);
}

// CreateCompatibleBitmap(dc, width, height): a colour bitmap, black.
ShimResult CreateCompatibleBitmap(Args a) {
  if (!Dc(At(a, 0))) return Int(0);
  return Int(NewBitmap(At(a, 1).value, At(a, 2).value));
}

ShimResult CreateSolidBrush(Args a) { return Int(NewBrush(At(a, 0).value)); }
ShimResult GetStockObject(Args a) { return Int(StockObject(At(a, 0).value)); }
ShimResult DeleteObject(Args a) { return Int(DeleteGdiObject(At(a, 0).value) ? 1 : 0); }

// SelectObject(dc, object): returns the object of that kind it replaces.
// A bitmap goes only into a memory context, and into one at a time.
ShimResult SelectObject(Args a) {
  Runtime& rt = TheRuntime();
  DeviceContext* dc = Dc(At(a, 0));
  const int32_t object = At(a, 1).value;
  if (!dc) return Int(0);
  int32_t* slot = nullptr;
  switch (KindOf(rt, object)) {
    case GdiKind::kBitmap:
      if (!dc->memory || BitmapInUse(object, dc)) return Int(0);
      slot = &dc->bitmap;
      break;
    case GdiKind::kBrush: slot = &dc->brush; break;
    case GdiKind::kPen: slot = &dc->pen; break;
    case GdiKind::kFont: slot = &dc->font; break;
    case GdiKind::kNone: return Int(0);
  }
  const int32_t previous = *slot;
  *slot = object;
  return Int(previous);
}

// The colour a FillRect brush stands for: a brush handle, or a system
// colour index plus one. -1 for the null brush, nullopt for no brush.
std::optional<int32_t> FillColour(int32_t brush) {
  if (brush >= 1 && brush <= 31) return CanvasColour(static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(brush - 1)));
  const int32_t colour = BrushColour(brush);
  if (colour >= 0) return colour;
  if (KindOf(TheRuntime(), brush) == GdiKind::kBrush) return -1;  // the null brush
  return std::nullopt;
}

void Fill(DeviceContext& dc, Rect r, int32_t colour) {
  Runtime& rt = TheRuntime();
  if (r.l >= r.r || r.t >= r.b) return;
  if (Picture* p = dc.canvas.OwnedPixels(rt)) {
    FillPixels(p->View(), Clipped(r, p->Width(), p->Height()), PixelOf(colour));
    dc.canvas.Changed(rt, r);
  } else {
    dc.canvas.FillRect(rt, r.l, r.t, r.r, r.b, colour);
  }
}

// FillRect(dc, rect, brush): right and bottom edges excluded; a rectangle
// given the wrong way round fills nothing.
ShimResult FillRect(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  if (!dc) return Int(0);
  const std::optional<int32_t> colour = FillColour(At(a, 2).value);
  if (!colour) return Int(0);
  int32_t rect[4];
  ShimRead(At(a, 1), rect, sizeof rect);
  if (*colour >= 0) Fill(*dc, Rect{Near(rect[0]), Near(rect[1]), Near(rect[2]), Near(rect[3])}, *colour);
  return Int(1);
}

// Whether a raster operation reads the source: its truth table differs
// between source bits set and clear.
bool UsesSource(int32_t rop) {
  const uint32_t op = static_cast<uint32_t>(rop) >> 16 & 0xFF;
  return ((op >> 2) ^ op) & 0x33;
}

// The blit behind BitBlt, StretchBlt and PatBlt: `from` of the source
// context (or none when the operation reads no source) onto `to`, by the
// raster operation's truth table with the destination's brush as pattern.
int32_t Blit(const ShimArg& dest, Rect to, const ShimArg& source, Rect from, int32_t rop) {
  Runtime& rt = TheRuntime();
  DeviceContext* d = Dc(dest);
  if (!d) return 0;
  DeviceContext* s = nullptr;
  if (UsesSource(rop) && !(s = Dc(source))) return 0;
  Picture* out = d->canvas.OwnedPixels(rt);
  if (!out || out->Empty()) return 1;  // nothing of ours to draw on
  CopyStyle style;
  style.copyMode = static_cast<uint32_t>(rop);
  const int32_t brush = BrushColour(d->brush);
  style.pattern = PixelOf(brush < 0 ? 0 : brush);
  if (!s) {
    StretchCopy(out->View(), to, out->View(), to, style);
  } else {
    const Picture* in = s->canvas.OwnedPixels(rt);
    if (!in || in->Empty()) return 1;
    if (in == out) {
      // A copy within one picture reads the pixels as they were before it.
      Picture before;
      before.CopyFrom(*in);
      StretchCopy(out->View(), to, before.View(), from, style);
    } else {
      StretchCopy(out->View(), to, in->View(), from, style);
    }
  }
  d->canvas.Changed(rt, Normalised(to.l, to.t, to.r, to.b));
  return 1;
}

Rect Span(const ShimArg& x, const ShimArg& y, const ShimArg& w, const ShimArg& h) {
  const int32_t l = Near(x.value), t = Near(y.value);
  return Rect{l, t, Near(int64_t{l} + Near(w.value)), Near(int64_t{t} + Near(h.value))};
}

// BitBlt(dest, x, y, width, height, source, sx, sy, rop).
ShimResult BitBlt(Args a) {
  const Rect to = Span(At(a, 1), At(a, 2), At(a, 3), At(a, 4));
  const Rect from{Near(At(a, 6).value), Near(At(a, 7).value), Near(int64_t{Near(At(a, 6).value)} + (to.r - to.l)),
                  Near(int64_t{Near(At(a, 7).value)} + (to.b - to.t))};
  return Int(Blit(At(a, 0), to, At(a, 5), from, At(a, 8).value));
}

// StretchBlt(dest, x, y, w, h, source, sx, sy, sw, sh, rop): a negative
// width or height mirrors.
ShimResult StretchBlt(Args a) {
  const Rect to = Span(At(a, 1), At(a, 2), At(a, 3), At(a, 4));
  const Rect from = Span(At(a, 6), At(a, 7), At(a, 8), At(a, 9));
  return Int(Blit(At(a, 0), to, At(a, 5), from, At(a, 10).value));
}

// PatBlt(dest, x, y, w, h, rop): the operations without a source.
ShimResult PatBlt(Args a) {
  const int32_t rop = At(a, 5).value;
  if (UsesSource(rop)) return Int(0);
  const Rect to = Span(At(a, 1), At(a, 2), At(a, 3), At(a, 4));
  return Int(Blit(At(a, 0), to, ShimArg{}, to, rop));
}

ShimResult SetStretchBltMode(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  const int32_t mode = At(a, 1).value;
  if (!dc || mode < 1 || mode > 4) return Int(0);
  const int32_t previous = dc->stretchMode;
  dc->stretchMode = mode;
  return Int(previous);
}

// GetPixel(dc, x, y): the colour, CLR_INVALID outside the picture.
ShimResult GetPixel(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  if (!dc) return Int(kClrInvalid);
  Picture* p = dc->canvas.OwnedPixels(TheRuntime());
  const int32_t x = At(a, 1).value, y = At(a, 2).value;
  if (!p || !p->View().Contains(x, y)) return Int(kClrInvalid);
  return Int(ColourOf(p->View().Get(x, y)));
}

// SetPixel(dc, x, y, colour): the colour set, -1 outside the picture.
ShimResult SetPixel(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  if (!dc) return Int(-1);
  Runtime& rt = TheRuntime();
  Picture* p = dc->canvas.OwnedPixels(rt);
  const int32_t x = At(a, 1).value, y = At(a, 2).value, colour = At(a, 3).value & 0xFFFFFF;
  if (!p || !p->View().Contains(x, y)) return Int(-1);
  p->View().Set(x, y, PixelOf(colour));
  dc->canvas.Changed(rt, Rect{x, y, x + 1, y + 1});
  return Int(colour);
}

ShimResult SetPixelV(Args a) { return Int(SetPixel(a).integer == -1 ? 0 : 1); }

const ShimEntry kGdi[] = {
    {"user32", "GetDC", GetDC},
    {"user32", "GetWindowDC", GetDC},
    {"user32", "ReleaseDC", ReleaseDC},
    {"user32", "FillRect", FillRect},
    {"gdi32", "CreateCompatibleDC", CreateCompatibleDC},
    {"gdi32", "DeleteDC", DeleteDC},
    {"gdi32", "CreateCompatibleBitmap", CreateCompatibleBitmap},
    {"gdi32", "CreateSolidBrush", CreateSolidBrush},
    {"gdi32", "GetStockObject", GetStockObject},
    {"gdi32", "DeleteObject", DeleteObject},
    {"gdi32", "SelectObject", SelectObject},
    {"gdi32", "BitBlt", BitBlt},
    {"gdi32", "StretchBlt", StretchBlt},
    {"gdi32", "PatBlt", PatBlt},
    {"gdi32", "SetStretchBltMode", SetStretchBltMode},
    {"gdi32", "GetPixel", GetPixel},
    {"gdi32", "SetPixel", SetPixel},
    {"gdi32", "SetPixelV", SetPixelV},
};

}  // namespace

void AddGdiShims() {
  AddShims(kGdi);
  AddShims(GdiTextShims());
}

}  // namespace basil
