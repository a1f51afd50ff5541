#include "objects/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace basil {

Rect Normalised(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Rect Clipped(Rect r, int32_t width, int32_t height) {
  Rect c{std::max(r.l, 0), std::max(r.t, 0), std::min(r.r, width), std::min(r.b, height)};
  if (c.r < c.l) c.r = c.l;
  if (c.b < c.t) c.b = c.t;
  return c;
}

void FillPixels(PixelView view, Rect rect, uint32_t pixel) {
  const Rect c = Clipped(rect, view.width, view.height);
  for (int32_t y = c.t; y < c.b; ++y) std::fill(view.Row(y) + c.l, view.Row(y) + c.r, pixel | kOpaque);
}

// A scan-line fill: each run of the area is filled whole, and the rows
// above and below are searched for the runs that touch it.
void FloodFill(PixelView v, int32_t x, int32_t y, uint32_t surface, uint32_t fill) {
  surface &= kPixelMask, fill &= kPixelMask;
  if (!v.Contains(x, y) || v.Get(x, y) != surface || surface == fill) return;
  struct Seed {
    int32_t x, y;
  };
  std::vector<Seed> seeds{{x, y}};
  const uint32_t written = fill | kOpaque;
  while (!seeds.empty()) {
    const Seed s = seeds.back();
    seeds.pop_back();
    uint32_t* row = v.Row(s.y);
    if ((row[s.x] & kPixelMask) != surface) continue;
    int32_t l = s.x, r = s.x;
    while (l > 0 && (row[l - 1] & kPixelMask) == surface) --l;
    while (r + 1 < v.width && (row[r + 1] & kPixelMask) == surface) ++r;
    std::fill(row + l, row + r + 1, written);
    for (int32_t ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= v.height) continue;
      const uint32_t* next = v.Row(ny);
      for (int32_t i = l; i <= r; ++i) {
        if ((next[i] & kPixelMask) != surface) continue;
        seeds.push_back({i, ny});
        while (i <= r && (next[i] & kPixelMask) == surface) ++i;
      }
    }
  }
}

uint32_t Rop3(uint8_t op, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(op >> i & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & kPixelMask;
}

namespace {

// One destination pixel of a copy: the common operations directly, any
// other through the truth table.
inline uint32_t Combine(uint8_t op, uint32_t p, uint32_t s, uint32_t d) {
  switch (op) {
    case 0xCC: return s;          // source copy
    case 0x66: return s ^ d;      // source invert
    case 0x88: return s & d;      // source and
    case 0xEE: return s | d;      // source paint
    case 0x33: return ~s & kPixelMask;
    case 0x55: return ~d & kPixelMask;
    case 0x00: return 0;
    case 0xFF: return kPixelMask;
    default: return Rop3(op, p, s, d);
  }
}

// Where destination offset u (0 .. dn-1) of a run of dn pixels takes its
// source from, in a run of sn pixels starting at s0; `mirror` reverses it.
inline int64_t SourceAt(int64_t u, int64_t dn, int64_t sn, int64_t s0, bool mirror) {
  // Both runs may be nearly 2^32 long: the product needs more than 64 bits.
  const int64_t k = static_cast<int64_t>(static_cast<__int128>(u) * sn / dn);
  return mirror ? s0 + sn - 1 - k : s0 + k;
}

}  // namespace

void StretchCopy(PixelView dest, Rect to, PixelView source, Rect from, const CopyStyle& style) {
  const int64_t dw = int64_t{to.r} - to.l, dh = int64_t{to.b} - to.t;
  const int64_t sw = int64_t{from.r} - from.l, sh = int64_t{from.b} - from.t;
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  const bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
  const Rect d = Normalised(to.l, to.t, to.r, to.b), s = Normalised(from.l, from.t, from.r, from.b);
  const int64_t dn = int64_t{d.r} - d.l, dm = int64_t{d.b} - d.t, sn = int64_t{s.r} - s.l, sm = int64_t{s.b} - s.t;
  const Rect c = Clipped(d, dest.width, dest.height);
  const uint8_t op = static_cast<uint8_t>(style.copyMode >> 16);
  const uint32_t pattern = style.pattern & kPixelMask;
  for (int32_t y = c.t; y < c.b; ++y) {
    const int64_t sy = SourceAt(y - int64_t{d.t}, dm, sm, s.t, mirrorY);
    if (sy < 0 || sy >= source.height) continue;
    const uint32_t* in = source.Row(static_cast<int32_t>(sy));
    uint32_t* out = dest.Row(y);
    for (int32_t x = c.l; x < c.r; ++x) {
      const int64_t sx = SourceAt(x - int64_t{d.l}, dn, sn, s.l, mirrorX);
      if (sx < 0 || sx >= source.width) continue;
      const uint32_t px = in[sx] & kPixelMask;
      if (px == style.transparent) continue;
      out[x] = Combine(op, pattern, px, out[x] & kPixelMask) | kOpaque;
    }
  }
}

void Rotate(PixelView in, PixelView out, double xc, double yc, double degrees) {
  const double t = -degrees * M_PI / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  const double hx = xc - xc * c - yc * s, hy = yc + xc * s - yc * c;
  const uint32_t corner = in.width > 0 && in.height > 0 ? in.Get(0, 0) : 0;
  for (int32_t m = 0; m < out.height; ++m) {
    for (int32_t o = 0; o < out.width; ++o) {
      // Half to even, as the rounding of the language; a value beyond any
      // picture (or not a number) is simply outside.
      const double sx = std::nearbyint(o * c + m * s + hx), sy = std::nearbyint(m * c - o * s + hy);
      uint32_t px = corner;
      if (sx >= 0 && sy >= 0 && sx < out.width && sy < out.height && in.Contains(static_cast<int64_t>(sx), static_cast<int64_t>(sy)))
        px = in.Get(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      out.Set(o, m, px);
    }
  }
}

}  // namespace basil
