/*
 * Places the container's children in five passes, one per alignment, each taking its children from
 * a rectangle that starts as the container's AlignArea and shrinks from the edge it fills;
 * children aligned kAlNone are never placed.
 */
#include "objects/align.h"

namespace basil {

void AlignChildren(Control& container) {
  const Control::Area area = container.AlignArea();
  int32_t left = area.left, top = area.top, right = area.right, bottom = area.bottom;
  for (uint8_t pass : {kAlTop, kAlBottom, kAlLeft, kAlRight, kAlClient}) {
    for (Control* c : container.children) {
      if (c->align != pass || !c->visible) continue;
      const int32_t w = c->width, h = c->height;
      int32_t x = left, y = top, nw = right - left, nh = bottom - top;
      switch (pass) {
        case kAlTop: nh = h, top += h; break;
        case kAlBottom: nh = h, y = bottom - h, bottom -= h; break;
        case kAlLeft: nw = w, left += w; break;
        case kAlRight: nw = w, x = right - w, right -= w; break;
        default: break;
      }
      // A too-big edge child can push the edges past each other: with top 0 and bottom 40, a
      // 60-high top child makes top 60, so a later client child gets 40 - 60 = -20, clamped here
      // to 0.
      if (nw < 0) nw = 0;
      if (nh < 0) nh = 0;
      // A new size aligns the child's own children (SetBounds).
      c->SetBounds(x, y, nw, nh);
    }
  }
}

}  // namespace basil
