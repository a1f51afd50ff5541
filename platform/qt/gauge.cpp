// Gauges: every kind drawn here from the percentage the engine works out:
// the text alone, a bar filling from the left or from the bottom, a pie
// filling clockwise from twelve o'clock, or a needle sweeping a half disc
// from left to right. The percentage shows in the middle when ShowText is
// on; a single border frames the gauge.
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cmath>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class Gauge;

class GaugeWidget final : public QWidget {
 public:
  explicit GaugeWidget(Gauge& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Gauge& owner_;
};

class Gauge final : public Control {
 public:
  explicit Gauge(BasilHandle handle) : Control(handle, new GaugeWidget(*this)), props_(kNumbers, kTexts) {}

  void repaint(double = 0) { widget_->update(); }
  void paint(QPainter& p);

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }

 private:
  static constexpr NumberProp<Gauge> kNumbers[] = {
      {BASIL_PROP_GAUGE_KIND, 1, &Gauge::repaint, nullptr},
      {BASIL_PROP_PERCENT, 0, &Gauge::repaint, nullptr},
      {BASIL_PROP_BACK_COLOR, 0xFFFFFF, &Gauge::repaint, nullptr},
      {BASIL_PROP_FORE_COLOR, 0, &Gauge::repaint, nullptr},
      {BASIL_PROP_SHOW_TEXT, 1, &Gauge::repaint, nullptr},
      {BASIL_PROP_BORDER_STYLE, 1, &Gauge::repaint, nullptr},
  };
  static constexpr TextProp<Gauge> kTexts[] = {{0, nullptr, nullptr}};
  Properties<Gauge> props_;
};

void Gauge::paint(QPainter& p) {
  QRect r = widget_->rect();
  if (props_.stored(BASIL_PROP_BORDER_STYLE) != 0) {
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  const QColor back = ToColor(props_.stored(BASIL_PROP_BACK_COLOR), Qt::white);
  const QColor fore = ToColor(props_.stored(BASIL_PROP_FORE_COLOR), Qt::black);
  const int percent = std::clamp(static_cast<int>(props_.stored(BASIL_PROP_PERCENT)), 0, 100);
  const int kind = static_cast<int>(props_.stored(BASIL_PROP_GAUGE_KIND));
  switch (kind) {
    case 1:  // horizontal bar
      p.fillRect(r, back);
      p.fillRect(QRect(r.left(), r.top(), r.width() * percent / 100, r.height()), fore);
      break;
    case 2: {  // vertical bar, from the bottom
      p.fillRect(r, back);
      const int h = r.height() * percent / 100;
      p.fillRect(QRect(r.left(), r.bottom() - h + 1, r.width(), h), fore);
      break;
    }
    case 3: {  // pie, clockwise from the top
      p.fillRect(r, widget_->palette().color(QPalette::Window));
      const QRect disc = r.adjusted(0, 0, -1, -1);
      p.setPen(Qt::black);
      p.setBrush(back);
      p.drawEllipse(disc);
      if (percent > 0) {
        p.setBrush(fore);
        p.drawPie(disc, 90 * 16, -percent * 360 * 16 / 100);
      }
      p.setBrush(Qt::NoBrush);
      break;
    }
    case 4: {  // needle over a half disc, from left to right
      p.fillRect(r, widget_->palette().color(QPalette::Window));
      const QRect disc(r.left(), r.top(), r.width() - 1, 2 * r.height() - 2);
      p.setPen(Qt::black);
      p.setBrush(back);
      p.drawPie(disc, 0, 180 * 16);
      p.setBrush(Qt::NoBrush);
      const double angle = M_PI * (1.0 - percent / 100.0);
      const QPointF centre(disc.center().x() + 0.5, r.top() + r.height() - 1);
      const QPointF tip(centre.x() + std::cos(angle) * disc.width() / 2.0,
                        centre.y() - std::sin(angle) * (r.height() - 1));
      p.setPen(QPen(fore, 2));
      p.drawLine(centre, tip);
      break;
    }
    default:  // text only
      p.fillRect(r, back);
      break;
  }
  if (props_.stored(BASIL_PROP_SHOW_TEXT) != 0) {
    // Over a bar the text takes the other colour where the bar is done,
    // so it reads on both parts.
    const QString text = QString::number(percent) + "%";
    p.setFont(widget_->font());
    p.setPen(kind == 1 || kind == 2 ? fore : widget_->palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter, text);
    if (kind == 1 || kind == 2) {
      const int w = r.width() * percent / 100, h = r.height() * percent / 100;
      p.setClipRect(kind == 1 ? QRect(r.left(), r.top(), w, r.height()) : QRect(r.left(), r.bottom() - h + 1, r.width(), h));
      p.setPen(back);
      p.drawText(r, Qt::AlignCenter, text);
      p.setClipping(false);
    }
  }
}

void GaugeWidget::paintEvent(QPaintEvent*) {
  Guard([&] {
    QPainter p(this);
    owner_.paint(p);
  });
}

}  // namespace

Object* MakeGauge(BasilHandle handle) { return new Gauge(handle); }

}  // namespace basil::qtl
