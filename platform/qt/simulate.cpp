// Synthetic input for tests and demos. Each input goes through Qt's own
// event delivery (QApplication::notify: propagation to parents, focus on
// press, mouse tracking), built as a user's input would arrive, so that it
// reaches the engine by the same path as real input.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "platform/qt/api.h"
#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/keys.h"
#include "platform/qt/layer.h"
#include "platform/qt/object.h"

namespace basil::qtl {
namespace {

// Buttons held down by earlier simulated presses.
Qt::MouseButtons g_held;

// Input to a hidden window, or to one that a modal window blocks, goes
// nowhere, as a user's would.
bool Blocked(QWidget* target) {
  if (!target->isVisible()) return true;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  QWidget* window = target->window();
  // An open popup menu takes input whatever window opened it.
  if (window->windowType() == Qt::Popup) return false;
  return window != modal && !modal->isAncestorOf(window);
}

// Delivers one event; false when the engine asked to stop meanwhile.
bool Deliver(QWidget* target, QEvent& event) {
  QApplication::sendEvent(target, &event);
  return !S().stopping;
}

void Mouse(Object& object, const BasilInput& input) {
  // A form's points are in its client area; a control's in its own bounds
  // (a scroll box's as it shows, scrolled).
  QWidget* area = FindControl(object.handle()) ? object.widget() : object.container();
  if (!area) return;
  const QPoint at(input.x, input.y);
  QWidget* target = area->childAt(at);
  if (!target) target = area;
  if (Blocked(target)) return;
  // mapFrom needs a true ancestor.
  const QPointF local = target == area ? QPoint(at) : target->mapFrom(area, at);
  QWidget* window = area->window();
  const QPointF scene = window == area ? QPoint(at) : area->mapTo(window, at);
  const QPointF global = area->mapToGlobal(at);
  // Offscreen, the simulated pointer is where input last went. Moving Qt's
  // own cursor would make Qt send moves of its own to whatever window lies
  // there, which no user's action would.
  if (Offscreen()) SetSimulatedPointer(global.toPoint());
  const Qt::MouseButton button = ToQtButton(input.button);
  const Qt::KeyboardModifiers modifiers = ToModifiers(input.shift);
  auto send = [&](QEvent::Type type, Qt::MouseButton b) {
    QMouseEvent event(type, local, scene, global, b, g_held, modifiers);
    return Deliver(target, event);
  };
  auto press = [&](QEvent::Type type) {
    g_held |= button;
    if (!send(type, button)) return false;
    // The right button's press asks for the context menu, as Qt does for a
    // real press on this system's desktops.
    if (button == Qt::RightButton && type == QEvent::MouseButtonPress) {
      QContextMenuEvent menu(QContextMenuEvent::Mouse, local.toPoint(), global.toPoint(), modifiers);
      if (!Deliver(target, menu)) return false;
    }
    return true;
  };
  auto release = [&] {
    g_held &= ~button;
    return send(QEvent::MouseButtonRelease, button);
  };
  switch (input.kind) {
    case BASIL_IN_CLICK:
      if (press(QEvent::MouseButtonPress)) release();
      break;
    case BASIL_IN_DBLCLICK:
      if (press(QEvent::MouseButtonPress) && release() && press(QEvent::MouseButtonDblClick)) release();
      break;
    case BASIL_IN_PRESS: press(QEvent::MouseButtonPress); break;
    case BASIL_IN_RELEASE: release(); break;
    case BASIL_IN_MOVE: send(QEvent::MouseMove, Qt::NoButton); break;
    default: break;
  }
}

// The enabled menu item of the window's menus whose shortcut is `keys`.
QAction* ShortcutAction(const QList<QAction*>& actions, const QKeySequence& keys) {
  for (QAction* a : actions) {
    if (!a->isEnabled() || !a->isVisible()) continue;
    if (!a->shortcut().isEmpty() && a->shortcut().matches(keys) == QKeySequence::ExactMatch) return a;
    if (QMenu* menu = a->menu()) {
      if (QAction* found = ShortcutAction(menu->actions(), keys)) return found;
    }
  }
  return nullptr;
}

QAction* WindowShortcut(QWidget* window, const QKeySequence& keys) {
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    if (QAction* a = ShortcutAction(bar->actions(), keys)) return a;
  }
  return nullptr;
}

void Key(Object& object, const BasilInput& input) {
  QWidget* window = object.widget() ? object.widget()->window() : nullptr;
  QWidget* target = window ? window->focusWidget() : nullptr;
  // A key for a control goes to that control, which takes the focus as a
  // user's click would give it.
  // (or to what has the focus inside it: a tree's node editor).
  if (FindControl(object.handle()) && object.widget()) {
    QWidget* w = object.widget();
    QWidget* inside = w->window()->focusWidget();
    if (inside && inside != w && w->isAncestorOf(inside)) {
      target = inside;
    } else {
      target = w->focusProxy() ? w->focusProxy() : w;
      if (target->focusPolicy() != Qt::NoFocus) target->setFocus(Qt::OtherFocusReason);
    }
  }
  if (!target) target = object.container();
  if (!target || Blocked(target)) return;
  int key = Qt::Key_unknown;
  Qt::KeyboardModifiers extra;
  QtKeyOf(input.key, &key, &extra);
  const Qt::KeyboardModifiers modifiers = ToModifiers(input.shift) | extra;
  // A key that is a menu item's shortcut chooses the item instead.
  if (window && key != Qt::Key_unknown) {
    const QKeySequence keys(QKeyCombination(modifiers & ~Qt::KeypadModifier, static_cast<Qt::Key>(key)));
    if (QAction* a = WindowShortcut(window, keys)) {
      a->trigger();
      return;
    }
  }
  const QString text = input.text.size ? FromCp1252(input.text) : DefaultKeyText(input.key, input.shift);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  if (!Deliver(target, press)) return;
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  Deliver(target, release);
}

// As the window's close button: through the window, which the modal state
// may block; a window not made yet gets the close directly.
void Close(Object& object) {
  QWidget* w = object.widget();
  if (!w) return;
  if (QWindow* window = w->windowHandle()) {
    window->close();
  } else {
    w->close();
  }
}

}  // namespace

void Simulate(BasilHandle h, const BasilInput* input) {
  // Switching applications concerns no window of this one.
  if (input && (input->kind == BASIL_IN_DEACTIVATE || input->kind == BASIL_IN_ACTIVATE)) {
    SetSwitchedAway(input->kind == BASIL_IN_DEACTIVATE);
    return;
  }
  Object* object = Find(h);
  if (!input || !object || !EnsureStarted()) return;
  S().stopping = false;
  switch (input->kind) {
    case BASIL_IN_CLICK:
    case BASIL_IN_DBLCLICK:
    case BASIL_IN_PRESS:
    case BASIL_IN_RELEASE:
    case BASIL_IN_MOVE: Mouse(*object, *input); break;
    case BASIL_IN_KEY: Key(*object, *input); break;
    case BASIL_IN_TRIGGER:
      if (QAction* a = object->action()) a->trigger();
      break;
    case BASIL_IN_CLOSE: Close(*object); break;
    case BASIL_IN_RESIZE:
      // As a window manager would: the widget's resize event reports it.
      if (QWidget* w = object->widget()) w->resize(input->x, input->y);
      break;
    default: break;
  }
}

}  // namespace basil::qtl
