#include "objects/align.h"

namespace basil {

void AlignChildren(Control& container) {
  int32_t left = 0, top = 0, right = container.ClientWidth(), bottom = container.ClientHeight();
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
      if (nw < 0) nw = 0;
      if (nh < 0) nh = 0;
      const bool resized = nw != c->width || nh != c->height;
      c->SetBounds(x, y, nw, nh);
      if (resized && !c->children.empty()) AlignChildren(*c);
    }
  }
}

}  // namespace basil
