// Font dialogs: Qt's own dialog, with an Apply button when the program asks
// for one; each press of it hands the font chosen so far to the engine.
// While the dialog shows, its handle takes simulated input: a trigger
// presses Apply, Enter confirms, the close button cancels.
#include <QAction>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"
#include "platform/qt/object.h"

namespace basil::qtl {
namespace {

// Option ordinals of the class library.
constexpr int kTrueTypeOnly = 1, kFixedPitchOnly = 3, kScalableOnly = 14, kApplyButton = 15;

// The handle apply events come from: the dialog while it shows.
class FontDialogHandle final : public Object {
 public:
  using Object::Object;
  QWidget* widget() override { return dialog_.data(); }
  QAction* action() override { return apply_; }

  // Marks the dialog as showing for the scope's lifetime.
  class Showing {
   public:
    Showing(FontDialogHandle* h, QFontDialog* dialog, QAction* apply) : h_(h) {
      if (h_) h_->dialog_ = dialog, h_->apply_ = apply;
    }
    ~Showing() {
      if (h_) h_->dialog_ = nullptr, h_->apply_ = nullptr;
    }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

   private:
    FontDialogHandle* h_;
  };

 private:
  QPointer<QFontDialog> dialog_;
  QAction* apply_ = nullptr;
};

// The engine's font as the dialog shows it: sizes in points at 96 pixels
// per inch.
QFont DialogFont(const BasilFont& font) {
  QFont f = ToFont(font, nullptr);
  const int pixels = font.height < 0 ? -font.height : font.height;
  f.setPointSize(std::max(1, static_cast<int>(std::lround(pixels * 72.0 / 96.0))));
  return f;
}

// The dialog's choice back into the engine's font; its colour, character
// set and pitch stay as they were.
void Chosen(const QFont& chosen, BasilFont* font) {
  const std::string name = ToCp1252(chosen.family());
  std::memset(font->name, 0, sizeof font->name);
  std::memcpy(font->name, name.data(), std::min(name.size(), sizeof font->name - 1));
  const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * 72.0 / 96.0;
  font->height = static_cast<int32_t>(std::lround(points * 96.0 / 72.0));
  font->style = static_cast<uint8_t>((chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) |
                                     (chosen.underline() ? 4 : 0) | (chosen.strikeOut() ? 8 : 0));
}

}  // namespace

Object* MakeFontDialog(BasilHandle handle) { return new FontDialogHandle(handle); }

int32_t FontDialog(BasilHandle handle, const BasilFontDialog* settings, BasilFont* font) {
  if (!settings || !font || !EnsureStarted()) return 0;
  S().stopping = false;
  const int32_t options = settings->options;
  QFontDialog dialog(DialogFont(*font));
  QFontDialog::FontDialogOptions qtOptions = QFontDialog::DontUseNativeDialog;
  if (options & (1 << kFixedPitchOnly)) qtOptions |= QFontDialog::MonospacedFonts;
  if (options & ((1 << kScalableOnly) | (1 << kTrueTypeOnly))) qtOptions |= QFontDialog::ScalableFonts;
  dialog.setOptions(qtOptions);
  QAction pressApply;
  QAction* applyAction = nullptr;
  if (options & (1 << kApplyButton)) {
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
      QPushButton* apply = buttons->addButton(QDialogButtonBox::Apply);
      QObject::connect(apply, &QAbstractButton::clicked, &dialog, [&dialog, handle, font] {
        Guard([&] {
          Chosen(dialog.currentFont(), font);
          Raise(handle, BASIL_EV_APPLY);
        });
      });
      QObject::connect(&pressApply, &QAction::triggered, apply, &QAbstractButton::click);
      applyAction = &pressApply;
    }
  }
  int accepted;
  {
    FontDialogHandle::Showing showing(dynamic_cast<FontDialogHandle*>(Find(handle)), &dialog, applyAction);
    ModalScope scope([&dialog] { dialog.reject(); });
    accepted = dialog.exec();
  }
  if (accepted != QDialog::Accepted) return 0;
  Chosen(dialog.selectedFont(), font);
  return 1;
}

}  // namespace basil::qtl
