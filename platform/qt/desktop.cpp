// The desktop: screen, mouse, the application's cursor and title, fonts.
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// Offscreen, the desktop is a fixed 1024 x 768, whatever Qt's offscreen
// screen says, so that programs that centre or tile forms place them the
// same way on every machine.
constexpr int kHeadlessWidth = 1024;
constexpr int kHeadlessHeight = 768;

const QStringList& Families() {
  static const QStringList families = [] {
    QStringList list = QFontDatabase::families();
    list.sort(Qt::CaseInsensitive);
    return list;
  }();
  return families;
}

}  // namespace

void ScreenSize(int32_t* w, int32_t* h) {
  QSize size(kHeadlessWidth, kHeadlessHeight);
  if (EnsureStarted() && !Offscreen()) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) size = screen->size();
  }
  if (w) *w = size.width();
  if (h) *h = size.height();
}

namespace {
QPoint g_pointer;
bool g_simulated = false;
}  // namespace

void SetSimulatedPointer(QPoint at) {
  g_pointer = at;
  g_simulated = true;
}

void MousePos(int32_t* x, int32_t* y) {
  QPoint at = g_pointer;
  if (!g_simulated && EnsureStarted()) at = QCursor::pos();
  if (x) *x = at.x();
  if (y) *y = at.y();
}

void SetAppCursor(int32_t cursor) {
  if (!EnsureStarted()) return;
  Qt::CursorShape shape;
  if (!ToCursorShape(cursor, &shape)) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  } else if (QGuiApplication::overrideCursor()) {
    QGuiApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(shape));
  }
}

int32_t FontCount() {
  if (!EnsureStarted()) return 0;
  return static_cast<int32_t>(Families().size());
}

BasilBytes FontName(int32_t index) {
  if (!EnsureStarted() || index < 0 || index >= Families().size()) return Return({});
  return Return(ToCp1252(Families()[index]));
}

void SetTitle(BasilBytes title) {
  if (EnsureStarted()) QGuiApplication::setApplicationDisplayName(FromCp1252(title));
}

void SetAppIcon(BasilBytes icon) {
  if (!EnsureStarted()) return;
  QPixmap picture;
  if (icon.size) picture.loadFromData(reinterpret_cast<const uchar*>(icon.data), static_cast<uint>(icon.size));
  QApplication::setWindowIcon(picture.isNull() ? QIcon() : QIcon(picture));
}

namespace {
bool g_switchedAway = false;  // by simulated input
}  // namespace

void SetSwitchedAway(bool away) { g_switchedAway = away; }

// Qt keeps the state from the window system's focus: active while one of
// the application's windows is the desktop's active window. An application
// that shows no window has nothing the user could have left.
int32_t AppActive() {
  if (g_switchedAway) return 0;
  if (!S().started) return 1;
  bool shown = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup) shown = true;
  if (!shown) return 1;
  return QGuiApplication::applicationState() == Qt::ApplicationActive ? 1 : 0;
}

void MinimizeApp() {
  if (!EnsureStarted()) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isWindow()) w->showMinimized();
}

namespace {

// Swallows every tool tip while the application shows no hints.
class NoHints final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

}  // namespace

// Qt has no setting for the pauses; the colour and whether hints show at
// all apply to every window.
void SetHints(int32_t color, int32_t, int32_t, int32_t, int32_t show) {
  if (!EnsureStarted()) return;
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, ToColor(color, palette.color(QPalette::ToolTipBase)));
  QToolTip::setPalette(palette);
  static NoHints* filter = nullptr;
  if (!show && !filter) {
    filter = new NoHints;
    qApp->installEventFilter(filter);
    QToolTip::hideText();
  } else if (show && filter) {
    qApp->removeEventFilter(filter);
    delete filter;
    filter = nullptr;
  }
}

}  // namespace basil::qtl
