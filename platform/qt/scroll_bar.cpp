// Scroll bars: the class library's range includes the page, so Qt's
// maximum is Max less the page plus one, and the page is the thumb's
// share. Every action the user takes is reported as a scroll code; the
// engine answers the position, which the bar then shows. Presses are
// taken here with the shared geometry (platform/bar_geometry.h), so a
// point means the same part as in the null layer.
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/bar_geometry.h"
#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class ScrollBar;

class Bar final : public QScrollBar {
 public:
  explicit Bar(ScrollBar& owner) : QScrollBar(Qt::Horizontal), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  ScrollBar& owner_;
};

class ScrollBar final : public Control {
 public:
  explicit ScrollBar(BasilHandle handle) : Control(handle, new Bar(*this)), props_(kNumbers, kTexts) {
    // Keys: Qt's own actions, each reported before it applies.
    QObject::connect(bar(), &QScrollBar::actionTriggered, bar(), [this](int action) { keyAction(action); });
    apply();
  }

  QScrollBar* bar() { return static_cast<QScrollBar*>(widget_); }
  void apply(double = 0) {
    const ScrollGeometry g = bars();
    setting_ = true;
    bar()->setOrientation(props_.stored(BASIL_PROP_ORIENTATION) != 0 ? Qt::Vertical : Qt::Horizontal);
    bar()->setRange(g.min, g.Top());
    bar()->setPageStep(static_cast<int>(g.PageOf()));
    bar()->setSliderPosition(g.position);
    bar()->setValue(g.position);
    setting_ = false;
  }
  ScrollGeometry bars() {
    const bool v = props_.stored(BASIL_PROP_ORIENTATION) != 0;
    const QSize s = widget_->size();
    return {v ? s.height() : s.width(), v ? s.width() : s.height(),
            static_cast<int32_t>(props_.stored(BASIL_PROP_MIN)), static_cast<int32_t>(props_.stored(BASIL_PROP_MAX)),
            static_cast<int32_t>(props_.stored(BASIL_PROP_PAGE_SIZE)),
            static_cast<int32_t>(props_.stored(BASIL_PROP_POSITION))};
  }
  int32_t along(const QMouseEvent* e) {
    return props_.stored(BASIL_PROP_ORIENTATION) != 0 ? e->position().toPoint().y() : e->position().toPoint().x();
  }

  // Reports a scroll code and shows the position the engine answers.
  void scroll(int32_t code, int32_t thumb) {
    BasilEvent e{};
    e.key = code, e.x = thumb;
    Raise(handle(), BASIL_EV_SCROLL, e);
    props_.stored(BASIL_PROP_POSITION) = e.answer;
    apply();
  }

  void press(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const ScrollGeometry g = bars();
    const int32_t code = g.CodeAt(along(e));
    grab_ = code < 0 ? along(e) - g.ThumbStart() : -1;
    if (code >= 0) scroll(code, 0);
  }
  void move(QMouseEvent* e) {
    if (grab_ < 0 || !(e->buttons() & Qt::LeftButton)) return;
    scroll(5, bars().PositionAt(along(e) - grab_));
  }
  void release(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (grab_ >= 0) scroll(4, bars().PositionAt(along(e) - grab_));
    grab_ = -1;
    scroll(8, 0);
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }

 private:
  // Qt's actions from the keyboard or the wheel, as scroll codes; the
  // engine's position replaces Qt's own.
  void keyAction(int action) {
    if (setting_) return;
    int32_t code = -1, thumb = 0;
    switch (action) {
      case QAbstractSlider::SliderMove: code = 5, thumb = bar()->sliderPosition(); break;
      case QAbstractSlider::SliderSingleStepSub: code = 0; break;
      case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
      case QAbstractSlider::SliderPageStepSub: code = 2; break;
      case QAbstractSlider::SliderPageStepAdd: code = 3; break;
      case QAbstractSlider::SliderToMinimum: code = 6; break;
      case QAbstractSlider::SliderToMaximum: code = 7; break;
      default: return;
    }
    Guard([&] {
      scroll(code, thumb);
      scroll(8, 0);
    });
  }

  static constexpr NumberProp<ScrollBar> kNumbers[] = {
      {BASIL_PROP_MIN, 0, &ScrollBar::apply, nullptr},
      {BASIL_PROP_MAX, 100, &ScrollBar::apply, nullptr},
      {BASIL_PROP_PAGE_SIZE, 1, &ScrollBar::apply, nullptr},
      {BASIL_PROP_POSITION, 0, &ScrollBar::apply, nullptr},
      {BASIL_PROP_ORIENTATION, 0, &ScrollBar::apply, nullptr},
  };
  static constexpr TextProp<ScrollBar> kTexts[] = {{0, nullptr, nullptr}};
  Properties<ScrollBar> props_;
  bool setting_ = false;
  int32_t grab_ = -1;  // where the thumb was taken, -1 not dragged
};

void Bar::mousePressEvent(QMouseEvent* e) { Guard([&] { owner_.press(e); }); }
void Bar::mouseMoveEvent(QMouseEvent* e) { Guard([&] { owner_.move(e); }); }
void Bar::mouseReleaseEvent(QMouseEvent* e) { Guard([&] { owner_.release(e); }); }

}  // namespace

Object* MakeScrollBar(BasilHandle handle) { return new ScrollBar(handle); }

}  // namespace basil::qtl
