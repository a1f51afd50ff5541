// Splitters: a bar between aligned controls. The engine does the dragging
// (it resizes the control before the splitter); the layer draws the bar
// and reports the mouse.
#include <QPainter>
#include <QWidget>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class Splitter;

class Bar final : public QWidget {
 public:
  explicit Bar(Splitter& splitter) : splitter_(splitter) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Splitter& splitter_;
};

class Splitter final : public Control {
 public:
  explicit Splitter(BasilHandle handle) : Control(handle, new Bar(*this)), props_(kNumbers, kTexts) {}

  void repaint(double = 0) { widget_->update(); }
  // Beveled: a raised edge along the bar.
  void paint(QPainter& p) {
    if (props_.stored(BASIL_PROP_BEVEL_OUTER) == 0) return;
    const QRect r = widget_->rect();
    p.setPen(QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool windowless() override { return true; }

 private:
  static constexpr NumberProp<Splitter> kNumbers[] = {
      {BASIL_PROP_BEVEL_OUTER, 0, &Splitter::repaint, nullptr},
  };
  static constexpr TextProp<Splitter> kTexts[] = {{0, nullptr, nullptr}};
  Properties<Splitter> props_;
};

void Bar::paintEvent(QPaintEvent*) {
  Guard([&] {
    QPainter p(this);
    splitter_.paint(p);
  });
}

}  // namespace

Object* MakeSplitter(BasilHandle handle) { return new Splitter(handle); }

}  // namespace basil::qtl
