// Forms: properties, geometry, visibility and actions.
#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "platform/qt/api.h"
#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/form.h"
#include "platform/qt/layer.h"

namespace basil::qtl {

QImage Form::picture() {
  const QImage inside = frame_->grab().toImage();
  if (!Offscreen()) return inside;
  return FramedPicture(inside, props_.storedText(BASIL_PROP_CAPTION), static_cast<int>(props_.stored(BASIL_PROP_BORDER_STYLE)),
                       props_.stored(BASIL_PROP_TITLE_BAR) != 0, static_cast<int>(props_.stored(BASIL_PROP_BORDER_ICONS)));
}

namespace {

constexpr NumberProp<Form> kNumbers[] = {
    {BASIL_PROP_COLOR, -1, &Form::applyColor, nullptr},
    {BASIL_PROP_ENABLED, 1, &Form::applyEnabled, nullptr},
    {BASIL_PROP_SHOW_HINT, 0, &Form::applyShowHint, nullptr},
    {BASIL_PROP_CURSOR, 0, &Form::applyCursor, nullptr},
    {BASIL_PROP_BORDER_STYLE, 2, &Form::applyWindowFlags, nullptr},
    {BASIL_PROP_BORDER_ICONS, 7, &Form::applyWindowFlags, nullptr},
    // MDI forms and children keep their style only: every form is a
    // top-level window.
    {BASIL_PROP_FORM_STYLE, 0, &Form::applyWindowFlags, nullptr},
    {BASIL_PROP_WINDOW_STATE, 0, &Form::applyWindowState, nullptr},
    {BASIL_PROP_TITLE_BAR, 1, &Form::applyWindowFlags, nullptr},
    {BASIL_PROP_AUTO_SCROLL, 0, nullptr, nullptr},
    {BASIL_PROP_MENU_HEIGHT, 0, nullptr, &Form::menuHeight},
};

constexpr TextProp<Form> kTexts[] = {
    {BASIL_PROP_CAPTION, &Form::applyCaption, nullptr},
    {BASIL_PROP_HINT, &Form::applyHint, nullptr},
};

// The class library's default form colour, clBtnFace of the classic scheme.
const QColor kBtnFace(192, 192, 192);

bool FixedSize(int borderStyle) { return borderStyle == 1 || borderStyle == 3 || borderStyle == 4; }

}  // namespace

Object* MakeForm(BasilHandle handle) { return new Form(handle); }

Form::Form(BasilHandle handle)
    : Object(handle), props_(kNumbers, kTexts), frame_(new Frame(*this)), client_(new Client(*this, frame_)) {
  applyWindowFlags(0);
  known_ = frame_->geometry();
  layoutChildren();
  QObject::connect(client_, &QWidget::customContextMenuRequested, client_,
                   [this](const QPoint& at) { Guard([&] { showContextMenu(at); }); });
}

// ---- Geometry and visibility ----

void Form::setGeometry(const QRect& rect) {
  known_ = rect;
  frame_->setMinimumSize(0, 0);
  frame_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  frame_->setGeometry(rect);
  applySizeLimits();
}

QRect Form::geometry() { return frame_->geometry(); }

// Forms with a fixed border keep the size the program gives them.
void Form::applySizeLimits() {
  if (FixedSize(static_cast<int>(props_.stored(BASIL_PROP_BORDER_STYLE)))) {
    frame_->setFixedSize(frame_->size());
  } else {
    frame_->setMinimumSize(0, 0);
    frame_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void Form::setVisible(bool visible) {
  if (visible) {
    show(frame_->windowModality() == Qt::ApplicationModal);
    return;
  }
  visible_ = false;
  frame_->hide();
  // A hidden window may change its modality freely; the next plain show
  // is not modal.
  frame_->setWindowModality(Qt::NonModal);
}

void Form::show(bool modal) {
  const Qt::WindowModality want = modal ? Qt::ApplicationModal : Qt::NonModal;
  if (frame_->windowModality() != want) {
    if (frame_->isVisible()) frame_->hide();
    frame_->setWindowModality(want);
  }
  visible_ = true;
  invalid_ = true;  // a window shown again is painted afresh
  showInState();
}

void Form::showInState() {
  switch (static_cast<int>(props_.stored(BASIL_PROP_WINDOW_STATE))) {
    case 1: frame_->showMinimized(); break;
    case 2: frame_->showMaximized(); break;
    default: frame_->show(); break;
  }
}

void Form::layoutChildren() {
  const int menu = static_cast<int>(menuHeight());
  const int w = frame_->width();
  if (menuBar_) {
    menuBar_->setGeometry(0, 0, w, kMenuBarHeight);
    menuBar_->setVisible(menu > 0);
  }
  client_->setGeometry(0, menu, w, std::max(0, frame_->height() - menu));
}

double Form::menuHeight() {
  if (!menuBar_) return 0;
  const QList<QAction*> items = menuBar_->actions();
  const bool shown = std::any_of(items.begin(), items.end(), [](QAction* a) { return a->isVisible(); });
  return shown ? kMenuBarHeight : 0;
}

// ---- Properties ----

void Form::applyCaption(const QString& caption) {
  // "[*]" is Qt's placeholder for the modified mark; doubled it shows as is.
  QString title = caption;
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  frame_->setWindowTitle(title);
}

void Form::applyColor(double) {
  invalid_ = true;
  client_->update();
}

void Form::applyEnabled(double enabled) { frame_->setEnabled(enabled != 0); }

void Form::applyHint(const QString&) { applyShowHint(0); }

void Form::applyShowHint(double) {
  const bool show = props_.stored(BASIL_PROP_SHOW_HINT) != 0;
  client_->setToolTip(show ? ShortHint(props_.storedText(BASIL_PROP_HINT)) : QString());
}

void Form::applyCursor(double cursor) {
  Qt::CursorShape shape;
  if (ToCursorShape(static_cast<int>(cursor), &shape)) {
    client_->setCursor(shape);
  } else {
    client_->unsetCursor();
  }
}

void Form::applyWindowFlags(double) {
  const int style = static_cast<int>(props_.stored(BASIL_PROP_BORDER_STYLE));
  const int icons = static_cast<int>(props_.stored(BASIL_PROP_BORDER_ICONS));
  const bool titleBar = props_.stored(BASIL_PROP_TITLE_BAR) != 0;
  const bool tool = style == 4 || style == 5;
  Qt::WindowFlags flags = tool ? Qt::Tool : Qt::Window;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style == 0 || !titleBar) flags |= Qt::FramelessWindowHint;
  // Without a system menu there are no caption buttons at all; dialogs and
  // tool windows have no minimize or maximize button.
  if (icons & 1) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const bool sizeButtons = style != 3 && !tool;
    if ((icons & 2) && sizeButtons) flags |= Qt::WindowMinimizeButtonHint;
    if ((icons & 4) && sizeButtons) flags |= Qt::WindowMaximizeButtonHint;
    if (icons & 8) flags |= Qt::WindowContextHelpButtonHint;
  }
  if (static_cast<int>(props_.stored(BASIL_PROP_FORM_STYLE)) == 3) flags |= Qt::WindowStaysOnTopHint;
  applySizeLimits();
  if (flags == frame_->windowFlags()) return;
  // New flags re-create the window and hide it: show it again, without
  // telling the engine of a show it did not ask for.
  const bool shown = frame_->isVisible();
  frame_->setWindowFlags(flags);
  if (known_.isValid()) frame_->setGeometry(known_);
  if (shown) {
    reflagging_ = true;
    showInState();
    reflagging_ = false;
  }
}

void Form::applyWindowState(double state) {
  if (!visible_ || !frame_->isVisible()) return;  // applied when shown
  switch (static_cast<int>(state)) {
    case 1: frame_->showMinimized(); break;
    case 2: frame_->showMaximized(); break;
    default: frame_->showNormal(); break;
  }
}

void Form::setFont(const QFont& font, const QColor& color) {
  // On the client, so that the menu bar keeps the menu font as it does in
  // the class library.
  client_->setFont(font);
  QPalette palette = client_->palette();
  palette.setColor(QPalette::WindowText, color);
  client_->setPalette(palette);
}

// ---- Actions ----

int32_t Form::invoke(int action, std::span<const int32_t> args, BasilBytes text) {
  const int32_t a0 = args.empty() ? 0 : args[0];
  switch (action) {
    case BASIL_ACT_SHOW: show(a0 == 1); break;
    case BASIL_ACT_HIDE: setVisible(false); break;
    case BASIL_ACT_RAISE:
      frame_->raise();
      frame_->activateWindow();
      break;
    case BASIL_ACT_REPAINT:
      invalid_ = true;
      // A repaint asked for from inside this form's paint handler waits
      // for the next paint instead of nesting.
      if (inPaint_) {
        client_->update();
      } else if (frame_->windowHandle() && frame_->windowHandle()->isExposed()) {
        client_->repaint();
      } else if (visible_) {
        // Shown but not on screen yet (the toolkit exposes windows on its
        // next turn): paint into a picture, so the paint event still runs
        // before the repaint returns, as the program expects.
        QImage scratch(client_->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        client_->render(&scratch);
      }
      break;
    case BASIL_ACT_INVALIDATE:
      invalid_ = true;
      client_->update();
      break;
    case BASIL_ACT_SET_MENU: {
      Object* menu = Find(static_cast<BasilHandle>(a0));
      attachMenu(menu ? menu->menuBar() : nullptr);
      break;
    }
    case BASIL_ACT_SET_OWNER: {
      Object* owner = Find(static_cast<BasilHandle>(a0));
      owner_ = owner && owner != this ? owner->widget() : nullptr;
      applyOwner();
      break;
    }
    case BASIL_ACT_SET_ICON: {
      QPixmap picture;
      if (text.size) picture.loadFromData(reinterpret_cast<const uchar*>(text.data), static_cast<uint>(text.size));
      frame_->setWindowIcon(picture.isNull() ? QIcon() : QIcon(picture));
      break;
    }
    case BASIL_ACT_ATTACH_POPUP: {
      popupObject_ = Find(static_cast<BasilHandle>(a0));
      popup_ = popupObject_ ? popupObject_->popupMenu() : nullptr;
      if (!popup_) popupObject_ = nullptr;
      client_->setContextMenuPolicy(popup_ ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
      break;
    }
    case BASIL_ACT_SET_MASK: setMask(text); break;
    case BASIL_ACT_DRAG_MOVE: {
      // The caption grabbed: the window system moves the window where it
      // can; elsewhere (offscreen) the frame follows the mouse until the
      // button goes up.
      if (QWindow* w = frame_->windowHandle(); w && w->startSystemMove()) break;
      int32_t x = 0, y = 0;
      MousePos(&x, &y);
      dragging_ = true;
      grab_ = QPoint(x, y) - frame_->pos();
      break;
    }
    case BASIL_ACT_TAB_ORDER: ApplyTabOrder(args); break;
    default: break;  // the MDI arrangements: every form is a top-level window
  }
  return 0;
}

void Form::attachMenu(QMenuBar* bar) {
  if (bar == menuBar_) return;
  if (menuBar_) {
    menuBar_->removeEventFilter(frame_);
    menuBar_->hide();
    menuBar_->setParent(nullptr);
  }
  menuBar_ = bar;
  if (bar) {
    bar->setParent(frame_);
    bar->installEventFilter(frame_);
  }
  layoutChildren();
}

// An owned form stays above its owner. Qt sets the window's transient
// parent once the window exists; before that, the show applies it.
void Form::applyOwner() {
  QWindow* window = frame_->windowHandle();
  if (!window) return;
  window->setTransientParent(owner_ ? owner_->windowHandle() : nullptr);
}

void Form::setMask(BasilBytes rectangles) {
  const size_t count = rectangles.data ? rectangles.size / (4 * sizeof(int32_t)) : 0;
  if (count == 0) {
    frame_->clearMask();
    return;
  }
  QRegion region;
  for (size_t i = 0; i < count; ++i) {
    int32_t r[4];
    std::memcpy(r, rectangles.data + i * sizeof r, sizeof r);
    region += QRect(r[0], r[1], r[2] - r[0], r[3] - r[1]);  // right and bottom exclusive
  }
  frame_->setMask(region);
}

void Form::showContextMenu(const QPoint& at) {
  if (!popup_ || !popupObject_ || popupObject_->number(BASIL_PROP_AUTO_POPUP) == 0) return;
  ExecMenu(popup_, client_->mapToGlobal(at));
}

}  // namespace basil::qtl
