// Status bars: drawn here so that panels keep the exact widths the
// program gives (Qt's status bar stretches and reorders its widgets):
// each panel a sunken frame with its text aligned left, right or centred,
// the last one reaching to the end of the bar; or, as the simple panel,
// one frame with the simple text. A size grip is drawn at the right end.
#include <QPainter>
#include <QWidget>
#include <vector>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// Declared ahead because BarWidget keeps a reference to its owner and StatusBar's constructor
// creates the BarWidget.
class StatusBar;

class BarWidget final : public QWidget {
 public:
  // The widget paints nothing of its own; paintEvent hands its painter to the owner.
  explicit BarWidget(StatusBar& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  StatusBar& owner_;
};

// Alignment 1 is right and 2 is centred; any other value is left. Width applies to every panel but
// the last.
struct Panel {
  QString text;
  int32_t width = 50;
  int alignment = 0;
};

class StatusBar final : public Control {
 public:
  explicit StatusBar(BasilHandle handle) : Control(handle, new BarWidget(*this)), props_(kNumbers, kTexts) {}

  // The defaulted argument lets this serve as a number-property callback.
  void repaint(double = 0) { widget_->update(); }
  // The value is ignored because paint reads the stored text itself.
  void repaintText(const QString&) { widget_->update(); }
  void paint(QPainter& p);

  void itemInsert(int32_t index, int32_t, const QString& text) override {
    // The index is clamped, so -5 inserts at the front and 99 with three panels appends. A new
    // panel gets the default width and alignment.
    panels_.insert(panels_.begin() + std::clamp<int32_t>(index, 0, static_cast<int32_t>(panels_.size())), Panel{text});
    widget_->update();
  }
  void itemRemove(int32_t index) override {
    // An invalid index changes nothing, but the bar is still repainted.
    if (valid(index)) panels_.erase(panels_.begin() + index);
    widget_->update();
  }
  void itemClear() override {
    panels_.clear();
    widget_->update();
  }
  void itemSetText(int32_t index, const QString& text) override {
    if (valid(index)) panels_[static_cast<size_t>(index)].text = text;
    widget_->update();
  }
  void itemSetNumber(int32_t index, int prop, double value) override {
    if (!valid(index)) return;
    Panel& panel = panels_[static_cast<size_t>(index)];
    // Values are truncated. Any other property leaves the panel unchanged.
    if (prop == BASIL_PROP_ITEM_WIDTH) panel.width = static_cast<int32_t>(value);
    if (prop == BASIL_PROP_ALIGNMENT) panel.alignment = static_cast<int>(value);
    widget_->update();
  }
  double itemNumber(int32_t index, int prop) override {
    if (!valid(index)) return 0;
    const Panel& panel = panels_[static_cast<size_t>(index)];
    // An invalid index or any other property gives 0.
    return prop == BASIL_PROP_ITEM_WIDTH ? panel.width : prop == BASIL_PROP_ALIGNMENT ? panel.alignment : 0;
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }

 private:
  bool valid(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(panels_.size()); }
  static constexpr NumberProp<StatusBar> kNumbers[] = {
      {BASIL_PROP_SIMPLE_PANEL, 0, &StatusBar::repaint, nullptr},
      {BASIL_PROP_SIZE_GRIP, 1, &StatusBar::repaint, nullptr},
  };
  static constexpr TextProp<StatusBar> kTexts[] = {
      {BASIL_PROP_TEXT, &StatusBar::repaintText, nullptr},
  };
  Properties<StatusBar> props_;
  std::vector<Panel> panels_;
};

// Grey on top and left with white on bottom and right, the reverse of a raised edge, makes the
// frame look sunken.
void Sunken(QPainter& p, const QRect& r) {
  p.setPen(QColor(128, 128, 128));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(Qt::white);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

void StatusBar::paint(QPainter& p) {
  const QRect all = widget_->rect();
  const bool grip = props_.stored(BASIL_PROP_SIZE_GRIP) != 0;
  // The grip's area is a square as wide as the bar is tall.
  const int gripWidth = grip ? all.height() : 0;
  p.setPen(widget_->palette().color(QPalette::WindowText));
  auto panel = [&](QRect r, const QString& text, int alignment) {
    // A panel with no width gets neither frame nor text.
    if (r.width() <= 0) return;
    Sunken(p, r);
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    p.setPen(widget_->palette().color(QPalette::WindowText));
    // The text keeps 3 pixels from the sides and 1 from the top and bottom of its frame, on a
    // single line.
    p.drawText(r.adjusted(3, 1, -3, -1), static_cast<int>(h | Qt::AlignVCenter | Qt::TextSingleLine), text);
  };
  // Two pixels are left clear above the panels.
  const QRect inner = all.adjusted(0, 2, 0, 0);
  if (props_.stored(BASIL_PROP_SIMPLE_PANEL) != 0) {
    // The simple panel spans the bar up to the grip and its text is always left-aligned.
    panel(QRect(inner.left(), inner.top(), inner.width() - gripWidth, inner.height()), props_.storedText(BASIL_PROP_TEXT), 0);
  } else {
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
      const bool last = i + 1 == panels_.size();
      // For example, a 300-pixel bar with no grip and widths 100, 80 and 999 gives x = 0, 100 and
      // 180, and the last panel gets 300 - 180 = 120 whatever its width says. A negative width
      // counts as 0.
      const int w = last ? std::max(0, inner.width() - x - gripWidth) : std::max(0, panels_[i].width);
      // Each frame is 2 pixels narrower than its slot, leaving a gap before the next panel.
      panel(QRect(x, inner.top(), w - 2 > 0 ? w - 2 : 0, inner.height()), panels_[i].text, panels_[i].alignment);
      x += w;
    }
  }
  if (grip) {
    // Three diagonal ridges in the bottom-right corner.
    const int r = all.right(), b = all.bottom();
    for (int k = 0; k < 3; ++k) {
      // d is 4, 8 and 12. Each ridge is a white line followed by two grey lines, one and two
      // pixels further into the corner.
      const int d = 4 + 4 * k;
      p.setPen(Qt::white);
      p.drawLine(r - d, b, r, b - d);
      p.setPen(QColor(128, 128, 128));
      p.drawLine(r - d + 1, b, r, b - d + 1);
      p.drawLine(r - d + 2, b, r, b - d + 2);
    }
  }
}

void BarWidget::paintEvent(QPaintEvent*) {
  // Painting runs inside Guard like the other handlers that call into the control.
  Guard([&] {
    QPainter p(this);
    owner_.paint(p);
  });
}

}  // namespace

Object* MakeStatusBar(BasilHandle handle) { return new StatusBar(handle); }

}  // namespace basil::qtl
