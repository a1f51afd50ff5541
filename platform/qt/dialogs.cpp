// Modal dialogs: message boxes, open and save dialogs, popup menus. Each
// runs a modal loop of Qt's, registered so that an error waiting in the
// engine can end it.
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"
#include "platform/qt/object.h"

namespace basil::qtl {
namespace {

// A message box whose answer is the result of the button clicked, with Esc
// and the close button answering `cancel` (or doing nothing when it is 0).
class MessageBox final : public QMessageBox {
 public:
  explicit MessageBox(int32_t cancel) : cancel_(cancel) {}

  int32_t answer() const { return answer_; }
  void answer(int32_t result) {
    answer_ = result;
    done(0);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      if (cancel_) Guard([&] { answer(cancel_); });
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (!cancel_) {
      event->ignore();
      return;
    }
    event->accept();
    Guard([&] { answer(cancel_); });
  }

 private:
  int32_t cancel_;
  int32_t answer_ = 0;
};

constexpr QMessageBox::Icon kIcons[] = {
    QMessageBox::NoIcon, QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information, QMessageBox::Question,
};

// "Text|*.txt;*.log|All|*.*" -> "Text (*.txt *.log)", "All (*.*)".
QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    filters << parts[i] + QStringLiteral(" (") + patterns.simplified() + u')';
  }
  return filters;
}

}  // namespace

int32_t Message(const BasilMessage* message) {
  if (!message || !EnsureStarted()) return 0;
  S().stopping = false;
  MessageBox box(message->cancel_result);
  box.setWindowTitle(FromCp1252(message->caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(FromCp1252(message->text));
  const int32_t icon = message->icon;
  box.setIcon(icon >= 0 && icon < static_cast<int32_t>(std::size(kIcons)) ? kIcons[icon] : QMessageBox::NoIcon);
  for (int32_t i = 0; i < message->count && message->buttons; ++i) {
    const BasilButton& b = message->buttons[i];
    // One role for all, so that the buttons keep the program's order.
    QPushButton* button = box.addButton(FromCp1252(b.label), QMessageBox::ActionRole);
    const int32_t result = b.result;
    if (result == 0) {
      // Help answers nothing and leaves the box open.
      QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    } else {
      QObject::connect(button, &QAbstractButton::clicked, &box, [&box, result] { Guard([&] { box.answer(result); }); });
    }
    if (i == message->default_button) box.setDefaultButton(button);
  }
  // Centred, as the class library's message boxes have them.
  if (auto* row = box.findChild<QDialogButtonBox*>()) row->setCenterButtons(true);
  ModalScope scope([&box] { box.done(0); });
  box.exec();
  return box.answer();
}

int32_t FileDialog(const BasilFileDialog* dialog, BasilBytes* chosen, int32_t* filterIndex) {
  if (!dialog || !EnsureStarted()) return 0;
  S().stopping = false;
  QFileDialog box(nullptr, FromCp1252(dialog->title), FromHostPath(dialog->initial_dir));
  // Qt's own dialog everywhere; the class library asks before overwriting
  // only when told to, and shows the filters' descriptions only.
  box.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                 QFileDialog::HideNameFilterDetails);
  box.setAcceptMode(dialog->save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(dialog->save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(FromCp1252(dialog->filter));
  if (!filters.isEmpty()) {
    box.setNameFilters(filters);
    const qsizetype index = dialog->filter_index - 1;
    box.selectNameFilter(filters[index >= 0 && index < filters.size() ? index : 0]);
  }
  const QString name = FromHostPath(dialog->file_name);
  if (!name.isEmpty()) box.selectFile(name);
  int accepted;
  {
    ModalScope scope([&box] { box.reject(); });
    accepted = box.exec();
  }
  const QStringList files = box.selectedFiles();
  if (accepted != QDialog::Accepted || files.isEmpty()) return 0;
  if (filterIndex) {
    *filterIndex = filters.isEmpty() ? dialog->filter_index : static_cast<int32_t>(filters.indexOf(box.selectedNameFilter()) + 1);
  }
  if (chosen) *chosen = Return(ToHostPath(files.first()));
  return 1;
}

void ExecMenu(QMenu* menu, const QPoint& at) {
  if (!menu) return;
  QPointer<QMenu> guard(menu);
  ModalScope scope([guard] {
    if (!guard) return;
    if (guard->isVisible()) {
      guard->hide();
    } else {
      // Asked to end while the menu is still opening: it closes as soon as
      // its loop runs.
      QMetaObject::invokeMethod(guard.data(), &QWidget::hide, Qt::QueuedConnection);
    }
  });
  menu->exec(at);
}

void Popup(BasilHandle menu, int32_t x, int32_t y) {
  if (!EnsureStarted()) return;
  S().stopping = false;
  Object* o = Find(menu);
  if (o) ExecMenu(o->popupMenu(), QPoint(x, y));
}

}  // namespace basil::qtl
