// Images and paint boxes: controls without a window that show a picture
// of the engine's. A paint of the widget first raises the paint event, in
// which the engine brings the picture up to date (a paint box runs its
// paint handler, an image composes its picture), then shows the picture;
// what lies outside it shows the control's colour. A paint box's paint
// that only shows what the engine drew outside its paint handler raises
// no paint event: the handler would paint over that drawing at once.
#include <QPaintEvent>
#include <QRegion>
#include <QPainter>
#include <QWidget>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"
#include "platform/qt/painting.h"

namespace basil::qtl {
namespace {

class PictureView;

class PictureWidget final : public QWidget {
 public:
  explicit PictureWidget(PictureView& view) : view_(view) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  PictureView& view_;
};

class PictureView final : public Control {
 public:
  PictureView(BasilHandle handle, bool paintsToShow)
      : Control(handle, new PictureWidget(*this)), paintsToShow_(paintsToShow) {}

  // The next paint is the engine's afresh (resized, shown, repainted).
  void invalidate() { shownOnly_ = false; }

  void attachPicture(const BasilSurface* picture) override {
    contents_ = picture ? WrapPicture(*picture) : QImage();
  }
  void showPicture(const QRect& area) override {
    if (inPaint_) return;
    if (!paintsToShow_) shownOnly_ = true;
    widget_->update(area);
  }
  void forgetPicture(const uint32_t* pixels) override {
    if (!contents_.isNull() && contents_.constBits() == reinterpret_cast<const uchar*>(pixels)) contents_ = QImage();
  }
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    // A repaint asked for by the paint handler itself: the paint under way
    // shows what it drew.
    if (action == BASIL_ACT_REPAINT && inPaint_) return 0;
    if (action == BASIL_ACT_REPAINT || action == BASIL_ACT_INVALIDATE) invalidate();
    return Control::invoke(action, args, text);
  }

  void paint(QPaintEvent* event) {
    const bool fresh = !shownOnly_ || contents_.isNull();
    shownOnly_ = false;
    if (fresh) {
      inPaint_ = true;
      Raise(handle(), BASIL_EV_PAINT);
      inPaint_ = false;
    }
    QPainter painter(widget_);
    const QColor background = widget_->palette().color(widget_->backgroundRole());
    if (contents_.isNull()) {
      painter.fillRect(event->rect(), background);
      return;
    }
    painter.drawImage(event->rect().topLeft(), contents_, event->rect());
    const QRegion rest = QRegion(event->rect()) - QRect(QPoint(0, 0), contents_.size());
    for (const QRect& r : rest) painter.fillRect(r, background);
  }

 protected:
  bool windowless() override { return true; }

 private:
  QImage contents_;
  bool inPaint_ = false;
  bool paintsToShow_;       // images: every paint asks the engine (it composes when it must)
  bool shownOnly_ = false;  // paint boxes: the next paint only shows the picture
};

void PictureWidget::paintEvent(QPaintEvent* event) {
  Guard([&] { view_.paint(event); });
}

void PictureWidget::resizeEvent(QResizeEvent*) { view_.invalidate(); }

void PictureWidget::showEvent(QShowEvent*) { view_.invalidate(); }

}  // namespace

Object* MakeImage(BasilHandle handle) { return new PictureView(handle, true); }
Object* MakePaintBox(BasilHandle handle) { return new PictureView(handle, false); }

}  // namespace basil::qtl
