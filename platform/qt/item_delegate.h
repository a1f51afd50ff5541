// How list and combo box items are drawn and sized: rows of the class
// library's item height, tab characters at tab stops, and owner-drawn
// items drawn by the program's draw-item handler on the live painter.
#pragma once
#include <QStyledItemDelegate>

#include "platform/gui_abi.h"

namespace basil::qtl {

// What the delegate asks of the control it draws for.
class ItemLook {
 public:
  virtual ~ItemLook() = default;
  virtual BasilHandle lookHandle() = 0;
  virtual bool ownerDraw() = 0;
  // The row's height in pixels.
  virtual int rowHeight(int row) = 0;
  // Pixels between tab stops; 0: the font's default.
  virtual int tabWidth() { return 0; }
};

class ItemDelegate final : public QStyledItemDelegate {
 public:
  ItemDelegate(ItemLook& look, QObject* parent) : QStyledItemDelegate(parent), look_(look) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  ItemLook& look_;
};

}  // namespace basil::qtl
