/*
 * Paints list rows. Each row gets its background fill, is offered to the program's draw-item
 * handler through the look when owner drawing is on, and falls back to plain text when the handler
 * does not answer. The size hint takes its width from the text and its height from the look.
 */
#include "platform/qt/item_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

#include "platform/qt/layer.h"
#include "platform/qt/owner_draw.h"

namespace basil::qtl {

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  // The class library fills the item and sets the highlight colours before
  // the program draws it.
  painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
  const QColor pen = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  bool drawn = false;
  Guard([&] {
    // Without owner drawing the handler is never raised and the plain text below is drawn.
    if (!look_.ownerDraw()) return;
    BasilEvent e{};
    e.key = index.row();
    e.x = option.rect.x();
    e.y = option.rect.y();
    e.w = option.rect.width();
    e.h = option.rect.height();
    e.button = selected ? 1 : 0;
    painter->save();
    painter->setPen(pen);
    {
      BorrowedPainter lend(look_.lookHandle(), painter);
      Raise(look_.lookHandle(), BASIL_EV_DRAW_ITEM, e);
    }
    painter->restore();
    // A nonzero answer means the program drew the row itself, and the fill above stays under its
    // drawing.
    drawn = e.answer != 0;
  });
  if (drawn) return;
  // Text from 2 pixels in, tabs at the stops.
  const QString text = index.data(Qt::DisplayRole).toString();
  QTextOption options(Qt::AlignLeft | Qt::AlignVCenter);
  options.setWrapMode(QTextOption::NoWrap);
  const int tab = look_.tabWidth();
  // A tab width of zero or less falls back to eight widths of 'x'.
  options.setTabStopDistance(tab > 0 ? tab : 8 * option.fontMetrics.horizontalAdvance(QLatin1Char('x')));
  painter->save();
  painter->setFont(option.font);
  painter->setPen(pen);
  painter->drawText(QRectF(option.rect.adjusted(2, 0, -2, 0)), text, options);
  painter->restore();
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  // The extra 4 matches the 2-pixel inset on each side of the drawn text.
  return {option.fontMetrics.horizontalAdvance(text) + 4, look_.rowHeight(index.row())};
}

}  // namespace basil::qtl
