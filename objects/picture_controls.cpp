/*
 * Sizes a windowless control's picture to the control, within 4096 on each side, and asks the
 * window layer to show it or parts of it.
 */
#include "objects/picture_controls.h"

#include <algorithm>

namespace basil {
namespace {

// Larger controls show their top-left part only.
constexpr int32_t kMaxView = 4096;

}  // namespace

int32_t PictureControl::BackColour() const {
  const int32_t c = ResolveColour(color);
  // A negative result falls back to the button-face colour.
  return c < 0 ? ResolveColour(kClBtnFace) : c;
}

bool PictureControl::FitView(Runtime& rt) {
  const int32_t w = std::clamp(width, 0, kMaxView), h = std::clamp(height, 0, kMaxView);
  // Already attached at this size: no resize or re-attach.
  if (viewAttached && w == view.Width() && h == view.Height()) return false;
  view.Resize(w, h, PixelOf(BackColour()));
  const BasilSurface s = view.Surface();
  Layer(rt).raster.attach(handle, &s);
  viewAttached = true;
  return true;
}

void PictureControl::ShowArea(Runtime& rt, Rect area) {
  if (painting || !handle) return;
  const Rect r = Clipped(area, view.Width(), view.Height());
  // Only a non-empty clipped area is shown.
  if (r.l < r.r && r.t < r.b) Layer(rt).raster.show(handle, r.l, r.t, r.r, r.b);
}

}  // namespace basil
