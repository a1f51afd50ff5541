// Tab controls: a framed area with a row of tabs along one side, drawn
// here (tabs, buttons or flat buttons; the current tab raised and joined
// to the frame; the others in the inactive colour). The control is one
// container: its children lie over the whole control, as the class
// library places them. A press on a tab makes it current and is reported;
// the engine keeps which one is. With hot tracking the tab under the mouse
// shows its text in the hot colour; flat buttons may have lines between
// them. Geometry is shared with the null layer
// (platform/bar_geometry.h).
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "platform/bar_geometry.h"
#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class TabControl;

class TabWidget final : public QWidget {
 public:
  explicit TabWidget(TabControl& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  TabControl& owner_;
};

class TabControl final : public Control {
 public:
  explicit TabControl(BasilHandle handle) : Control(handle, new TabWidget(*this)), props_(kNumbers, kTexts) {}

  void repaint(double = 0) { widget_->update(); }
  // Hot tracking follows the mouse even when the program does not.
  void applyHotTrack(double on) {
    widget_->setMouseTracking(on != 0 || tracksForEngine_);
    if (on == 0) hot_ = -1;
    widget_->update();
  }
  void bind(int event, bool on) override {
    Control::bind(event, on);
    if (event == BASIL_EV_MOUSE_MOVE) tracksForEngine_ = on;
    widget_->setMouseTracking(tracksForEngine_ || props_.stored(BASIL_PROP_HOT_TRACK) != 0);
  }
  int position() { return static_cast<int>(props_.stored(BASIL_PROP_TAB_POSITION)); }
  int32_t rowHeight() {
    return TabRowHeight(static_cast<int32_t>(props_.stored(BASIL_PROP_TAB_HEIGHT)), QFontMetrics(widget_->font()).height());
  }
  std::vector<int32_t> extents() {
    const QFontMetrics metrics(widget_->font());
    std::vector<int32_t> out;
    for (const QString& t : tabs_)
      out.push_back(TabExtent(static_cast<int32_t>(props_.stored(BASIL_PROP_TAB_WIDTH)), metrics.horizontalAdvance(t)));
    return out;
  }
  // The rectangle of the tab that starts `along` pixels down the row and
  // runs `extent` pixels.
  QRect tabRect(int32_t along, int32_t extent) {
    const int32_t row = rowHeight();
    const QSize s = widget_->size();
    switch (position()) {
      case 1: return QRect(along, s.height() - kTabStart - row, extent, row);
      case 2: return QRect(kTabStart, along, row, extent);
      case 3: return QRect(s.width() - kTabStart - row, along, row, extent);
      default: return QRect(along, kTabStart, extent, row);
    }
  }
  // The tab at a point, -1 none.
  int tabAt(const QPoint& at) {
    const std::vector<int32_t> ext = extents();
    int32_t x = kTabStart;
    for (size_t i = 0; i < ext.size(); ++i) {
      if (tabRect(x, ext[i]).contains(at)) return static_cast<int>(i);
      x += ext[i];
    }
    return -1;
  }
  void press(const QPoint& at) {
    const int i = tabAt(at);
    if (i < 0 || i == props_.stored(BASIL_PROP_ITEM_INDEX)) return;
    props_.stored(BASIL_PROP_ITEM_INDEX) = i;
    widget_->update();
    BasilEvent e{};
    e.key = i;
    Raise(handle(), BASIL_EV_TAB_CHANGE, e);
  }
  void hover(int tab) {
    if (props_.stored(BASIL_PROP_HOT_TRACK) == 0) tab = -1;
    if (tab == hot_) return;
    hot_ = tab;
    widget_->update();
  }
  void paint(QPainter& p);

  void itemInsert(int32_t index, int32_t, const QString& text) override {
    tabs_.insert(tabs_.begin() + std::clamp<int32_t>(index, 0, static_cast<int32_t>(tabs_.size())), text);
    widget_->update();
  }
  void itemRemove(int32_t index) override {
    if (index >= 0 && index < static_cast<int32_t>(tabs_.size())) tabs_.erase(tabs_.begin() + index);
    widget_->update();
  }
  void itemClear() override {
    tabs_.clear();
    widget_->update();
  }
  void itemSetText(int32_t index, const QString& text) override {
    if (index >= 0 && index < static_cast<int32_t>(tabs_.size())) tabs_[static_cast<size_t>(index)] = text;
    widget_->update();
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }

 private:
  static constexpr NumberProp<TabControl> kNumbers[] = {
      {BASIL_PROP_ITEM_INDEX, -1, &TabControl::repaint, nullptr},
      {BASIL_PROP_TAB_POSITION, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_TAB_HEIGHT, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_TAB_WIDTH, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_BUTTON_STYLE, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_INACTIVE_COLOR, -1, &TabControl::repaint, nullptr},
      {BASIL_PROP_HOT_TRACK, 0, &TabControl::applyHotTrack, nullptr},
      {BASIL_PROP_FLAT_SEPARATORS, 0, &TabControl::repaint, nullptr},
  };
  static constexpr TextProp<TabControl> kTexts[] = {{0, nullptr, nullptr}};
  Properties<TabControl> props_;
  std::vector<QString> tabs_;
  int hot_ = -1;  // the tab under the mouse, with hot tracking
  bool tracksForEngine_ = false;
};

void Raised(QPainter& p, const QRect& r, bool raised) {
  p.setPen(raised ? Qt::white : QColor(128, 128, 128));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(raised ? QColor(64, 64, 64) : Qt::white);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

void TabControl::paint(QPainter& p) {
  const QSize s = widget_->size();
  const int32_t row = rowHeight();
  const int style = static_cast<int>(props_.stored(BASIL_PROP_BUTTON_STYLE));
  const int current = static_cast<int>(props_.stored(BASIL_PROP_ITEM_INDEX));
  // The frame round the display area (tabs only; buttons have none).
  QRect area(0, 0, s.width(), s.height());
  switch (position()) {
    case 1: area.setBottom(s.height() - kTabStart - row); break;
    case 2: area.setLeft(kTabStart + row - 1); break;
    case 3: area.setRight(s.width() - kTabStart - row); break;
    default: area.setTop(kTabStart + row - 1); break;
  }
  if (style == 0) Raised(p, area.adjusted(0, 0, -1, -1), true);
  const QColor inactive = ToColor(props_.stored(BASIL_PROP_INACTIVE_COLOR), QColor());
  const std::vector<int32_t> ext = extents();
  int32_t x = kTabStart;
  for (size_t i = 0; i < ext.size(); ++i) {
    QRect r = tabRect(x, ext[i]);
    x += ext[i];
    const bool chosen = static_cast<int>(i) == current;
    if (!chosen && inactive.isValid()) p.fillRect(r.adjusted(1, 1, -1, -1), inactive);
    if (style == 0) {
      if (chosen) {
        // The current tab stands out by two pixels and joins the frame.
        r.adjust(-2, position() == 0 ? -2 : 0, 2, position() == 1 ? 2 : 0);
        p.fillRect(r.adjusted(1, 1, -1, 1), widget_->palette().color(QPalette::Window));
      }
      Raised(p, r.adjusted(0, 0, -1, 0), true);
      if (chosen) {
        p.setPen(widget_->palette().color(QPalette::Window));
        if (position() == 0) p.drawLine(r.left() + 1, r.bottom() + 1, r.right() - 2, r.bottom() + 1);
      }
    } else if (style == 1 || chosen) {
      Raised(p, r.adjusted(1, 1, -2, -2), !chosen);
    }
    // Flat buttons: an etched line after each but the last.
    if (style == 2 && props_.stored(BASIL_PROP_FLAT_SEPARATORS) != 0 && i + 1 < ext.size()) {
      const bool across = position() < 2;
      const QPoint a = across ? QPoint(r.right(), r.top() + 3) : QPoint(r.left() + 3, r.bottom());
      const QPoint b = across ? QPoint(r.right(), r.bottom() - 3) : QPoint(r.right() - 3, r.bottom());
      const QPoint step = across ? QPoint(1, 0) : QPoint(0, 1);
      p.setPen(QColor(128, 128, 128));
      p.drawLine(a - step, b - step);
      p.setPen(Qt::white);
      p.drawLine(a, b);
    }
    const bool hot = static_cast<int>(i) == hot_ && props_.stored(BASIL_PROP_HOT_TRACK) != 0;
    p.setPen(hot ? QColor(0, 0, 255) : widget_->palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, tabs_[i]);
  }
}

void TabWidget::paintEvent(QPaintEvent*) {
  Guard([&] {
    QPainter p(this);
    owner_.paint(p);
  });
}

void TabWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Guard([&] { owner_.press(e->position().toPoint()); });
}

void TabWidget::mouseMoveEvent(QMouseEvent* e) {
  owner_.hover(owner_.tabAt(e->position().toPoint()));
  QWidget::mouseMoveEvent(e);
}

void TabWidget::leaveEvent(QEvent* e) {
  owner_.hover(-1);
  QWidget::leaveEvent(e);
}

}  // namespace

Object* MakeTabControl(BasilHandle handle) { return new TabControl(handle); }

}  // namespace basil::qtl
