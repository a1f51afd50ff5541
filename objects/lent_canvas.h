// The canvas of a control the layer draws and the program owner-draws (list
// boxes, combo boxes, headers). It has no picture of its own: while the
// control's draw-item or draw-section event runs, it draws with the painter
// the layer lends for the item; outside those events there is nothing to
// draw on (the control's next paint would cover it at once), so the
// operations change the canvas state and draw nothing, and the pixel query
// gives -1.
#pragma once
#include "objects/canvas_core.h"
#include "objects/object.h"
#include "platform/colours.h"

namespace basil {

inline constexpr int32_t kClHighlight = static_cast<int32_t>(0x8000000D);
inline constexpr int32_t kClHighlightText = static_cast<int32_t>(0x8000000E);

class LentCanvas final : public Canvas {
 public:
  explicit LentCanvas(Control& owner) : owner_(owner) {}
  Picture* Pixels(Runtime&) override { return nullptr; }
  BasilHandle Lender(Runtime&) override { return lending_ ? owner_.handle : 0; }
  void OwnerSize(int32_t* width, int32_t* height) override {
    *width = owner_.ClientWidth(), *height = owner_.ClientHeight();
  }

  // The state an item is drawn with, as the class library sets it before
  // the draw event: the control's font, its colour as a solid brush; a
  // selected item in the highlight colours.
  void Prepare(bool selected) {
    font = owner_.font;
    brushStyle = 0;
    brushColor = selected ? kClHighlight : owner_.color;
    if (selected) font.color = kClHighlightText;
  }

  // The canvas as a member finds it: outside the draw events it measures
  // in the control's font.
  Canvas* Current() {
    if (!lending_) font = owner_.font;
    return this;
  }

  // Lends for the scope's lifetime (the draw event's handler).
  class Lending {
   public:
    explicit Lending(LentCanvas& canvas) : canvas_(canvas), was_(canvas.lending_) { canvas.lending_ = true; }
    ~Lending() { canvas_.lending_ = was_; }
    Lending(const Lending&) = delete;
    Lending& operator=(const Lending&) = delete;

   private:
    LentCanvas& canvas_;
    bool was_;
  };

 private:
  Control& owner_;
  bool lending_ = false;
};

}  // namespace basil
