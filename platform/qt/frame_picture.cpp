// Pictures of forms. Offscreen there is no window manager to draw frames,
// so a form's picture gets the classic frame the engine's sizes assume: the
// border of its border style, the caption bar with its text and buttons.
// With a display the window manager's frame is not part of the widget and
// the picture is the widget alone.
#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/qt/api.h"
#include "platform/qt/form.h"

namespace basil::qtl {
namespace {

const QColor kFace(192, 192, 192), kLight(255, 255, 255), kShadow(128, 128, 128), kDark(0, 0, 0),
    kCaption(0, 0, 128), kCaptionText(255, 255, 255);

// A raised 3-D edge two pixels wide around `r` (exclusive right and bottom).
void RaisedEdge(QPainter& p, const QRect& r) {
  p.setPen(kFace);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(kDark);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.setPen(kLight);
  p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
  p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
  p.setPen(kShadow);
  p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
  p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}

void CaptionButton(QPainter& p, const QRect& r, int glyph) {
  p.fillRect(r, kFace);
  RaisedEdge(p, r);
  p.setPen(QPen(kDark, 1));
  const QPoint c = r.center();
  switch (glyph) {
    case 0:  // close: a cross
      p.drawLine(c.x() - 3, c.y() - 3, c.x() + 3, c.y() + 3);
      p.drawLine(c.x() - 2, c.y() - 3, c.x() + 4, c.y() + 3);
      p.drawLine(c.x() + 3, c.y() - 3, c.x() - 3, c.y() + 3);
      p.drawLine(c.x() + 4, c.y() - 3, c.x() - 2, c.y() + 3);
      break;
    case 1:  // maximize: a window
      p.drawRect(c.x() - 4, c.y() - 4, 8, 7);
      p.drawLine(c.x() - 4, c.y() - 3, c.x() + 4, c.y() - 3);
      break;
    default:  // minimize: a bar
      p.fillRect(c.x() - 3, c.y() + 2, 6, 2, kDark);
      break;
  }
}

}  // namespace

QImage FramedPicture(const QImage& client, const QString& caption, int borderStyle, bool titleBar, int icons) {
  const int border = borderStyle == 0 ? 0 : (borderStyle == 2 || borderStyle == 5) ? 4 : 3;
  const bool tool = borderStyle == 4 || borderStyle == 5;
  const int captionHeight = borderStyle != 0 && titleBar ? (tool ? 15 : 19) : 0;
  if (border == 0 && captionHeight == 0) return client;
  QImage framed(client.width() + 2 * border, client.height() + 2 * border + captionHeight, QImage::Format_RGB32);
  framed.fill(kFace);
  QPainter p(&framed);
  RaisedEdge(p, framed.rect());
  if (captionHeight) {
    const QRect bar(border, border, client.width(), captionHeight - 1);
    p.fillRect(bar, kCaption);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(tool ? 10 : 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kCaptionText);
    int right = bar.right() - 1;
    const int size = captionHeight - 5;
    if (icons & 1) {  // the system menu brings the close button
      CaptionButton(p, QRect(right - size - 1, bar.top() + 2, size + 2, size), 0);
      right -= size + 4;
      if (!tool && borderStyle != 3 && (icons & 6)) {
        CaptionButton(p, QRect(right - size - 1, bar.top() + 2, size + 2, size), 1);
        CaptionButton(p, QRect(right - 2 * size - 3, bar.top() + 2, size + 2, size), 2);
        right -= 2 * size + 4;
      }
    }
    p.setPen(kCaptionText);
    p.drawText(QRect(bar.left() + 4, bar.top(), right - bar.left() - 4, bar.height()),
               Qt::AlignVCenter | Qt::AlignLeft, caption);
  }
  p.drawImage(border, border + captionHeight, client);
  return framed;
}

}  // namespace basil::qtl
