// The painter of an owner-draw event. While the layer raises a draw-item
// or draw-section event it lends the painter that draws the item to the
// control's canvas: drawing the engine asks for on that control's canvas
// during the event goes through this painter, clipped to what Qt paints.
// Outside such an event a control has no borrowed painter.
#pragma once
#include "platform/gui_abi.h"

class QPainter;

namespace basil::qtl {

// Lends `painter` as `handle`'s canvas for the scope's lifetime (scopes
// nest: the innermost lender wins, the previous one comes back).
class BorrowedPainter {
 public:
  BorrowedPainter(BasilHandle handle, QPainter* painter);
  ~BorrowedPainter();
  BorrowedPainter(const BorrowedPainter&) = delete;
  BorrowedPainter& operator=(const BorrowedPainter&) = delete;

 private:
  BasilHandle handle_;
  QPainter* previous_;
};

// The painter lent to `handle`'s canvas now; null when none is.
QPainter* LentPainter(BasilHandle handle);

}  // namespace basil::qtl
