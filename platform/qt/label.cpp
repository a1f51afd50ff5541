// Labels: text the layer draws, with the rotated label's angle and its
// raised and recessed styles. A label has no window in the class library:
// it lies below its windowed siblings.
#include <QPainter>
#include <QWidget>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class Label;

// A bare widget whose only task is to send painting to its Label. The caption and style live in
// the Label's properties.
class LabelWidget final : public QWidget {
 public:
  explicit LabelWidget(Label& label) : label_(label) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Label& label_;
};

class Label final : public Control {
 public:
  // applyTransparent runs once here, so the background fill matches the stored transparency before
  // any property is set.
  explicit Label(BasilHandle handle) : Control(handle, new LabelWidget(*this)), props_(kNumbers, kTexts) {
    applyTransparent(0);
  }

  void repaint(double = 0) { widget_->update(); }
  void repaintText(const QString&) { widget_->update(); }
  // The argument is ignored and the stored value is read instead. 0 fills the background with the
  // palette colour, and any other value lets what lies below show through.
  void applyTransparent(double) { widget_->setAutoFillBackground(props_.stored(BASIL_PROP_TRANSPARENT) == 0); }
  void paint(QPainter& p);

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }
  bool windowless() override { return true; }
  // Transparency is applied again after the base class has taken the colour, so the stored setting
  // has the last word on the fill.
  void paintColor(const QColor& color) override {
    Control::paintColor(color);
    applyTransparent(0);
  }

 private:
  // The two colour defaults are the values paint reads for the light and dark copies of the raised
  // and recessed styles.
  static constexpr NumberProp<Label> kNumbers[] = {
      {BASIL_PROP_ALIGNMENT, 0, &Label::repaint, nullptr},
      {BASIL_PROP_LAYOUT, 0, &Label::repaint, nullptr},
      {BASIL_PROP_WORD_WRAP, 0, &Label::repaint, nullptr},
      {BASIL_PROP_TRANSPARENT, 0, &Label::applyTransparent, nullptr},
      {BASIL_PROP_ESCAPEMENT, 0, &Label::repaint, nullptr},
      {BASIL_PROP_TEXT_STYLE, 0, &Label::repaint, nullptr},
      {BASIL_PROP_UPPER_COLOR, 0xFFFFFF, &Label::repaint, nullptr},
      {BASIL_PROP_LOWER_COLOR, 0x808080, &Label::repaint, nullptr},
  };
  static constexpr TextProp<Label> kTexts[] = {
      {BASIL_PROP_CAPTION, &Label::repaintText, nullptr},
  };
  Properties<Label> props_;
};

// Alignment 1 is right and 2 is centred, and anything else is left. Layout 1 is centred vertically
// and 2 is at the bottom, and anything else is at the top. An empty caption draws nothing at all.
void Label::paint(QPainter& p) {
  const QString caption = props_.storedText(BASIL_PROP_CAPTION);
  if (caption.isEmpty()) return;
  const int alignment = static_cast<int>(props_.stored(BASIL_PROP_ALIGNMENT));
  const int layout = static_cast<int>(props_.stored(BASIL_PROP_LAYOUT));
  int flags = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  flags |= layout == 1 ? Qt::AlignVCenter : layout == 2 ? Qt::AlignBottom : Qt::AlignTop;
  flags |= props_.stored(BASIL_PROP_WORD_WRAP) != 0 ? Qt::TextWordWrap : Qt::TextSingleLine;
  QRect r = widget_->rect();
  // The escapement is stored in tenths of a degree. For example, 450 gives 45.0 degrees.
  const double angle = props_.stored(BASIL_PROP_ESCAPEMENT) / 10.0;
  if (angle != 0) {
    // Turned about the label's centre, counter-clockwise as the angle
    // goes; the text keeps its own size, centred.
    const QSize size = p.fontMetrics().size(Qt::TextSingleLine, caption);
    p.translate(r.center());
    // In Qt's y-down coordinates a positive rotate turns clockwise, so the angle is negated. Once
    // rotated, word wrap and alignment no longer apply.
    p.rotate(-angle);
    r = QRect(QPoint(-size.width() / 2, -size.height() / 2), size);
    flags = Qt::AlignCenter | Qt::TextSingleLine;
  }
  const int style = static_cast<int>(props_.stored(BASIL_PROP_TEXT_STYLE));
  // Styles 1 and 2 draw two copies offset by one pixel. Any other value draws plain text.
  if (style == 1 || style == 2) {
    // Raised: the light copy above and left, the dark one below and right;
    // recessed the other way round.
    const QColor upper = ToColor(props_.stored(BASIL_PROP_UPPER_COLOR), Qt::white);
    const QColor lower = ToColor(props_.stored(BASIL_PROP_LOWER_COLOR), Qt::gray);
    p.setPen(style == 1 ? upper : lower);
    p.drawText(r.translated(-1, -1), flags, caption);
    p.setPen(style == 1 ? lower : upper);
    p.drawText(r.translated(1, 1), flags, caption);
  }
  // The main copy is drawn last, on top, at the unshifted rectangle. A disabled label ignores its
  // palette and uses a fixed grey.
  p.setPen(widget_->isEnabled() ? widget_->palette().color(QPalette::WindowText) : QColor(128, 128, 128));
  p.drawText(r, flags, caption);
}

void LabelWidget::paintEvent(QPaintEvent*) {
  // Guard keeps an exception thrown while painting from unwinding through Qt's event dispatch.
  Guard([&] {
    QPainter p(this);
    label_.paint(p);
  });
}

}  // namespace

// The engine's create call gets the label through this factory. The caller owns the returned
// object.
Object* MakeLabel(BasilHandle handle) { return new Label(handle); }

}  // namespace basil::qtl
