// Check boxes and radio buttons. The check is the engine's: a click only
// reports (the engine toggles a check box, checks a radio button and
// unchecks its siblings) and CHECKED shows what it decided.
#include <QCheckBox>
#include <QRadioButton>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

template <class Base>
class Checkable final : public Base {
 protected:
  void nextCheckState() override {}  // the engine decides
};

template <class Button>
class Check final : public Control {
 public:
  explicit Check(BasilHandle handle) : Control(handle, new Checkable<Button>()), props_(kNumbers, kTexts) {
    button()->setAutoExclusive(false);
    QObject::connect(button(), &QAbstractButton::clicked, button(), [this] { Guard([&] { Raise(this->handle(), BASIL_EV_CLICK); }); });
  }

  QAbstractButton* button() { return static_cast<QAbstractButton*>(widget_); }
  void applyCaption(const QString& caption) { button()->setText(caption); }
  void applyChecked(double on) { button()->setChecked(on != 0); }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }
  bool clicksFromMouse() override { return false; }

 private:
  static constexpr NumberProp<Check> kNumbers[] = {
      {BASIL_PROP_CHECKED, 0, &Check::applyChecked, nullptr},
  };
  static constexpr TextProp<Check> kTexts[] = {
      {BASIL_PROP_CAPTION, &Check::applyCaption, nullptr},
  };
  Properties<Check> props_;
};

}  // namespace

Object* MakeCheckBox(BasilHandle handle) { return new Check<QCheckBox>(handle); }
Object* MakeRadioButton(BasilHandle handle) { return new Check<QRadioButton>(handle); }

}  // namespace basil::qtl
