// Tab controls: a framed area with tabs along one side, drawn here (tabs,
// buttons or flat buttons; the current tab raised and joined to the frame;
// the others in the inactive colour and font). The tabs lie in one row,
// scrolled by two arrows at its end when it is too long, or wrap into
// rows; rows of tabs bring the current tab's row next to the area, and
// with scrolling opposite the rows before it go round to the far side.
// Tabs on the left or right read upwards or downwards. The control is one
// container: its children lie over the whole control, as the class
// library places them. A press on a tab (or an arrow key) makes it current
// and is reported; the engine keeps which one is. Tabs take the focus when
// pressed, buttons only when asked to. With hot tracking the tab under the
// mouse shows its text in the hot colour; flat buttons may have lines
// between them. Geometry is shared with the engine and the null layer
// (platform/tab_layout.h).
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <optional>
#include <vector>

#include "platform/bar_geometry.h"
#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"
#include "platform/tab_layout.h"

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
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TabControl& owner_;
};

class TabControl final : public Control {
 public:
  explicit TabControl(BasilHandle handle) : Control(handle, new TabWidget(*this)), props_(kNumbers, kTexts) {
    applyFocus();
  }

  void repaint(double = 0) { widget_->update(); }
  // Hot tracking follows the mouse even when the program does not.
  void applyHotTrack(double on) {
    widget_->setMouseTracking(on != 0 || tracksForEngine_);
    if (on == 0) hot_ = -1;
    widget_->update();
  }
  // Tabs take the focus when pressed; buttons only with focus buttons
  // (the Tab key reaches either).
  void applyFocus(double = 0) {
    const bool buttons = props_.stored(BASIL_PROP_BUTTON_STYLE) != 0;
    widget_->setFocusPolicy(!buttons || props_.stored(BASIL_PROP_FOCUS_BUTTONS) != 0 ? Qt::StrongFocus : Qt::TabFocus);
    widget_->update();
  }
  void applyIndex(double) {
    showCurrent();
    widget_->update();
  }
  void bind(int event, bool on) override {
    Control::bind(event, on);
    if (event == BASIL_EV_MOUSE_MOVE) tracksForEngine_ = on;
    widget_->setMouseTracking(tracksForEngine_ || props_.stored(BASIL_PROP_HOT_TRACK) != 0);
  }
  int side() { return static_cast<int>(props_.stored(BASIL_PROP_TAB_POSITION)); }
  int current() { return static_cast<int>(props_.stored(BASIL_PROP_ITEM_INDEX)); }
  int style() { return static_cast<int>(props_.stored(BASIL_PROP_BUTTON_STYLE)); }
  std::vector<int32_t> extents() {
    const QFontMetrics metrics(widget_->font());
    std::vector<int32_t> out;
    for (const QString& t : tabs_)
      out.push_back(TabExtent(static_cast<int32_t>(props_.stored(BASIL_PROP_TAB_WIDTH)), metrics.horizontalAdvance(t)));
    return out;
  }
  TabOptions options() {
    TabOptions o;
    o.width = widget_->width(), o.height = widget_->height(), o.side = side();
    o.row = TabRowHeight(static_cast<int32_t>(props_.stored(BASIL_PROP_TAB_HEIGHT)), QFontMetrics(widget_->font()).height());
    o.current = current(), o.first = first_;
    o.multiLine = props_.stored(BASIL_PROP_MULTI_LINE) != 0;
    o.scrollOpposite = props_.stored(BASIL_PROP_SCROLL_OPPOSITE) != 0;
    o.buttons = style() != 0;
    return o;
  }
  TabLayout layout() { return LayOutTabs(options(), extents()); }
  // A scrolled row brings the current tab into view.
  void showCurrent() { first_ = TabFirstShowing(options(), extents(), current()); }
  // The tab at a point, -1 none (the arrows are no tab).
  int tabAt(const QPoint& at) {
    const int hit = TabHit(layout(), side(), at.x(), at.y());
    return hit >= 0 ? hit : -1;
  }
  void choose(int i) {
    if (i < 0 || i >= static_cast<int>(tabs_.size()) || i == current()) return;
    props_.stored(BASIL_PROP_ITEM_INDEX) = i;
    showCurrent();
    widget_->update();
    BasilEvent e{};
    e.key = i;
    Raise(handle(), BASIL_EV_TAB_CHANGE, e);
  }
  void press(const QPoint& at) {
    const TabLayout l = layout();
    const int hit = TabHit(l, side(), at.x(), at.y());
    if (hit == kTabBack || hit == kTabNext) {
      first_ = std::clamp(l.first + (hit == kTabBack ? -1 : 1), 0, l.lastFirst);
      widget_->update();
      return;
    }
    choose(hit);
  }
  void key(QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_Left: case Qt::Key_Up: choose(current() - 1); break;
      case Qt::Key_Right: case Qt::Key_Down: choose(current() + 1); break;
      default: e->ignore(); break;
    }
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
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action != BASIL_ACT_INACTIVE_FONT) return Control::invoke(action, args, text);
    if (args.size() < 5) return 0;
    BasilFont f{};
    const QByteArray name = QByteArray(text.data ? text.data : "", static_cast<qsizetype>(text.size)).left(63);
    std::copy(name.begin(), name.end(), f.name);
    f.height = args[0], f.color = args[1];
    f.style = static_cast<uint8_t>(args[2]), f.charset = static_cast<uint8_t>(args[3]);
    f.pitch = static_cast<uint8_t>(args[4]);
    QColor color;
    inactiveFont_ = ToFont(f, &color);
    inactiveColor_ = color;
    widget_->update();
    return 0;
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }

 private:
  void paintArrows(QPainter& p, const TabLayout& l);
  void paintText(QPainter& p, const QRect& r, int tabSide, bool chosen, bool hot, const QString& text);

  static constexpr NumberProp<TabControl> kNumbers[] = {
      {BASIL_PROP_ITEM_INDEX, -1, &TabControl::applyIndex, nullptr},
      {BASIL_PROP_TAB_POSITION, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_TAB_HEIGHT, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_TAB_WIDTH, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_BUTTON_STYLE, 0, &TabControl::applyFocus, nullptr},
      {BASIL_PROP_INACTIVE_COLOR, -1, &TabControl::repaint, nullptr},
      {BASIL_PROP_HOT_TRACK, 0, &TabControl::applyHotTrack, nullptr},
      {BASIL_PROP_FLAT_SEPARATORS, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_MULTI_LINE, 0, &TabControl::applyIndex, nullptr},
      {BASIL_PROP_SCROLL_OPPOSITE, 0, &TabControl::repaint, nullptr},
      {BASIL_PROP_FOCUS_BUTTONS, 0, &TabControl::applyFocus, nullptr},
  };
  static constexpr TextProp<TabControl> kTexts[] = {{0, nullptr, nullptr}};
  Properties<TabControl> props_;
  std::vector<QString> tabs_;
  int hot_ = -1;    // the tab under the mouse, with hot tracking
  int first_ = 0;   // the first tab a scrolled row shows
  bool tracksForEngine_ = false;
  std::optional<QFont> inactiveFont_;
  QColor inactiveColor_;
};

void Raised(QPainter& p, const QRect& r, bool raised) {
  p.setPen(raised ? Qt::white : QColor(128, 128, 128));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(raised ? QColor(64, 64, 64) : Qt::white);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

// The frame's edge on `side` where rows `depth` pixels deep lie.
void CutArea(QRect& area, int side, int32_t depth, const QSize& s) {
  switch (side) {
    case 1: area.setBottom(s.height() - depth); break;
    case 2: area.setLeft(depth - 1); break;
    case 3: area.setRight(s.width() - depth); break;
    default: area.setTop(depth - 1); break;
  }
}

// The text of a tab: across on top and bottom, reading upwards on the
// left and downwards on the right. Tabs not chosen take the inactive font.
void TabControl::paintText(QPainter& p, const QRect& r, int tabSide, bool chosen, bool hot, const QString& text) {
  QColor color = widget_->palette().color(QPalette::WindowText);
  p.setFont(widget_->font());
  if (!chosen && inactiveFont_) {
    p.setFont(*inactiveFont_);
    if (inactiveColor_.isValid()) color = inactiveColor_;
  }
  p.setPen(hot ? QColor(0, 0, 255) : color);
  if (tabSide < 2) {
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    return;
  }
  p.save();
  p.translate(r.center() + QPointF(0.5, 0.5));
  p.rotate(tabSide == 2 ? -90 : 90);
  p.drawText(QRectF(-r.height() / 2.0, -r.width() / 2.0, r.height(), r.width()), Qt::AlignCenter | Qt::TextSingleLine,
             text);
  p.restore();
}

// A scrolled row's arrows: raised buttons with a triangle, grey where the
// row cannot go further.
void TabControl::paintArrows(QPainter& p, const TabLayout& l) {
  const TabBox boxes[] = {l.back, l.next};
  for (int k = 0; k < 2; ++k) {
    const QRect r(boxes[k].x, boxes[k].y, boxes[k].w, boxes[k].h);
    p.fillRect(r, widget_->palette().color(QPalette::Button));
    Raised(p, r.adjusted(0, 0, -1, -1), true);
    const bool able = k == 0 ? l.first > 0 : l.first < l.lastFirst;
    const QPointF c = QRectF(r).center();
    const qreal a = std::max(2.0, r.height() / 6.0);
    const QPointF tip = c + QPointF(k == 0 ? -a : a, 0);
    const QPointF back1 = c + QPointF(k == 0 ? a : -a, -a * 1.5), back2 = c + QPointF(k == 0 ? a : -a, a * 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(able ? widget_->palette().color(QPalette::WindowText) : QColor(128, 128, 128));
    const QPointF triangle[] = {tip, back1, back2};
    p.drawPolygon(triangle, 3);
    p.setBrush(Qt::NoBrush);
  }
}

void TabControl::paint(QPainter& p) {
  const QSize s = widget_->size();
  const int kind = style();
  const int chosenTab = current();
  const TabLayout l = layout();
  const QColor window = widget_->palette().color(QPalette::Window);
  // The frame round the display area (tabs only; buttons have none).
  QRect area(0, 0, s.width(), s.height());
  CutArea(area, side(), l.nearDepth, s);
  if (l.farRows > 0) CutArea(area, side() ^ 1, l.farDepth, s);
  if (kind == 0) Raised(p, area.adjusted(0, 0, -1, -1), true);
  const QColor inactive = ToColor(props_.stored(BASIL_PROP_INACTIVE_COLOR), QColor());
  if (l.scrolls) p.setClipRect(side() < 2 ? QRect(0, 0, l.stripEnd, s.height()) : QRect(0, 0, s.width(), l.stripEnd));
  for (size_t i = 0; i < l.tabs.size(); ++i) {
    const TabBox& box = l.tabs[i];
    if (box.w <= 0) continue;
    QRect r(box.x, box.y, box.w, box.h);
    const int tabSide = l.far[i] ? side() ^ 1 : side();
    const bool chosen = static_cast<int>(i) == chosenTab;
    if (!chosen && inactive.isValid()) p.fillRect(r.adjusted(1, 1, -1, -1), inactive);
    if (kind == 0) {
      if (chosen) {
        // The current tab stands out by two pixels and joins the frame.
        static constexpr int kGrow[4][4] = {{-2, -2, 2, 0}, {-2, 0, 2, 2}, {-2, -2, 0, 2}, {0, -2, 2, 2}};
        static constexpr int kFill[4][4] = {{1, 1, -1, 1}, {1, -1, -1, -1}, {1, 1, 1, -1}, {-1, 1, -1, -1}};
        const int* g = kGrow[tabSide];
        const int* f = kFill[tabSide];
        r.adjust(g[0], g[1], g[2], g[3]);
        p.fillRect(r.adjusted(f[0], f[1], f[2], f[3]), window);
      }
      Raised(p, r.adjusted(0, 0, -1, 0), true);
      if (chosen) {
        p.setPen(window);
        switch (tabSide) {
          case 0: p.drawLine(r.left() + 1, r.bottom() + 1, r.right() - 2, r.bottom() + 1); break;
          case 1: p.drawLine(r.left() + 1, r.top() - 1, r.right() - 2, r.top() - 1); break;
          case 2: p.drawLine(r.right() + 1, r.top() + 1, r.right() + 1, r.bottom() - 2); break;
          default: p.drawLine(r.left() - 1, r.top() + 1, r.left() - 1, r.bottom() - 2); break;
        }
      }
    } else if (kind == 1 || chosen) {
      Raised(p, r.adjusted(1, 1, -2, -2), !chosen);
    }
    // Flat buttons: an etched line after each but the last.
    if (kind == 2 && props_.stored(BASIL_PROP_FLAT_SEPARATORS) != 0 && i + 1 < l.tabs.size()) {
      const bool across = tabSide < 2;
      const QPoint a = across ? QPoint(r.right(), r.top() + 3) : QPoint(r.left() + 3, r.bottom());
      const QPoint b = across ? QPoint(r.right(), r.bottom() - 3) : QPoint(r.right() - 3, r.bottom());
      const QPoint step = across ? QPoint(1, 0) : QPoint(0, 1);
      p.setPen(QColor(128, 128, 128));
      p.drawLine(a - step, b - step);
      p.setPen(Qt::white);
      p.drawLine(a, b);
    }
    const bool hot = static_cast<int>(i) == hot_ && props_.stored(BASIL_PROP_HOT_TRACK) != 0;
    paintText(p, r, tabSide, chosen, hot, tabs_[i]);
    // The focus shows as a dotted frame inside the current tab.
    if (chosen && widget_->hasFocus()) {
      p.setPen(QPen(widget_->palette().color(QPalette::WindowText), 1, Qt::DotLine));
      p.drawRect(r.adjusted(3, 3, -4, -4));
    }
  }
  p.setClipping(false);
  if (l.scrolls) paintArrows(p, l);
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

void TabWidget::keyPressEvent(QKeyEvent* e) {
  Guard([&] { owner_.key(e); });
  if (!e->isAccepted()) QWidget::keyPressEvent(e);
}

}  // namespace

Object* MakeTabControl(BasilHandle handle) { return new TabControl(handle); }

}  // namespace basil::qtl
