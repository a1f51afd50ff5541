// Descriptor watches on the Qt loop: a socket notifier per descriptor and
// direction ends the wait it fires in, then rests until the engine asks
// again, so a descriptor that stays readable (data the program has not
// taken yet) never keeps the loop busy.
#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <map>
#include <memory>

#include "platform/qt/api.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

struct Notifiers {
  std::unique_ptr<QSocketNotifier> read, write;
};

std::map<int, Notifiers>& Watched() {
  static std::map<int, Notifiers> watched;
  return watched;
}

void Arm(std::unique_ptr<QSocketNotifier>& n, int fd, QSocketNotifier::Type type, bool on) {
  if (!on) {
    if (n) n->setEnabled(false);
    return;
  }
  if (!n) {
    n = std::make_unique<QSocketNotifier>(fd, type);
    QSocketNotifier* raw = n.get();
    QObject::connect(raw, &QSocketNotifier::activated, raw, [raw] {
      raw->setEnabled(false);
      if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
    });
  }
  n->setEnabled(true);
}

}  // namespace

int Watch(int fd, int events) {
  if (fd < 0 || !EnsureStarted()) return 0;
  if (events == 0) {
    Watched().erase(fd);
    return 1;
  }
  Notifiers& n = Watched()[fd];
  Arm(n.read, fd, QSocketNotifier::Read, events & 1);
  Arm(n.write, fd, QSocketNotifier::Write, events & 2);
  return 1;
}

}  // namespace basil::qtl
