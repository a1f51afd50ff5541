#include "platform/qt/owner_draw.h"

#include <unordered_map>

#include "platform/qt/painting.h"

namespace basil::qtl {
namespace {

std::unordered_map<BasilHandle, QPainter*>& Lent() {
  static auto* lent = new std::unordered_map<BasilHandle, QPainter*>;
  return *lent;
}

}  // namespace

BorrowedPainter::BorrowedPainter(BasilHandle handle, QPainter* painter) : handle_(handle), previous_(LentPainter(handle)) {
  Lent()[handle] = painter;
}

BorrowedPainter::~BorrowedPainter() {
  // The painter's state is the lender's again: what the canvases gave it
  // is forgotten.
  PainterReset(Lent()[handle_]);
  if (previous_) Lent()[handle_] = previous_;
  else Lent().erase(handle_);
}

QPainter* LentPainter(BasilHandle handle) {
  auto it = Lent().find(handle);
  return it == Lent().end() ? nullptr : it->second;
}

}  // namespace basil::qtl
