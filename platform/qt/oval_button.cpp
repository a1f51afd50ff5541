// Oval buttons: an ellipse drawn here, raised (or sunken while pressed or
// down) in its highlight and shadow colours, with the glyph and caption in
// the middle. The mask is the ellipse, so the button takes the mouse only
// inside it and a press on a corner reaches whatever lies below.
#include <QAbstractButton>
#include <QPainter>
#include <QResizeEvent>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/glyph.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class OvalButton;

// The Qt side of an oval button: it draws nothing itself and hands painting to its owner.
class Oval final : public QAbstractButton {
 public:
  explicit Oval(OvalButton& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent* e) override {
    QAbstractButton::resizeEvent(e);
    // The mask is rebuilt on every resize because it is the ellipse inscribed in the current
    // rectangle.
    setMask(QRegion(rect(), QRegion::Ellipse));
  }
  // Qt asks hitButton whether a press or release counts toward a click; testing the same ellipse
  // as the mask keeps the two in agreement.
  bool hitButton(const QPoint& at) const override { return QRegion(rect(), QRegion::Ellipse).contains(at); }

 private:
  OvalButton& owner_;
};

class OvalButton final : public Control {
 public:
  explicit OvalButton(BasilHandle handle) : Control(handle, new Oval(*this)), props_(kNumbers, kTexts) {
    // With clicksFromMouse returning false, the click event is raised from Qt's clicked signal;
    // the button is the connection's context, so the connection ends with the widget.
    QObject::connect(button(), &QAbstractButton::clicked, button(), [this] { Guard([&] { Raise(this->handle(), BASIL_EV_CLICK); }); });
  }

  // widget_ is the Oval made in the constructor, so the cast holds.
  QAbstractButton* button() { return static_cast<QAbstractButton*>(widget_); }
  void repaint(double = 0) { widget_->update(); }
  // The caption is kept as the button's text, which paint reads back for drawing.
  void repaintText(const QString& text) {
    button()->setText(text);
    widget_->update();
  }
  void paint(QPainter& p);

  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action != BASIL_ACT_SET_GLYPH) return Control::invoke(action, args, text);
    // QByteArray copies the bytes, so the engine's buffer is not referenced after the call; null
    // data gives an empty glyph.
    glyph_ = QByteArray(text.data ? text.data : "", static_cast<qsizetype>(text.data ? text.size : 0));
    widget_->update();
    return 0;
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }
  bool clicksFromMouse() override { return false; }
  bool windowless() override { return true; }
  // The face colour is kept here; until one is set face_ is invalid and paint falls back to the
  // palette's button colour.
  void paintColor(const QColor& color) override {
    face_ = color;
    widget_->update();
  }

 private:
  // Defaults: a spacing of 4 pixels, one glyph, white highlight and grey shadow; every change only
  // repaints, and none reads live.
  static constexpr NumberProp<OvalButton> kNumbers[] = {
      {BASIL_PROP_DOWN, 0, &OvalButton::repaint, nullptr},
      {BASIL_PROP_FLAT, 0, &OvalButton::repaint, nullptr},
      {BASIL_PROP_SPACING, 4, &OvalButton::repaint, nullptr},
      {BASIL_PROP_LAYOUT, 0, &OvalButton::repaint, nullptr},
      {BASIL_PROP_NUM_GLYPHS, 1, &OvalButton::repaint, nullptr},
      {BASIL_PROP_HIGHLIGHT_COLOR, 0xFFFFFF, &OvalButton::repaint, nullptr},
      {BASIL_PROP_SHADOW_COLOR, 0x808080, &OvalButton::repaint, nullptr},
      {BASIL_PROP_TRANSPARENT, 0, &OvalButton::repaint, nullptr},
      {BASIL_PROP_TRANSPARENT_COLOR, -1, &OvalButton::repaint, nullptr},
  };
  static constexpr TextProp<OvalButton> kTexts[] = {
      {BASIL_PROP_CAPTION, &OvalButton::repaintText, nullptr},
  };
  Properties<OvalButton> props_;
  QByteArray glyph_;
  QColor face_;
};

void OvalButton::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
  // Qt draws a one-pixel outline one pixel past a rectangle's width, so shrinking right and bottom
  // by one keeps it inside: a 40 by 20 widget gives a rectangle reaching x=38, outlined up to
  // x=39.
  const QRect r = widget_->rect().adjusted(0, 0, -1, -1);
  // The button looks sunken while held by the mouse or while its down property is non-zero.
  const bool sunken = button()->isDown() || props_.stored(BASIL_PROP_DOWN) != 0;
  const QColor face = face_.isValid() ? face_ : widget_->palette().color(QPalette::Button);
  const QColor light = ToColor(props_.stored(BASIL_PROP_HIGHLIGHT_COLOR), Qt::white);
  const QColor dark = ToColor(props_.stored(BASIL_PROP_SHADOW_COLOR), QColor(128, 128, 128));
  // Transparent skips only the face fill; bevel and outline are still drawn.
  if (props_.stored(BASIL_PROP_TRANSPARENT) == 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(r);
  }
  p.setBrush(Qt::NoBrush);
  // A flat button shows its bevel only while sunken.
  if (props_.stored(BASIL_PROP_FLAT) == 0 || sunken) {
    // The lit half from upper right round to lower left, the shaded half
    // the other way; pressed, the other way round.
    p.setPen(QPen(sunken ? dark : light, 2));
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock, hence
    // the factor of 16.
    p.drawArc(r.adjusted(1, 1, -1, -1), 45 * 16, 180 * 16);
    p.setPen(QPen(sunken ? light : dark, 2));
    p.drawArc(r.adjusted(1, 1, -1, -1), 225 * 16, 180 * 16);
  }
  p.setPen(Qt::black);
  p.drawEllipse(r);
  // The glyph beside the caption, as the layout says; both centred.
  const QIcon icon = GlyphIcon(glyph_, static_cast<int>(props_.stored(BASIL_PROP_NUM_GLYPHS)),
                               ToColor(props_.stored(BASIL_PROP_TRANSPARENT_COLOR), QColor()));
  // The icon's first listed size is used, or 16 by 16 when it lists none; a disabled widget gets
  // Qt's disabled rendering.
  const QPixmap glyph = icon.isNull() ? QPixmap() : icon.pixmap(icon.availableSizes().value(0, QSize(16, 16)),
                                                                widget_->isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const QString caption = button()->text();
  const QFontMetrics metrics(widget_->font());
  const QSize text = caption.isEmpty() ? QSize() : metrics.size(Qt::TextSingleLine, caption);
  // Spacing applies only when there are both a glyph and a caption.
  const int gap = glyph.isNull() || caption.isEmpty() ? 0 : static_cast<int>(props_.stored(BASIL_PROP_SPACING));
  const int layout = static_cast<int>(props_.stored(BASIL_PROP_LAYOUT));
  // Layouts 0 and 1 place glyph and caption side by side, any other value stacks them.
  const bool across = layout <= 1;
  const QSize g = glyph.isNull() ? QSize() : glyph.size() / glyph.devicePixelRatio();
  // Example: glyph 16 wide, gap 4, caption 30 wide gives total 50; with centre x 40, x0 is 15, so
  // layout 0 puts the glyph at 15 and text at 35, layout 1 the text at 15 and the glyph at 49.
  const int total = across ? g.width() + gap + text.width() : g.height() + gap + text.height();
  // While sunken the contents move one pixel right and down.
  const QPoint shift = sunken ? QPoint(1, 1) : QPoint();
  const QPoint c = r.center() + shift;
  QPoint glyphAt, textAt;
  if (across) {
    const int x0 = c.x() - total / 2;
    const bool glyphFirst = layout == 0;
    glyphAt = QPoint(glyphFirst ? x0 : x0 + text.width() + gap, c.y() - g.height() / 2);
    textAt = QPoint(glyphFirst ? x0 + g.width() + gap : x0, c.y() - text.height() / 2);
  } else {
    const int y0 = c.y() - total / 2;
    const bool glyphFirst = layout == 2;
    glyphAt = QPoint(c.x() - g.width() / 2, glyphFirst ? y0 : y0 + text.height() + gap);
    textAt = QPoint(c.x() - text.width() / 2, glyphFirst ? y0 + g.height() + gap : y0);
  }
  if (!glyph.isNull()) p.drawPixmap(glyphAt, glyph);
  if (!caption.isEmpty()) {
    p.setPen(widget_->palette().color(widget_->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QRect(textAt, text), Qt::AlignCenter | Qt::TextSingleLine, caption);
  }
}

void Oval::paintEvent(QPaintEvent*) {
  Guard([&] {
    QPainter p(this);
    owner_.paint(p);
  });
}

}  // namespace

// Each call makes a new button with its own widget for the given handle.
Object* MakeOvalButton(BasilHandle handle) { return new OvalButton(handle); }

}  // namespace basil::qtl
