// Glass frames: a colour laid over whatever lies below it in the parent,
// as translucent as Transparency says (0 opaque, 255 clear).
#include <QPainter>
#include <algorithm>
#include <QWidget>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class GlassFrame;

// The widget holds no state and hands its painter to the frame; the frame's properties decide what
// is drawn.
class Glass final : public QWidget {
 public:
  explicit Glass(GlassFrame& frame) : frame_(frame) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  GlassFrame& frame_;
};

class GlassFrame final : public Control {
 public:
  explicit GlassFrame(BasilHandle handle) : Control(handle, new Glass(*this)), props_(kNumbers, kTexts) {}

  // Takes a double only so that it fits as a number-property setter; it schedules a paint and
  // changes nothing itself.
  void repaint(double = 0) { widget_->update(); }
  void paint(QPainter& p) {
    QColor color = ToColor(common_.stored(BASIL_PROP_COLOR), QColor(192, 192, 192));
    // Transparency is clamped to 0..255 and inverted into alpha: 0 gives alpha 255, 64 gives 191,
    // and 300 is clamped to 255 and gives alpha 0.
    color.setAlpha(255 - std::clamp(static_cast<int>(props_.stored(BASIL_PROP_TRANSPARENCY)), 0, 255));
    // The whole rectangle is filled with the translucent colour, with no border or text.
    p.fillRect(widget_->rect(), color);
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  // The frame paints itself: the parent shows through.
  void paintColor(const QColor&) override { widget_->update(); }

 private:
  static constexpr NumberProp<GlassFrame> kNumbers[] = {
      {BASIL_PROP_TRANSPARENCY, 0, &GlassFrame::repaint, nullptr},
  };
  static constexpr TextProp<GlassFrame> kTexts[] = {{0, nullptr, nullptr}};
  Properties<GlassFrame> props_;
};

void Glass::paintEvent(QPaintEvent*) {
  Guard([&] {
    QPainter p(this);
    frame_.paint(p);
  });
}

}  // namespace

Object* MakeGlassFrame(BasilHandle handle) { return new GlassFrame(handle); }

}  // namespace basil::qtl
