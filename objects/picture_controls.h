// What images (class 43) and paint boxes (class 50) share: a control
// without a window that shows a picture of the engine's, as large as the
// control (at most 4096 pixels each way). The window layer shows that
// picture and raises a paint event whenever it paints the control; the
// class decides what the picture holds (a paint box: what its paint
// handler draws; an image: its picture, placed as its properties say).
#pragma once
#include "objects/canvas_core.h"
#include "objects/controls.h"

namespace basil {

struct PictureControl : Control {
  using Control::Control;
  Picture view;                // what the layer shows
  bool viewAttached = false;
  bool painting = false;       // inside its paint event

  bool Windowed() const override { return false; }
  // The colour under what it draws: its own, which follows the parent's.
  int32_t BackColour() const;
  // Sizes the view to the control (new parts in the back colour) and has
  // the layer show it; true when its size changed.
  bool FitView(Runtime& rt);
  // The view changed in `area`: the layer shows it (at its next paint when
  // the control is painting now).
  void ShowArea(Runtime& rt, Rect area);
};

// The canvas that draws on a control's own picture.
class ControlCanvas : public Canvas {
 public:
  explicit ControlCanvas(PictureControl& owner) : owner_(owner) {}
  void OwnerSize(int32_t* width, int32_t* height) override {
    *width = owner_.width, *height = owner_.height;
  }

 protected:
  PictureControl& owner_;
};

}  // namespace basil
