// Timers: a QTimer on the one thread.
#include <QTimer>

#include "platform/qt/layer.h"
#include "platform/qt/object.h"

namespace basil::qtl {
namespace {

class Timer final : public Object {
 public:
  explicit Timer(BasilHandle handle) : Object(handle), timer_(new QTimer()) {
    // The class library's timers fire no faster than the message loop turns;
    // a coarse Qt timer is as close.
    timer_->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Guard([&] { Raise(this->handle(), BASIL_EV_TIMER); }); });
  }

  // An interval of 0 stops the timer: the class library's never fires,
  // while Qt's would fire at every turn of the loop.
  void setTimer(int32_t interval, bool enabled) override {
    if (interval <= 0 || !enabled) {
      timer_->stop();
    } else if (!timer_->isActive() || timer_->interval() != interval) {
      timer_->start(interval);
    }
  }

 private:
  QTimer* timer_;
};

}  // namespace

Object* MakeTimer(BasilHandle handle) { return new Timer(handle); }

}  // namespace basil::qtl
