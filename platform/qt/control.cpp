// The control base: parent, geometry, visibility, the common properties,
// and the report of the user's input.
#include "platform/qt/control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <QWindow>
#include <QImage>

#include "platform/cp1252.h"
#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/keys.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

constexpr NumberProp<Control> kCommonNumbers[] = {
    {BASIL_PROP_COLOR, -1, &Control::applyColor, nullptr},
    {BASIL_PROP_ENABLED, 1, &Control::applyEnabled, nullptr},
    {BASIL_PROP_SHOW_HINT, 0, &Control::applyShowHint, nullptr},
    {BASIL_PROP_CURSOR, 0, &Control::applyCursor, nullptr},
};

constexpr TextProp<Control> kCommonTexts[] = {
    {BASIL_PROP_HINT, &Control::applyHint, nullptr},
};

}  // namespace

Control::Control(BasilHandle handle, QWidget* widget) : Object(handle), widget_(widget), common_(kCommonNumbers, kCommonTexts) {
  // A control's input is its own: what it does not take goes to no other
  // control (the class library sends each window its own mouse messages).
  widget_->setAttribute(Qt::WA_NoMousePropagation);
  widget_->hide();
}

Control* FindControl(BasilHandle handle) { return dynamic_cast<Control*>(Find(handle)); }

void Control::watchInput() {
  for (QPointer<QWidget>& w : watched_)
    if (w) w->removeEventFilter(&reporter_);
  watched_.clear();
  for (QWidget* w : inputWidgets()) {
    if (!w) continue;
    w->installEventFilter(&reporter_);
    w->setMouseTracking(tracking_);
    // Context menus are the program's popup menus only: Qt's own (an
    // edit's) would be a modal loop no program asked for.
    w->setContextMenuPolicy(Qt::DefaultContextMenu);
    watched_.emplace_back(w);
  }
}

// ---- Place and visibility ----

void Control::setParent(Object* parent) {
  QWidget* container = parent ? parent->container() : nullptr;
  hasParent_ = container != nullptr;
  widget_->setParent(container);
  if (windowless()) widget_->lower();
  if (watched_.empty()) watchInput();
  widget_->setVisible(visible_ && hasParent_);
}

void Control::setGeometry(const QRect& rect) { widget_->setGeometry(rect); }

QRect Control::geometry() { return widget_->geometry(); }

void Control::setVisible(bool visible) {
  visible_ = visible;
  // A widget without a parent would be a window of its own.
  widget_->setVisible(visible_ && hasParent_);
}

// ---- Properties ----

void Control::setNumber(int prop, double value) {
  if (!ownNumber(prop, value, true, nullptr)) common_.setNumber(*this, prop, value);
}

double Control::number(int prop) {
  double out = 0;
  if (ownNumber(prop, 0, false, &out)) return out;
  return common_.number(*this, prop);
}

void Control::setText(int prop, const QString& value) {
  if (!ownText(prop, value, true, nullptr)) common_.setText(*this, prop, value);
}

QString Control::text(int prop) {
  QString out;
  if (ownText(prop, {}, false, &out)) return out;
  return common_.text(*this, prop);
}

void Control::applyEnabled(double enabled) { widget_->setEnabled(enabled != 0); }

void Control::applyCursor(double cursor) {
  Qt::CursorShape shape;
  for (QWidget* w : inputWidgets()) {
    if (ToCursorShape(static_cast<int>(cursor), &shape)) w->setCursor(shape);
    else w->unsetCursor();
  }
}

void Control::applyHint(const QString&) { applyShowHint(0); }

void Control::applyShowHint(double) {
  const bool show = common_.stored(BASIL_PROP_SHOW_HINT) != 0;
  widget_->setToolTip(show ? ShortHint(common_.storedText(BASIL_PROP_HINT)) : QString());
}

void Control::applyColor(double value) { paintColor(ToColor(value, QColor())); }

// The role the widget fills its background with (buttons fill with their
// button colour).
void Control::paintColor(const QColor& color) {
  QPalette palette = widget_->palette();
  const QPalette::ColorRole role = widget_->backgroundRole();
  palette.setColor(role, color.isValid() ? color : QApplication::palette().color(role));
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(true);
}

void Control::setFont(const QFont& font, const QColor& color) {
  widget_->setFont(font);
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  palette.setColor(QPalette::ButtonText, color);
  widget_->setPalette(palette);
}

// ---- Actions ----

void PaintNow(QWidget* w) {
  if (!w || !w->isVisible()) return;
  QWindow* window = w->window()->windowHandle();
  if (window && window->isExposed()) {
    w->repaint();
    return;
  }
  QImage scratch(w->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  w->render(&scratch);
}

void ApplyTabOrder(std::span<const int32_t> order) {
  QWidget* previous = nullptr;
  for (int32_t h : order) {
    Object* o = Find(static_cast<BasilHandle>(h));
    QWidget* w = o ? o->widget() : nullptr;
    if (!w) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

int32_t Control::invoke(int action, std::span<const int32_t> args, BasilBytes) {
  switch (action) {
    case BASIL_ACT_REPAINT: PaintNow(widget_); break;
    case BASIL_ACT_INVALIDATE: widget_->update(); break;
    case BASIL_ACT_TAB_ORDER: ApplyTabOrder(args); break;
    case BASIL_ACT_DRAG_MOVE: {
      // Follows the mouse from where it is now (the desktop's pointer, the
      // simulated one offscreen) until the button goes up.
      int32_t x = 0, y = 0;
      MousePos(&x, &y);
      dragging_ = true;
      grab_ = widget_->mapFromGlobal(QPoint(x, y));
      break;
    }
    default: break;
  }
  return 0;
}

void Control::bind(int event, bool on) {
  if (event != BASIL_EV_MOUSE_MOVE) return;
  tracking_ = on;
  for (QWidget* w : inputWidgets()) w->setMouseTracking(on);
}

// ---- What the user does ----

bool Control::reportMouse(QWidget* from, QMouseEvent* event) {
  const QPoint at = from == widget_ ? event->position().toPoint() : from->mapTo(widget_, event->position().toPoint());
  const int button = ToButtonNumber(event->button());
  const QEvent::Type type = event->type();
  if (dragging_) {
    // The drag the engine started: the control moves, and the engine hears
    // where it ended.
    if (type == QEvent::MouseMove) {
      widget_->move(widget_->pos() + at - grab_);
      return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      dragging_ = false;
      BasilEvent e{};
      e.x = widget_->x();
      e.y = widget_->y();
      Raise(handle(), BASIL_EV_MOVE, e);
      return true;
    }
  }
  if (button < 0 && type != QEvent::MouseMove) return false;
  BasilEvent e{};
  e.x = at.x();
  e.y = at.y();
  e.button = type == QEvent::MouseMove ? 0 : button;
  e.shift = ToShift(event->modifiers()) | ToButtonBits(event->buttons());
  const BasilHandle h = handle();
  switch (type) {
    case QEvent::MouseButtonPress:
      leftPressed_ = button == 0;
      Raise(h, BASIL_EV_MOUSE_DOWN, e);
      break;
    case QEvent::MouseButtonRelease: {
      const bool click = button == 0 && leftPressed_ && widget_->rect().contains(at) && clicksFromMouse();
      if (button == 0) leftPressed_ = false;
      if (Raise(h, BASIL_EV_MOUSE_UP, e) == 1 || !click) break;
      BasilEvent c = e;
      Raise(h, BASIL_EV_CLICK, c);
      break;
    }
    case QEvent::MouseButtonDblClick: {
      // The second press of a double click: the double click, then the
      // press marked double; its release makes no click.
      leftPressed_ = false;
      if (button == 0) {
        BasilEvent d = e;
        if (Raise(h, BASIL_EV_DBLCLICK, d) == 1) break;
      }
      e.shift |= BASIL_DOUBLE;
      Raise(h, BASIL_EV_MOUSE_DOWN, e);
      break;
    }
    case QEvent::MouseMove: Raise(h, BASIL_EV_MOUSE_MOVE, e); break;
    default: break;
  }
  return false;
}

bool KeyPressByte(const QKeyEvent* event, uint8_t* byte) {
  const QString text = event->text();
  if (text.size() != 1) return false;
  const char16_t c = text.at(0).unicode();
  *byte = UnicodeToCp1252(c);
  return !(*byte == '?' && c != u'?');  // a character of the code page
}

bool Control::reportKey(QKeyEvent* event, bool down) {
  if (!down && event->isAutoRepeat()) return false;  // held keys repeat the press only
  const BasilHandle h = handle();
  BasilEvent e{};
  e.key = VirtualKey(event->key(), event->modifiers());
  e.shift = ToShift(event->modifiers());
  if (!down) {
    if (e.key) Raise(h, BASIL_EV_KEY_UP, e);
    return false;
  }
  if (e.key && Raise(h, BASIL_EV_KEY_DOWN, e) == 1) return false;
  // The engine pressed a button with it (Enter, Esc): the key is used up.
  if (e.answer == 1) return true;
  uint8_t byte = 0;
  if (!KeyPressByte(event, &byte)) return false;
  BasilEvent press{};
  press.key = byte;
  press.shift = e.shift;
  Raise(h, BASIL_EV_KEY_PRESS, press);
  return false;
}

void Control::reportEnter() {
  const std::string hint = ToCp1252(LongHint(common_.storedText(BASIL_PROP_HINT)));
  BasilEvent e{};
  e.text = BasilBytes{hint.data(), hint.size()};
  Raise(handle(), BASIL_EV_HINT, e);
}

// The engine shows the menu it attached (a dialog script may answer it).
void Control::showContextMenu(QWidget* from, const QPoint& at) {
  const QPoint global = from->mapToGlobal(at);
  BasilEvent e{};
  e.x = global.x();
  e.y = global.y();
  Raise(handle(), BASIL_EV_CONTEXT_POPUP, e);
}

bool InputReporter::eventFilter(QObject* watched, QEvent* event) {
  auto* from = qobject_cast<QWidget*>(watched);
  if (!from) return false;
  bool consumed = false;
  Guard([&] {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: consumed = control_.reportMouse(from, static_cast<QMouseEvent*>(event)); break;
      case QEvent::KeyPress: consumed = control_.reportKey(static_cast<QKeyEvent*>(event), true); break;
      case QEvent::KeyRelease: control_.reportKey(static_cast<QKeyEvent*>(event), false); break;
      case QEvent::Enter: control_.reportEnter(); break;
      case QEvent::ContextMenu:
        control_.showContextMenu(from, static_cast<QContextMenuEvent*>(event)->pos());
        consumed = true;
        break;
      default: break;
    }
  });
  return consumed;
}

}  // namespace basil::qtl
