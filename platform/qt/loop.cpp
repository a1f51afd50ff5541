// Starting Qt, pumping its events, and the one way back into the engine.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/qt/api.h"
#include "platform/qt/layer.h"

namespace basil::qtl {

// Never destroyed: the widgets must not outlive Qt in static destructors
// when a host leaves through exit().
State& S() {
  static State* state = new State;
  return *state;
}

bool DebugEnabled() {
  static const bool enabled = [] {
    const char* v = std::getenv("BASIL_QT_DEBUG");
    return v && *v;
  }();
  return enabled;
}

void ReportSwallowed() noexcept {
  if (!DebugEnabled()) return;
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "basil-qt: swallowed exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "basil-qt: swallowed exception\n");
  }
}

BasilBytes Return(std::string bytes) {
  S().out = std::move(bytes);
  return BasilBytes{S().out.data(), S().out.size()};
}

namespace {

// Qt's warnings ("XDG_RUNTIME_DIR not set", ...) would mix with the
// program's own output: silent unless asked for.
void MessageHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (DebugEnabled()) std::fprintf(stderr, "qt: %s\n", message.toLocal8Bit().constData());
}

bool Unset(const char* name) {
  const char* v = std::getenv(name);
  return !v || !*v;
}

// The headless desktop: one 1024 x 768 screen at 96 dots per inch, and
// windows without frames (a form's frame is its client area and menu bar),
// instead of Qt's offscreen default of 800 x 800 with frame margins.
constexpr char kHeadlessDesktop[] =
    R"({"windowFrameMargins": false, "screens": [{"name": "basil", "x": 0, "y": 0,)"
    R"( "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})";

// Qt's arguments: a private copy (Qt keeps them, and may edit them), never
// the program's own. On the plain offscreen platform they name a file that
// describes the headless desktop; Qt reads it while starting, and `config`
// is the file to remove afterwards.
struct Arguments {
  int argc = 1;
  char* argv[4] = {};
  std::string platform;
  std::string config;
};

Arguments& QtArguments() {
  static Arguments* args = [] {
    auto* a = new Arguments;
    static char name[] = "basil";
    a->argv[0] = name;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") != 0) return a;
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/basil-qt-desktop-XXXXXX.json";
    const int fd = mkstemps(path.data(), 5);
    if (fd < 0) return a;
    const bool written = write(fd, kHeadlessDesktop, sizeof kHeadlessDesktop - 1) ==
                         static_cast<ssize_t>(sizeof kHeadlessDesktop - 1);
    close(fd);
    if (!written) {
      unlink(path.c_str());
      return a;
    }
    static char option[] = "-platform";
    a->platform = "offscreen:configfile=" + path;
    a->argv[1] = option;
    a->argv[2] = a->platform.data();
    a->argc = 3;
    a->config = path;
    return a;
  }();
  return *args;
}

// The engine answered 1: an error waits in it. End the innermost modal loop
// the layer runs and make the pumping call in progress return.
void RequestStop() {
  State& s = S();
  s.stopping = true;
  if (!s.modalEnders.empty()) {
    const std::function<void()> end = s.modalEnders.back();
    end();
  }
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->interrupt();
}

}  // namespace

int Raise(BasilHandle handle, int kind, BasilEvent& event) {
  const BasilHost* host = S().host;
  if (!host || !host->raise) return 0;
  const int answer = host->raise(handle, kind, &event);
  if (answer == 1) RequestStop();
  return answer;
}

int Raise(BasilHandle handle, int kind) {
  BasilEvent event{};
  return Raise(handle, kind, event);
}

int Start() {
  State& s = S();
  if (s.started) return 0;
  try {
    qInstallMessageHandler(MessageHandler);
    if (Unset("QT_QPA_PLATFORM") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY")) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Menus stay in their windows and dialogs are Qt's own, on every desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (!QCoreApplication::instance()) {
      Arguments& args = QtArguments();
      new QApplication(args.argc, args.argv);  // lives until the process ends
      if (!args.config.empty()) unlink(args.config.c_str());
    }
    // QApplication sets the locale from the environment; number text must
    // not depend on it.
    std::setlocale(LC_NUMERIC, "C");
    // One look everywhere, for stable screenshots.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
      QApplication::setStyle(fusion);
      QApplication::setPalette(fusion->standardPalette());
    }
    // The class library's default face, "MS Sans Serif" 8 pt, is 11 pixels
    // of a sans-serif face at 96 dots per inch.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    for (const char* face : {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "System"}) {
      QFont::insertSubstitution(QString::fromLatin1(face), QStringLiteral("Liberation Sans"));
    }
    // Forms are hidden, not closed, and the engine decides when it ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    s.started = true;
    return 0;
  } catch (...) {
    ReportSwallowed();
    return -1;
  }
}

bool EnsureStarted() { return Start() == 0; }

void Process() {
  if (!EnsureStarted()) return;
  S().stopping = false;
  ModalScope scope([] {});  // interrupted by RequestStop itself
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int Wait(int32_t timeoutMs) {
  if (!EnsureStarted()) return 0;
  State& s = S();
  s.stopping = false;
  // A wake() that came before this wait ends it at once: pending events
  // are handled without blocking.
  const bool woken = s.wakeRequested.exchange(false);
  ModalScope scope([] {});
  if (woken || timeoutMs == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return woken ? 1 : 0;
  }
  // Qt's wait ends with the first events it handles; the timer is such an
  // event when nothing else comes first.
  QTimer deadline;
  if (timeoutMs > 0) {
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(timeoutMs);
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  s.wakeRequested = false;
  // The deadline is the only event that fired: the time ran out.
  return timeoutMs > 0 && !deadline.isActive() ? 0 : 1;
}

void Wake() {
  S().wakeRequested = true;
  if (!S().started) return;
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

int Offscreen() {
  if (!S().started) return 0;
  return QGuiApplication::platformName() == QLatin1String("offscreen") ? 1 : 0;
}

}  // namespace basil::qtl
