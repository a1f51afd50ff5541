// Speed buttons: flat tool buttons without a window or the focus in the
// class library. Whether one is down is the engine's (group index, all up):
// a click only reports, and the engine sets DOWN.
#include <QToolButton>

#include "platform/qt/control.h"
#include "platform/qt/glyph.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class ToolButton final : public QToolButton {
 protected:
  void nextCheckState() override {}  // the engine decides
};

class SpeedButton final : public Control {
 public:
  explicit SpeedButton(BasilHandle handle) : Control(handle, new ToolButton()), props_(kNumbers, kTexts) {
    button()->setCheckable(true);
    button()->setFocusPolicy(Qt::NoFocus);
    button()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QObject::connect(button(), &QToolButton::clicked, button(), [this] { Guard([&] { Raise(this->handle(), BASIL_EV_CLICK); }); });
  }

  QToolButton* button() { return static_cast<QToolButton*>(widget_); }
  void applyCaption(const QString& caption) {
    button()->setText(caption);
    applyGlyph();
  }
  void applyDown(double down) { button()->setChecked(down != 0); }
  void applyFlat(double flat) { button()->setAutoRaise(flat != 0); }
  void applyGlyph(double = 0) {
    const QIcon icon = GlyphIcon(glyph_, static_cast<int>(props_.stored(BASIL_PROP_NUM_GLYPHS)));
    button()->setIcon(icon);
    const bool text = !props_.storedText(BASIL_PROP_CAPTION).isEmpty();
    button()->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                                 : text        ? Qt::ToolButtonTextBesideIcon
                                               : Qt::ToolButtonIconOnly);
    if (!icon.isNull()) {
      const QSize size = icon.availableSizes().value(0);
      if (size.isValid()) button()->setIconSize(size);
    }
  }
  void applyLayout(double layout) {
    const int l = static_cast<int>(layout);
    if (l == 2 || l == 3) button()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button()->setLayoutDirection(l == 1 ? Qt::RightToLeft : Qt::LeftToRight);
  }

  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action != BASIL_ACT_SET_GLYPH) return Control::invoke(action, args, text);
    glyph_ = QByteArray(text.data ? text.data : "", static_cast<qsizetype>(text.data ? text.size : 0));
    applyGlyph();
    return 0;
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }
  bool clicksFromMouse() override { return false; }
  bool windowless() override { return true; }

 private:
  static constexpr NumberProp<SpeedButton> kNumbers[] = {
      {BASIL_PROP_DOWN, 0, &SpeedButton::applyDown, nullptr},
      {BASIL_PROP_FLAT, 0, &SpeedButton::applyFlat, nullptr},
      {BASIL_PROP_NUM_GLYPHS, 1, &SpeedButton::applyGlyph, nullptr},
      {BASIL_PROP_LAYOUT, 0, &SpeedButton::applyLayout, nullptr},
      {BASIL_PROP_SPACING, 4, nullptr, nullptr},
  };
  static constexpr TextProp<SpeedButton> kTexts[] = {
      {BASIL_PROP_CAPTION, &SpeedButton::applyCaption, nullptr},
  };
  Properties<SpeedButton> props_;
  QByteArray glyph_;
};

}  // namespace

Object* MakeSpeedButton(BasilHandle handle) { return new SpeedButton(handle); }

}  // namespace basil::qtl
