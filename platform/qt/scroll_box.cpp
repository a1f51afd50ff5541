// Scroll boxes: children on an inner area that scrolls inside the box. The
// scrolled range is the engine's (the children's extent when it scrolls by
// itself); the position is where the user or the engine scrolled to.
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class ScrollBox;

class Area final : public QScrollArea {
 public:
  explicit Area(ScrollBox& box) : box_(box) {}

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ScrollBox& box_;
};

class ScrollBox final : public Control {
 public:
  explicit ScrollBox(BasilHandle handle) : Control(handle, new Area(*this)), inner_(new QWidget()), props_(kNumbers, kTexts) {
    area()->setWidget(inner_);
    area()->setWidgetResizable(false);
    inner_->setAttribute(Qt::WA_NoMousePropagation);
    applyBorder(1);
  }

  QScrollArea* area() { return static_cast<QScrollArea*>(widget_); }
  QWidget* container() override { return inner_; }

  // The inner area covers the box at least, the range where it is larger.
  // The bars' ranges are set here too: a box not shown yet would update
  // them only once it shows, and positions set before would be lost.
  void applyRange(double = 0) {
    const QSize view = area()->maximumViewportSize();
    const int w = std::max(view.width(), static_cast<int>(props_.stored(BASIL_PROP_H_RANGE)));
    const int h = std::max(view.height(), static_cast<int>(props_.stored(BASIL_PROP_V_RANGE)));
    inner_->resize(w, h);
    area()->horizontalScrollBar()->setRange(0, w - view.width());
    area()->verticalScrollBar()->setRange(0, h - view.height());
  }
  double hPosition() { return area()->horizontalScrollBar()->value(); }
  double vPosition() { return area()->verticalScrollBar()->value(); }
  void applyHPosition(double v) { area()->horizontalScrollBar()->setValue(static_cast<int>(v)); }
  void applyVPosition(double v) { area()->verticalScrollBar()->setValue(static_cast<int>(v)); }
  void applyIncrement(double) {
    area()->horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(props_.stored(BASIL_PROP_H_INCREMENT))));
    area()->verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(props_.stored(BASIL_PROP_V_INCREMENT))));
  }
  void applyBars(double) {
    area()->setHorizontalScrollBarPolicy(props_.stored(BASIL_PROP_H_VISIBLE) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area()->setVerticalScrollBarPolicy(props_.stored(BASIL_PROP_V_VISIBLE) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
  void applyBorder(double style) {
    area()->setFrameStyle(style != 0 ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    area()->setLineWidth(2);
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  std::vector<QWidget*> inputWidgets() override { return {inner_}; }
  void paintColor(const QColor& color) override {
    Control::paintColor(color);
    QPalette palette = inner_->palette();
    palette.setColor(QPalette::Window, widget_->palette().color(QPalette::Window));
    inner_->setPalette(palette);
    inner_->setAutoFillBackground(true);
  }

 private:
  static constexpr NumberProp<ScrollBox> kNumbers[] = {
      {BASIL_PROP_H_RANGE, 0, &ScrollBox::applyRange, nullptr},
      {BASIL_PROP_V_RANGE, 0, &ScrollBox::applyRange, nullptr},
      {BASIL_PROP_H_POSITION, 0, &ScrollBox::applyHPosition, &ScrollBox::hPosition},
      {BASIL_PROP_V_POSITION, 0, &ScrollBox::applyVPosition, &ScrollBox::vPosition},
      {BASIL_PROP_H_INCREMENT, 8, &ScrollBox::applyIncrement, nullptr},
      {BASIL_PROP_V_INCREMENT, 8, &ScrollBox::applyIncrement, nullptr},
      {BASIL_PROP_H_VISIBLE, 1, &ScrollBox::applyBars, nullptr},
      {BASIL_PROP_V_VISIBLE, 1, &ScrollBox::applyBars, nullptr},
      {BASIL_PROP_BORDER_STYLE, 1, &ScrollBox::applyBorder, nullptr},
      {BASIL_PROP_AUTO_SCROLL, 1, nullptr, nullptr},
  };
  static constexpr TextProp<ScrollBox> kTexts[] = {{BASIL_PROP_CAPTION, nullptr, nullptr}};
  QWidget* inner_;
  Properties<ScrollBox> props_;
};

void Area::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  Guard([&] { box_.applyRange(); });
}

}  // namespace

Object* MakeScrollBox(BasilHandle handle) { return new ScrollBox(handle); }

}  // namespace basil::qtl
