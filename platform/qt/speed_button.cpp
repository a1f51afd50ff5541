// Speed buttons: flat tool buttons without a window or the focus in the
// class library. Whether one is down is the engine's (group index, all up):
// a click only reports, and the engine sets DOWN.
#include <algorithm>

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include "platform/qt/control.h"
#include "platform/qt/glyph.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// A face like the bitmap button's: glyph and caption placed by the layout
// and the spacing (platform/qt/glyph.h).
class ToolButton final : public QToolButton {
 public:
  QIcon glyph;
  int layout = 0, spacing = 4;

 protected:
  // An empty override keeps a click from toggling the checked state, while clicked is still
  // emitted.
  void nextCheckState() override {}  // the engine decides
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Text and icon are cleared so that the style draws only the button frame. PaintGlyphFace then
    // draws the glyph and caption once, in the face's own layout.
    option.text.clear();
    option.icon = QIcon();
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // A one-pixel inset keeps the face inside the frame the style drew.
    QRect area = rect().adjusted(1, 1, -1, -1);
    // When pressed or held down, the face shifts by the style's button-shift metrics, so a down
    // speed button looks pushed in.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
      area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                     style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    // value(0) gives an invalid QSize when the icon has no sizes, and then no picture is drawn.
    const QSize size = glyph.availableSizes().value(0);
    // A disabled button gets the icon's disabled pixmap, so its glyph follows the enabled state.
    const QPixmap picture = glyph.isNull() || !size.isValid() ? QPixmap() : glyph.pixmap(size, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    PaintGlyphFace(painter, *this, area, picture, text(), layout, spacing);
  }
};

class SpeedButton final : public Control {
 public:
  // The button is always created as a ToolButton here, which is what lets button() cast widget_
  // back without a check.
  explicit SpeedButton(BasilHandle handle) : Control(handle, new ToolButton()), props_(kNumbers, kTexts) {
    button()->setCheckable(true);
    button()->setFocusPolicy(Qt::NoFocus);
    // A click only raises BASIL_EV_CLICK, wrapped in Guard. Because nextCheckState is empty, the
    // checked state stays as it was until the engine sets BASIL_PROP_DOWN.
    QObject::connect(button(), &QToolButton::clicked, button(), [this] { Guard([&] { Raise(this->handle(), BASIL_EV_CLICK); }); });
  }

  ToolButton* button() { return static_cast<ToolButton*>(widget_); }
  void applyCaption(const QString& caption) {
    button()->setText(caption);
    button()->update();
  }
  // Any nonzero value counts as down.
  void applyDown(double down) { button()->setChecked(down != 0); }
  void applyFlat(double flat) { button()->setAutoRaise(flat != 0); }
  // The argument is ignored. The glyph count is read from props_, so the same method serves both
  // as the table's callback and as the call after BASIL_ACT_SET_GLYPH.
  void applyGlyph(double = 0) {
    button()->glyph = GlyphIcon(glyph_, static_cast<int>(props_.stored(BASIL_PROP_NUM_GLYPHS)));
    button()->update();
  }
  void applyLayout(double layout) {
    button()->layout = static_cast<int>(layout);
    button()->update();
  }
  // Far beyond any button's size, so that placing stays in range.
  void applySpacing(double spacing) {
    // Clamping comes before the int cast, so a spacing of 1e6 is stored as 32767.
    button()->spacing = static_cast<int>(std::clamp(spacing, -32768.0, 32767.0));
    button()->update();
  }

  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    // Only BASIL_ACT_SET_GLYPH is handled here; every other action goes to Control.
    if (action != BASIL_ACT_SET_GLYPH) return Control::invoke(action, args, text);
    // A null data pointer gives an empty array and its size is ignored. Otherwise the bytes are
    // copied, so they outlive the call.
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
      {BASIL_PROP_SPACING, 4, &SpeedButton::applySpacing, nullptr},
  };
  static constexpr TextProp<SpeedButton> kTexts[] = {
      {BASIL_PROP_CAPTION, &SpeedButton::applyCaption, nullptr},
  };
  Properties<SpeedButton> props_;
  // The raw glyph bytes from the last BASIL_ACT_SET_GLYPH, turned into an icon again whenever the
  // glyph count changes.
  QByteArray glyph_;
};

}  // namespace

Object* MakeSpeedButton(BasilHandle handle) { return new SpeedButton(handle); }

}  // namespace basil::qtl
