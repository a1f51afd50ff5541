// Edit boxes: a one-line edit with the class library's edit mask, already
// translated by the engine into Qt's input mask. The text the engine reads
// and sets is the text as shown, the mask's literals and blanks included;
// the engine derives the program's Text from it.
#include <QLineEdit>
#include <QValidator>

#include "platform/qt/control.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// The class library's character case: what the user types becomes upper
// or lower case before the edit takes it.
class CaseValidator final : public QValidator {
 public:
  explicit CaseValidator(QObject* parent) : QValidator(parent) {}
  int mode = 0;  // 0 as typed, 1 upper, 2 lower
  State validate(QString& input, int&) const override {
    if (mode == 1) input = input.toUpper();
    if (mode == 2) input = input.toLower();
    return Acceptable;
  }
};

class Edit final : public Control {
 public:
  explicit Edit(BasilHandle handle) : Control(handle, new QLineEdit()), props_(kNumbers, kTexts) {
    QObject::connect(edit(), &QLineEdit::textChanged, edit(), [this] {
      if (!applying_) Guard([&] { Raise(this->handle(), BASIL_EV_CHANGE); });
    });
    case_ = new CaseValidator(edit());
    edit()->setValidator(case_);
    applyMaxLength(0);
  }

  QLineEdit* edit() { return static_cast<QLineEdit*>(widget_); }

  QString shown() { return edit()->inputMask().isEmpty() ? edit()->text() : edit()->displayText(); }
  void applyText(const QString& text) {
    if (edit()->inputMask().isEmpty()) {
      edit()->setText(text);
      return;
    }
    // Shown text with blanks: each character goes to its own place, the
    // blank places stay for the mask to show; one change for all.
    const QString before = shown();
    {
      Applying a(*this);
      edit()->setText(QString());
      const QString blank = blankOf(edit()->inputMask());
      for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == blank.at(0)) continue;
        edit()->setSelection(i, 1);
        edit()->insert(QString(text.at(i)));
      }
      edit()->setCursorPosition(0);
      edit()->setModified(false);
    }
    if (shown() != before) Raise(handle(), BASIL_EV_CHANGE);
  }
  void applyMask(const QString& mask) { edit()->setInputMask(mask); }
  void applyMaxLength(double max) { edit()->setMaxLength(max > 0 ? static_cast<int>(max) : 32767); }
  double selStart() { return edit()->hasSelectedText() ? edit()->selectionStart() : edit()->cursorPosition(); }
  double selLength() { return edit()->selectedText().size(); }
  void applySelStart(double start) { edit()->setCursorPosition(static_cast<int>(start)); }
  void applySelLength(double length) {
    const int start = static_cast<int>(selStart());
    if (length > 0) edit()->setSelection(start, static_cast<int>(length));
    else edit()->setCursorPosition(start);
  }
  QString selText() { return edit()->selectedText(); }
  void applySelText(const QString& text) { edit()->insert(text); }
  void applyReadOnly(double on) { edit()->setReadOnly(on != 0); }
  // A new case applies to the text already there, too.
  void applyCharCase(double mode) {
    case_->mode = static_cast<int>(mode);
    const QString text = edit()->text();
    const QString cased = case_->mode == 1 ? text.toUpper() : case_->mode == 2 ? text.toLower() : text;
    if (cased != text) edit()->setText(cased);
  }
  double modified() { return edit()->isModified(); }
  void applyModified(double on) { edit()->setModified(on != 0); }
  // Qt shows its own password character; which one the program chose is
  // kept for the engine.
  void applyPassword(double c) { edit()->setEchoMode(c != 0 ? QLineEdit::Password : QLineEdit::Normal); }
  void applyBorder(double style) { edit()->setFrame(style != 0); }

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
    palette.setColor(QPalette::Base, color.isValid() ? color : QColor(255, 255, 255));
    widget_->setPalette(palette);
  }

 private:
  // The blank character of a Qt input mask ("...;_"), a space without one.
  static QString blankOf(const QString& mask) {
    const qsizetype semi = mask.lastIndexOf(u';');
    return semi >= 0 && semi + 1 < mask.size() ? mask.mid(semi + 1, 1) : QStringLiteral(" ");
  }

  static constexpr NumberProp<Edit> kNumbers[] = {
      {BASIL_PROP_MAX_LENGTH, 0, &Edit::applyMaxLength, nullptr},
      {BASIL_PROP_SEL_START, 0, &Edit::applySelStart, &Edit::selStart},
      {BASIL_PROP_SEL_LENGTH, 0, &Edit::applySelLength, &Edit::selLength},
      {BASIL_PROP_READ_ONLY, 0, &Edit::applyReadOnly, nullptr},
      {BASIL_PROP_CHAR_CASE, 0, &Edit::applyCharCase, nullptr},
      {BASIL_PROP_MODIFIED, 0, &Edit::applyModified, &Edit::modified},
      {BASIL_PROP_PASSWORD_CHAR, 0, &Edit::applyPassword, nullptr},
      {BASIL_PROP_BORDER_STYLE, 1, &Edit::applyBorder, nullptr},
  };
  static constexpr TextProp<Edit> kTexts[] = {
      {BASIL_PROP_TEXT, &Edit::applyText, &Edit::shown},
      {BASIL_PROP_EDIT_MASK, &Edit::applyMask, nullptr},
      {BASIL_PROP_SEL_TEXT, &Edit::applySelText, &Edit::selText},
  };
  struct Applying {
    explicit Applying(Edit& e) : edit(e), was(e.applying_) { e.applying_ = true; }
    ~Applying() { edit.applying_ = was; }
    Edit& edit;
    bool was;
  };
  Properties<Edit> props_;
  CaseValidator* case_;
  bool applying_ = false;
};

}  // namespace

Object* MakeEdit(BasilHandle handle) { return new Edit(handle); }

}  // namespace basil::qtl
