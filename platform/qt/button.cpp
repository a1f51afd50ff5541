// Bitmap buttons: a push button with an optional glyph. A click reaches
// the engine from the button's own click (mouse or keyboard).
#include <algorithm>

#include <QKeyEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "platform/qt/control.h"
#include "platform/qt/glyph.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// The button's face: the glyph and the caption placed by the layout and
// the spacing (platform/qt/glyph.h). Enter is the engine's (it presses
// the default button or the focused one): the button never clicks itself
// on it.
class PushButton final : public QPushButton {
 public:
  // Painted at its first available size; an icon with no sizes, or a null one, paints no picture,
  // only the caption.
  QIcon glyph;
  // Handed unchanged to PaintGlyphFace on every paint; spacing arrives here already clamped by
  // applySpacing.
  int layout = 0, spacing = 4;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Return and Enter bypass QPushButton's handling so the button never clicks on them; Space and
    // other keys still reach QPushButton and can click.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return QWidget::keyPressEvent(event);
    QPushButton::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the bevel; PaintGlyphFace draws the
    // caption and glyph itself on the contents rectangle.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed or checked button shifts its contents by the style's shift metrics, so the face
    // moves with the bevel.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
      area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                     style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    // value(0) yields an invalid QSize when the icon lists no sizes, which the next line turns
    // into an empty pixmap.
    const QSize size = glyph.availableSizes().value(0);
    const QPixmap picture = glyph.isNull() || !size.isValid() ? QPixmap() : glyph.pixmap(size, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    PaintGlyphFace(painter, *this, area, picture, text(), layout, spacing);
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
};

class Button final : public Control {
 public:
  explicit Button(BasilHandle handle) : Control(handle, new PushButton()), props_(kNumbers, kTexts) {
    // The engine presses the default button on Enter, so Qt must not make a focused button default
    // on its own.
    button()->setAutoDefault(false);
    // clicked fires for both mouse and keyboard clicks, so this is the only place a click is
    // raised.
    QObject::connect(button(), &QPushButton::clicked, button(), [this] { Guard([&] { Raise(this->handle(), BASIL_EV_CLICK); }); });
  }

  PushButton* button() { return static_cast<PushButton*>(widget_); }
  void applyCaption(const QString& caption) { button()->setText(caption); }
  void applyDefault(double on) { button()->setDefault(on != 0); }
  void applyGlyph(double = 0) {
    // Built from the bytes last set by BASIL_ACT_SET_GLYPH and the stored glyph count, so changing
    // either rebuilds the icon.
    button()->glyph = GlyphIcon(glyph_, static_cast<int>(props_.stored(BASIL_PROP_NUM_GLYPHS)));
    button()->update();
  }
  void applyLayout(double layout) {
    button()->layout = static_cast<int>(layout);
    button()->update();
  }
  // Far beyond any button's size, so that placing stays in range.
  void applySpacing(double spacing) {
    // Example: a spacing of 100000 is stored as 32767.
    button()->spacing = static_cast<int>(std::clamp(spacing, -32768.0, 32767.0));
    button()->update();
  }

  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action != BASIL_ACT_SET_GLYPH) return Control::invoke(action, args, text);
    // A null data pointer stores an empty array and ignores the size.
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
  // Returning false stops the base class from raising a click on mouse release, which would
  // duplicate the clicked signal's.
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
      {BASIL_PROP_SPACING, 4, &Button::applySpacing, nullptr},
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
