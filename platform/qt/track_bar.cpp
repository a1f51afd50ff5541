// Track bars: drawn here, a channel with the selection band, the slider
// and the tick marks (every Frequency positions, or the ones the program
// added). A press puts the slider at the nearest position and it follows
// the mouse; arrows and page keys step it. Each position the user reaches
// is reported; the engine keeps it. Geometry is shared with the null
// layer (platform/bar_geometry.h).
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "platform/bar_geometry.h"
#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class TrackBar;

// Slider is the widget Qt shows, and it holds no state of its own: it passes painting, presses,
// drags and keys to its TrackBar. Strong focus lets it take the focus by tab or click, so the
// arrow and page keys reach keyPressEvent.
class Slider final : public QWidget {
 public:
  explicit Slider(TrackBar& owner) : owner_(owner) { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TrackBar& owner_;
};

class TrackBar final : public Control {
 public:
  // The Slider becomes widget_. props_ binds the two tables below, which give each property its
  // default and the handler run when it changes.
  explicit TrackBar(BasilHandle handle) : Control(handle, new Slider(*this)), props_(kNumbers, kTexts) {}

  // The new value is ignored; any change to a drawn property just schedules a repaint.
  void repaint(double = 0) { widget_->update(); }
  bool vertical() { return props_.stored(BASIL_PROP_ORIENTATION) != 0; }
  int32_t value(int prop) { return static_cast<int32_t>(props_.stored(prop)); }
  // The bar's length in pixels, along its direction: the widget's height when vertical, its width
  // otherwise.
  int32_t length() { return vertical() ? widget_->height() : widget_->width(); }
  int32_t pixelOf(int32_t position) {
    return TrackPixelOf(length(), value(BASIL_PROP_MIN), value(BASIL_PROP_MAX), position);
  }

  // The user's position: shown at once, reported when it moved.
  void moveTo(int32_t p) {
    // The upper bound is never below the lower one, as std::clamp requires. With Min 5 and Max 2,
    // every position becomes 5.
    p = std::clamp(p, value(BASIL_PROP_MIN), std::max(value(BASIL_PROP_MIN), value(BASIL_PROP_MAX)));
    // Dragging within one position, or pressing Home at Min, raises no event.
    if (p == value(BASIL_PROP_POSITION)) return;
    props_.stored(BASIL_PROP_POSITION) = p;
    widget_->update();
    BasilEvent e{};
    // The new position travels in the event's key field.
    e.key = p;
    Raise(handle(), BASIL_EV_POSITION, e);
  }
  void pointer(const QPoint& at) {
    // Only the mouse coordinate along the bar counts: y when vertical, x otherwise.
    moveTo(TrackPositionAt(length(), value(BASIL_PROP_MIN), value(BASIL_PROP_MAX), vertical() ? at.y() : at.x()));
  }

  void paint(QPainter& p);

  void itemInsert(int32_t index, int32_t, const QString&) override {
    // An index outside 0..size is clamped, so it prepends or appends. The text and the second
    // argument are ignored. The tick stays at 0 until itemSetNumber gives its position.
    ticks_.insert(ticks_.begin() + std::clamp<int32_t>(index, 0, static_cast<int32_t>(ticks_.size())), 0);
  }
  void itemClear() override { ticks_.clear(); }
  void itemSetNumber(int32_t index, int prop, double value) override {
    // Only a tick's Position is kept; other properties and unknown indexes are dropped.
    if (prop != BASIL_PROP_POSITION || index < 0 || index >= static_cast<int32_t>(ticks_.size())) return;
    ticks_[static_cast<size_t>(index)] = static_cast<int32_t>(value);
    widget_->update();
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }

 private:
  // LineSize and PageSize have no handler because they only set the key steps and change nothing
  // drawn.
  static constexpr NumberProp<TrackBar> kNumbers[] = {
      {BASIL_PROP_MIN, 0, &TrackBar::repaint, nullptr},
      {BASIL_PROP_MAX, 10, &TrackBar::repaint, nullptr},
      {BASIL_PROP_POSITION, 0, &TrackBar::repaint, nullptr},
      {BASIL_PROP_ORIENTATION, 0, &TrackBar::repaint, nullptr},
      {BASIL_PROP_FREQUENCY, 1, &TrackBar::repaint, nullptr},
      {BASIL_PROP_SEL_START, 0, &TrackBar::repaint, nullptr},
      {BASIL_PROP_SEL_END, 0, &TrackBar::repaint, nullptr},
      {BASIL_PROP_TICK_MARKS, 0, &TrackBar::repaint, nullptr},
      {BASIL_PROP_TICK_STYLE, 1, &TrackBar::repaint, nullptr},
      {BASIL_PROP_LINE_SIZE, 1, nullptr, nullptr},
      {BASIL_PROP_PAGE_SIZE, 2, nullptr, nullptr},
  };
  static constexpr TextProp<TrackBar> kTexts[] = {{0, nullptr, nullptr}};
  Properties<TrackBar> props_;
  // Positions of the ticks the program added, drawn along with the Frequency ticks.
  std::vector<int32_t> ticks_;
};

// Draws in the bar's own direction: `along` runs the length, `across` the
// thickness; a vertical bar swaps the axes.
void TrackBar::paint(QPainter& p) {
  const bool v = vertical();
  const int32_t thick = v ? widget_->width() : widget_->height();
  auto rect = [&](int32_t along, int32_t across, int32_t len, int32_t wid) {
    return v ? QRect(across, along, wid, len) : QRect(along, across, len, wid);
  };
  const int marks = value(BASIL_PROP_TICK_MARKS);  // 0 bottom/right, 1 top/left, 2 both
  // This is the channel's offset across the bar. Ticks below (0) put it 8 pixels in, and ticks
  // above (1) put it 16 from the far edge. Both (2) centre it, so with a thickness of 30 it sits
  // at 13.
  const int32_t channelAt = marks == 1 ? thick - 16 : marks == 2 ? thick / 2 - 2 : 8;
  const int32_t start = kTrackInset, end = length() - kTrackInset;
  // The channel, sunken.
  p.fillRect(rect(start, channelAt, end - start, 4), Qt::white);
  p.setPen(QColor(128, 128, 128));
  // A one-pixel pen draws one pixel past the rectangle's right and bottom edges, so the outline is
  // one pixel smaller than the 4-pixel fill it frames.
  p.drawRect(rect(start, channelAt, end - start - 1, 3));
  // The selection band.
  const int32_t s0 = value(BASIL_PROP_SEL_START), s1 = value(BASIL_PROP_SEL_END);
  if (s1 > s0) {
    const int32_t a = pixelOf(s0), b = pixelOf(s1);
    // The + 1 includes the pixel of the selection's end position.
    p.fillRect(rect(a, channelAt + 1, b - a + 1, 2), QColor(0, 0, 128));
  }
  // The ticks.
  auto tick = [&](int32_t position, int32_t size) {
    const int32_t at = pixelOf(position);
    p.setPen(Qt::black);
    // Ticks below or right start 12 pixels past the channel's edge; ticks above or left end 8
    // pixels before it.
    if (marks != 1) p.drawLine(v ? QLine(channelAt + 12, at, channelAt + 12 + size, at) : QLine(at, channelAt + 12, at, channelAt + 12 + size));
    if (marks != 0) p.drawLine(v ? QLine(channelAt - 8 - size, at, channelAt - 8, at) : QLine(at, channelAt - 8 - size, at, channelAt - 8));
  };
  const int style = value(BASIL_PROP_TICK_STYLE);
  const int32_t lo = value(BASIL_PROP_MIN), hi = value(BASIL_PROP_MAX);
  // Style 0 draws no ticks at all. Any other style marks both ends with longer ticks, and style 1
  // also adds a tick every Frequency positions.
  if (style != 0) {
    tick(lo, 3);
    tick(hi, 3);
    if (style == 1 && value(BASIL_PROP_FREQUENCY) > 0) {
      const int64_t f = value(BASIL_PROP_FREQUENCY);
      // The loop works in 64 bits so that lo + f cannot overflow, and it stops after 100000 ticks.
      // With Min 0, Max 10 and Frequency 3, ticks fall at 3, 6 and 9.
      for (int64_t t = int64_t{lo} + f; t < hi && t - lo < 100000 * f; t += f) tick(static_cast<int32_t>(t), 2);
    }
    // Only ticks strictly inside the range are drawn, since both ends already have one.
    for (int32_t t : ticks_)
      if (t > lo && t < hi) tick(t, 2);
  }
  // The slider, raised.
  const int32_t at = pixelOf(value(BASIL_PROP_POSITION));
  // The thumb is 11 pixels long, centred on the position (at - 5 to at + 5), and 16 pixels across,
  // starting 6 before the channel.
  const QRect thumb = rect(at - 5, channelAt - 6, 11, 16);
  p.fillRect(thumb, widget_->palette().color(QPalette::Button));
  // White top and left edges with dark bottom and right edges give the raised look.
  p.setPen(Qt::white);
  p.drawLine(thumb.topLeft(), thumb.topRight());
  p.drawLine(thumb.topLeft(), thumb.bottomLeft());
  p.setPen(QColor(64, 64, 64));
  p.drawLine(thumb.bottomLeft(), thumb.bottomRight());
  p.drawLine(thumb.topRight(), thumb.bottomRight());
  if (widget_->hasFocus()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(widget_->rect().adjusted(0, 0, -1, -1));
  }
}

void Slider::paintEvent(QPaintEvent*) {
  Guard([&] {
    QPainter p(this);
    owner_.paint(p);
  });
}

void Slider::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Guard([&] { owner_.pointer(e->position().toPoint()); });
}

void Slider::mouseMoveEvent(QMouseEvent* e) {
  // buttons() is checked instead of button(), so the slider follows only while the left button is
  // held; plain hovering moves nothing.
  if (e->buttons() & Qt::LeftButton) Guard([&] { owner_.pointer(e->position().toPoint()); });
}

// Arrows step by LineSize, Page Up and Down by PageSize, Home and End go
// to the ends.
void Slider::keyPressEvent(QKeyEvent* e) {
  // moveTo clamps every step. At position 9 with Max 10 and PageSize 2, Page Down gives 11, which
  // becomes 10. Keys not handled here go on to QWidget.
  Guard([&] {
    const int32_t lo = owner_.value(BASIL_PROP_MIN), hi = owner_.value(BASIL_PROP_MAX);
    const int32_t p = owner_.value(BASIL_PROP_POSITION);
    const int32_t page = owner_.value(BASIL_PROP_PAGE_SIZE), line = owner_.value(BASIL_PROP_LINE_SIZE);
    switch (e->key()) {
      case Qt::Key_Left: case Qt::Key_Up: owner_.moveTo(p - line); break;
      case Qt::Key_Right: case Qt::Key_Down: owner_.moveTo(p + line); break;
      case Qt::Key_PageUp: owner_.moveTo(p - page); break;
      case Qt::Key_PageDown: owner_.moveTo(p + page); break;
      case Qt::Key_Home: owner_.moveTo(lo); break;
      case Qt::Key_End: owner_.moveTo(hi); break;
      default: QWidget::keyPressEvent(e); break;
    }
  });
}

}  // namespace

Object* MakeTrackBar(BasilHandle handle) { return new TrackBar(handle); }

}  // namespace basil::qtl
