// Automation containers: a framed area on a form. The object a container
// holds is another program's, shown (if at all) in that program's own
// windows, so the area shows only the container's colour and its single
// border.
#include <QPainter>
#include <QWidget>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class OleContainer;

class ContainerArea final : public QWidget {
 public:
  explicit ContainerArea(OleContainer& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  OleContainer& owner_;
};

class OleContainer final : public Control {
 public:
  explicit OleContainer(BasilHandle handle)
      : Control(handle, new ContainerArea(*this)), props_(kNumbers, kTexts) {}

  void repaint(double = 0) { widget_->update(); }
  void paint(QPainter& p) {
    const QRect r = widget_->rect();
    p.fillRect(r, ToColor(common_.stored(BASIL_PROP_COLOR), Qt::white));
    if (props_.stored(BASIL_PROP_BORDER_STYLE) != 0) {
      p.setPen(Qt::black);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  void paintColor(const QColor&) override { widget_->update(); }

 private:
  static constexpr NumberProp<OleContainer> kNumbers[] = {
      {BASIL_PROP_BORDER_STYLE, 1, &OleContainer::repaint, nullptr},
  };
  static constexpr TextProp<OleContainer> kTexts[] = {{0, nullptr, nullptr}};
  Properties<OleContainer> props_;
};

void ContainerArea::paintEvent(QPaintEvent*) {
  Guard([&] {
    QPainter p(this);
    owner_.paint(p);
  });
}

}  // namespace

Object* MakeOleContainer(BasilHandle handle) { return new OleContainer(handle); }

}  // namespace basil::qtl
