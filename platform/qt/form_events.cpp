// What a form's frame and client area tell the engine: closing, geometry
// and state changes by the user, the mouse, the keyboard and painting.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include "platform/cp1252.h"
#include "platform/qt/convert.h"
#include "platform/qt/form.h"
#include "platform/qt/keys.h"
#include "platform/qt/layer.h"
#include "platform/qt/painting.h"

namespace basil::qtl {

// ---- The frame ----

Frame::Frame(Form& form) : QWidget(nullptr, Qt::Window), form_(form) {}

// The close button asks; the engine decides and hides the form itself.
void Frame::closeEvent(QCloseEvent* event) {
  event->ignore();
  Guard([&] { form_.reportClose(); });
}

void Frame::resizeEvent(QResizeEvent*) {
  Guard([&] {
    form_.layoutChildren();
    form_.reportGeometry();
  });
}

void Frame::moveEvent(QMoveEvent*) {
  Guard([&] { form_.reportGeometry(); });
}

void Frame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) Guard([&] { form_.reportState(); });
  QWidget::changeEvent(event);
}

void Frame::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) Guard([&] { form_.reportShow(); });
}

bool Frame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged:
      if (watched == form_.menuBar_) Guard([&] { form_.layoutChildren(); });
      break;
    default: break;
  }
  return false;
}

// ---- The client area ----

Client::Client(Form& form, QWidget* parent) : QWidget(parent), form_(form) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The paint handler fills the whole area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Client::mousePressEvent(QMouseEvent* event) {
  Guard([&] { form_.reportMouse(BASIL_EV_MOUSE_DOWN, event); });
}

void Client::mouseReleaseEvent(QMouseEvent* event) {
  Guard([&] { form_.reportMouse(BASIL_EV_MOUSE_UP, event); });
}

void Client::mouseDoubleClickEvent(QMouseEvent* event) {
  Guard([&] { form_.reportMouse(BASIL_EV_DBLCLICK, event); });
}

void Client::mouseMoveEvent(QMouseEvent* event) {
  Guard([&] { form_.reportMouse(BASIL_EV_MOUSE_MOVE, event); });
}

// A key a focused control did not take comes here too; it was the
// control's, and the form does not report it again.
void Client::keyPressEvent(QKeyEvent* event) {
  if (focusWidget() && focusWidget() != this) return;
  Guard([&] { form_.reportKey(event, true); });
}

void Client::keyReleaseEvent(QKeyEvent* event) {
  if (focusWidget() && focusWidget() != this) return;
  Guard([&] { form_.reportKey(event, false); });
}

void Client::paintEvent(QPaintEvent* event) {
  Guard([&] { form_.paintClient(event); });
}

void Client::resizeEvent(QResizeEvent*) { form_.invalid_ = true; }

void Client::enterEvent(QEnterEvent*) {
  Guard([&] { form_.reportEnter(); });
}

// Tab moves the focus among the form's controls; a form without any gets
// the key as any other.
bool Client::focusNextPrevChild(bool next) {
  const QList<QWidget*> children = findChildren<QWidget*>();
  for (QWidget* w : children) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
      return QWidget::focusNextPrevChild(next);
    }
  }
  return false;
}

// ---- Reports ----

void Form::reportClose() { Raise(handle(), BASIL_EV_CLOSE); }

void Form::reportGeometry() {
  const QRect now = frame_->geometry();
  if (now == known_) return;
  const bool sized = now.size() != known_.size();
  const bool moved = now.topLeft() != known_.topLeft();
  known_ = now;
  BasilEvent event{};
  event.x = now.x();
  event.y = now.y();
  event.w = now.width();
  event.h = now.height();
  if (sized && Raise(handle(), BASIL_EV_RESIZE, event) == 1) return;
  if (moved) {
    BasilEvent move = event;
    Raise(handle(), BASIL_EV_MOVE, move);
  }
}

void Form::reportState() {
  const Qt::WindowStates states = frame_->windowState();
  const int state = states & Qt::WindowMinimized ? 1 : states & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 2 : 0;
  double& stored = props_.stored(BASIL_PROP_WINDOW_STATE);
  if (state == static_cast<int>(stored)) return;  // the engine's own change
  stored = state;
  BasilEvent event{};
  event.key = state;
  Raise(handle(), BASIL_EV_STATE, event);
}

void Form::reportShow() {
  applyOwner();
  if (!reflagging_) Raise(handle(), BASIL_EV_SHOW);
}

void Form::reportMouse(int kind, QMouseEvent* event) {
  if (dragging_) {
    // The drag the engine started: the frame moves (and reports its place
    // as every move does); the mouse reaches the program again afterwards.
    if (kind == BASIL_EV_MOUSE_MOVE) frame_->move(client_->mapToGlobal(event->position().toPoint()) - grab_);
    if (kind == BASIL_EV_MOUSE_UP) dragging_ = leftPressed_ = false;
    return;
  }
  const int button = ToButtonNumber(event->button());
  if (button < 0 && kind != BASIL_EV_MOUSE_MOVE) return;
  const QPoint at = event->position().toPoint();
  BasilEvent e{};
  e.x = at.x();
  e.y = at.y();
  e.button = kind == BASIL_EV_MOUSE_MOVE ? 0 : button;
  e.shift = ToShift(event->modifiers()) | ToButtonBits(event->buttons());
  const BasilHandle h = handle();
  switch (kind) {
    case BASIL_EV_MOUSE_DOWN:
      leftPressed_ = button == 0;
      Raise(h, kind, e);
      break;
    case BASIL_EV_MOUSE_UP: {
      // A click is a left press and release on the form itself.
      const bool click = button == 0 && leftPressed_ && client_->rect().contains(at);
      if (button == 0) leftPressed_ = false;
      if (Raise(h, kind, e) == 1 || !click) break;
      BasilEvent c = e;
      Raise(h, BASIL_EV_CLICK, c);
      break;
    }
    case BASIL_EV_DBLCLICK: {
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
    default: Raise(h, kind, e); break;
  }
}

void Form::reportKey(QKeyEvent* event, bool down) {
  if (!down && event->isAutoRepeat()) return;  // held keys repeat the press only
  const BasilHandle h = handle();
  BasilEvent e{};
  e.key = VirtualKey(event->key(), event->modifiers());
  e.shift = ToShift(event->modifiers());
  if (!down) {
    if (e.key) Raise(h, BASIL_EV_KEY_UP, e);
    return;
  }
  if (e.key && Raise(h, BASIL_EV_KEY_DOWN, e) == 1) return;
  if (e.answer == 1) return;  // the engine pressed a button with it (Enter, Esc)
  const QString text = event->text();
  if (text.size() != 1) return;
  const char16_t c = text.at(0).unicode();
  const uint8_t byte = UnicodeToCp1252(c);
  if (byte == '?' && c != u'?') return;  // not a character of the code page
  BasilEvent press{};
  press.key = byte;
  press.shift = e.shift;
  Raise(h, BASIL_EV_KEY_PRESS, press);
}

void Form::reportEnter() {
  const std::string hint = ToCp1252(LongHint(props_.storedText(BASIL_PROP_HINT)));
  BasilEvent e{};
  e.text = BasilBytes{hint.data(), hint.size()};
  Raise(handle(), BASIL_EV_HINT, e);
}

// The engine paints the client area's picture (its paint event fills it
// with the form's colour and runs the handler) when the area was shown,
// resized or invalidated; any other paint only shows the picture again.
// Until the engine has a picture, every paint is the engine's.
void Form::paintClient(QPaintEvent* event) {
  if (contents_.isNull() || invalid_) {
    invalid_ = false;
    inPaint_ = true;
    Raise(handle(), BASIL_EV_PAINT);
    inPaint_ = false;
  }
  QPainter painter(client_);
  const QColor background = ToColor(props_.stored(BASIL_PROP_COLOR), QColor(192, 192, 192));
  if (contents_.isNull()) {
    painter.fillRect(event->rect(), background);
    return;
  }
  painter.drawImage(event->rect().topLeft(), contents_, event->rect());
  const QRegion rest = QRegion(event->rect()) - QRect(QPoint(0, 0), contents_.size());
  for (const QRect& r : rest) painter.fillRect(r, background);
}

void Form::attachPicture(const BasilSurface* picture) {
  contents_ = picture ? WrapPicture(*picture) : QImage();
}

void Form::showPicture(const QRect& area) {
  if (!inPaint_) client_->update(area);
}

void Form::forgetPicture(const uint32_t* pixels) {
  if (!contents_.isNull() && contents_.constBits() == reinterpret_cast<const uchar*>(pixels)) {
    contents_ = QImage();
    // Inside its paint the engine is about to attach the new picture and
    // paint it; otherwise the next paint must have it painted.
    if (!inPaint_) invalid_ = true;
  }
}

}  // namespace basil::qtl
