// Panels: a container drawn by the layer, with the class library's two
// bevels, an optional single border and a caption in the middle.
#include <QPainter>
#include <QWidget>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// The classic scheme's edge colours.
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);

class Panel;

// The Qt side of a panel: it only forwards painting to its owner.
class PanelWidget final : public QWidget {
 public:
  explicit PanelWidget(Panel& panel) : panel_(panel) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Panel& panel_;
};

class Panel final : public Control {
 public:
  explicit Panel(BasilHandle handle) : Control(handle, new PanelWidget(*this)), props_(kNumbers, kTexts) {}

  void repaint(double = 0) { widget_->update(); }
  void repaintText(const QString&) { widget_->update(); }
  void paint(QPainter& p);

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }

 private:
  // Defaults: no inner bevel, a raised outer bevel one pixel wide, no border and a centred
  // caption.
  static constexpr NumberProp<Panel> kNumbers[] = {
      {BASIL_PROP_BEVEL_INNER, 0, &Panel::repaint, nullptr},
      {BASIL_PROP_BEVEL_OUTER, 2, &Panel::repaint, nullptr},
      {BASIL_PROP_BEVEL_WIDTH, 1, &Panel::repaint, nullptr},
      {BASIL_PROP_BORDER_STYLE, 0, &Panel::repaint, nullptr},
      {BASIL_PROP_ALIGNMENT, 2, &Panel::repaint, nullptr},
  };
  static constexpr TextProp<Panel> kTexts[] = {
      {BASIL_PROP_CAPTION, &Panel::repaintText, nullptr},
  };
  Properties<Panel> props_;
};

// One bevel of `width` pixels inside `r`: raised is light at the top and
// left, lowered the other way round. Returns the rectangle inside it.
QRect DrawBevel(QPainter& p, QRect r, int kind, int width) {
  // Kind 0 draws nothing, 2 is raised, and any other value is drawn lowered.
  if (kind == 0) return r;
  const QColor topLeft = kind == 2 ? kHighlight : kShadow;
  const QColor bottomRight = kind == 2 ? kShadow : kHighlight;
  // Each ring shrinks the rectangle by one pixel per side, and the loop stops early once it
  // collapses: width 3 on a 4 by 4 area draws two rings.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    r.adjust(1, 1, -1, -1);
  }
  return r;
}

void Panel::paint(QPainter& p) {
  QRect r = widget_->rect();
  // The border is drawn outside the bevels and takes one pixel off each side before they are
  // drawn.
  if (props_.stored(BASIL_PROP_BORDER_STYLE) != 0) {
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  const int width = static_cast<int>(props_.stored(BASIL_PROP_BEVEL_WIDTH));
  r = DrawBevel(p, r, static_cast<int>(props_.stored(BASIL_PROP_BEVEL_OUTER)), width);
  // The inner bevel sits inside the outer one and uses the same width.
  r = DrawBevel(p, r, static_cast<int>(props_.stored(BASIL_PROP_BEVEL_INNER)), width);
  const QString caption = props_.storedText(BASIL_PROP_CAPTION);
  if (caption.isEmpty()) return;
  const int alignment = static_cast<int>(props_.stored(BASIL_PROP_ALIGNMENT));
  // Alignment 0 is left, 1 is right, and any other value centres the caption.
  const Qt::Alignment horizontal = alignment == 0 ? Qt::AlignLeft : alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter;
  p.setPen(widget_->palette().color(QPalette::WindowText));
  // The caption is drawn inside the bevels, vertically centred on one line.
  p.drawText(r, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), caption);
}

void PanelWidget::paintEvent(QPaintEvent*) {
  Guard([&] {
    QPainter p(this);
    panel_.paint(p);
  });
}

}  // namespace

Object* MakePanel(BasilHandle handle) { return new Panel(handle); }

}  // namespace basil::qtl
