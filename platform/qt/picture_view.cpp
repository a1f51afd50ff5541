// Images and paint boxes: controls without a window that show a picture
// of the engine's. Every paint of the widget first raises the paint event,
// in which the engine brings the picture up to date (a paint box runs its
// paint handler, an image composes its picture), then shows the picture;
// what lies outside it shows the control's colour.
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

 private:
  PictureView& view_;
};

class PictureView final : public Control {
 public:
  explicit PictureView(BasilHandle handle) : Control(handle, new PictureWidget(*this)) {}

  void attachPicture(const BasilSurface* picture) override {
    contents_ = picture ? WrapPicture(*picture) : QImage();
  }
  void showPicture(const QRect& area) override {
    if (!inPaint_) widget_->update(area);
  }
  void forgetPicture(const uint32_t* pixels) override {
    if (!contents_.isNull() && contents_.constBits() == reinterpret_cast<const uchar*>(pixels)) contents_ = QImage();
  }
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    // A repaint asked for by the paint handler itself: the paint under way
    // shows what it drew.
    if (action == BASIL_ACT_REPAINT && inPaint_) return 0;
    return Control::invoke(action, args, text);
  }

  void paint(QPaintEvent* event) {
    inPaint_ = true;
    Raise(handle(), BASIL_EV_PAINT);
    inPaint_ = false;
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
};

void PictureWidget::paintEvent(QPaintEvent* event) {
  Guard([&] { view_.paint(event); });
}

}  // namespace

Object* MakeImage(BasilHandle handle) { return new PictureView(handle); }
Object* MakePaintBox(BasilHandle handle) { return new PictureView(handle); }

}  // namespace basil::qtl
