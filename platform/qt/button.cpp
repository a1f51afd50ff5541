// Bitmap buttons: a push button with an optional glyph. A click reaches
// the engine from the button's own click (mouse or keyboard).
#include <QPushButton>

#include "platform/qt/control.h"
#include "platform/qt/glyph.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class Button final : public Control {
 public:
  explicit Button(BasilHandle handle) : Control(handle, new QPushButton()), props_(kNumbers, kTexts) {
    button()->setAutoDefault(false);
    QObject::connect(button(), &QPushButton::clicked, button(), [this] { Guard([&] { Raise(this->handle(), BASIL_EV_CLICK); }); });
  }

  QPushButton* button() { return static_cast<QPushButton*>(widget_); }
  void applyCaption(const QString& caption) { button()->setText(caption); }
  void applyDefault(double on) { button()->setDefault(on != 0); }
  void applyGlyph(double = 0) {
    button()->setIcon(GlyphIcon(glyph_, static_cast<int>(props_.stored(BASIL_PROP_NUM_GLYPHS))));
    if (!glyph_.isEmpty()) {
      const QSize size = button()->icon().availableSizes().value(0);
      if (size.isValid()) button()->setIconSize(size);
    }
  }
  // The glyph right of the caption: Qt's buttons put it first in their
  // reading direction. Above and below keep it on the left.
  void applyLayout(double layout) {
    button()->setLayoutDirection(static_cast<int>(layout) == 1 ? Qt::RightToLeft : Qt::LeftToRight);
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
  void paintColor(const QColor& color) override {
    QPalette palette = widget_->palette();
    if (color.isValid()) palette.setColor(QPalette::Button, color);
    widget_->setPalette(palette);
  }

 private:
  static constexpr NumberProp<Button> kNumbers[] = {
      {BASIL_PROP_DEFAULT, 0, &Button::applyDefault, nullptr},
      {BASIL_PROP_NUM_GLYPHS, 1, &Button::applyGlyph, nullptr},
      {BASIL_PROP_LAYOUT, 0, &Button::applyLayout, nullptr},
      {BASIL_PROP_SPACING, 4, nullptr, nullptr},
  };
  static constexpr TextProp<Button> kTexts[] = {
      {BASIL_PROP_CAPTION, &Button::applyCaption, nullptr},
  };
  Properties<Button> props_;
  QByteArray glyph_;
};

}  // namespace

Object* MakeButton(BasilHandle handle) { return new Button(handle); }

}  // namespace basil::qtl
