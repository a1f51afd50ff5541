// Combo boxes: the engine's items in a combo box, editable in the
// drop-down and simple styles, drawn by the program in the owner-draw
// styles. The simple style shows its list all the time, below the edit,
// as the class library draws it: the combo box then shows only its edit
// and a list view over the same items fills the rest. The user's choice
// from either list and the user's typing reach the engine as changes.
#include <algorithm>
#include <functional>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QStyleOptionFrame>
#include <QStylePainter>

#include "platform/qt/control.h"
#include "platform/qt/item_delegate.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// A combo box that, in the simple style, is only its edit: a sunken edit
// frame over the whole box, no button, no drop-down.
class ComboWidget final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void setSimple(bool simple) {
    simple_ = simple;
    if (lineEdit()) lineEdit()->installEventFilter(this);
    placeEdit();
    update();
  }
  void showPopup() override {
    if (!simple_) QComboBox::showPopup();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!simple_) return QComboBox::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.state |= QStyle::State_Sunken;
    painter.drawPrimitive(QStyle::PE_PanelLineEdit, frame);
  }
  // Qt places its edit beside the button whenever it lays the box out;
  // the simple style takes the whole box back.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool done = QComboBox::eventFilter(watched, event);
    if (watched == lineEdit() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) placeEdit();
    return done;
  }
  void resizeEvent(QResizeEvent* event) override {
    QComboBox::resizeEvent(event);
    placeEdit();
  }

 private:
  void placeEdit() {
    if (!simple_ || !lineEdit()) return;
    const QRect inside = rect().adjusted(3, 3, -3, -3);
    if (lineEdit()->geometry() != inside) lineEdit()->setGeometry(inside);
  }
  bool simple_ = false;
};

// The box the control's place holds: the combo box, and in the simple
// style the list below it.
class ComboFrame final : public QWidget {
 public:
  std::function<void()> relayout;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (relayout) relayout();
  }
};

class ComboBox final : public Control, public ItemLook {
 public:
  explicit ComboBox(BasilHandle handle) : Control(handle, new ComboFrame()), props_(kNumbers, kTexts) {
    combo_ = new ComboWidget(widget_);
    list_ = new QListView(widget_);
    list_->hide();
    list_->setModel(combo_->model());
    list_->setItemDelegate(new ItemDelegate(*this, list_));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFocusPolicy(Qt::NoFocus);
    widget_->setFocusProxy(combo_);
    static_cast<ComboFrame*>(widget_)->relayout = [this] { layoutParts(); };
    combo()->setInsertPolicy(QComboBox::NoInsert);
    combo()->setItemDelegate(new ItemDelegate(*this, combo()));
    QObject::connect(combo(), &QComboBox::activated, combo(), [this] { reportChange(); });
    // The simple style's list shows the current item; a row the user
    // picks there is the combo box's choice.
    QObject::connect(combo(), &QComboBox::currentIndexChanged, list_, [this](int row) {
      Syncing s(*this);
      list_->setCurrentIndex(combo()->model()->index(row, 0));
    });
    QObject::connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, list_,
                     [this](const QModelIndex& now) {
                       if (syncing_ || !now.isValid()) return;
                       {
                         Applying a(*this);
                         combo()->setCurrentIndex(now.row());
                       }
                       reportChange();
                     });
    applyStyle(0);
  }

  QComboBox* combo() { return combo_; }

  // The simple style: the edit as high as a drop-down box (the item height
  // and its frame), the list below it.
  void layoutParts() {
    const QRect all = widget_->rect();
    if (!simple()) {
      combo_->setGeometry(all);
      return;
    }
    const int edit = static_cast<int>(std::min<double>(all.height(), props_.stored(BASIL_PROP_ITEM_HEIGHT) + 8));
    combo_->setGeometry(0, 0, all.width(), edit);
    list_->setGeometry(0, edit, all.width(), std::max(0, all.height() - edit));
  }
  bool simple() { return static_cast<int>(props_.stored(BASIL_PROP_STYLE)) == 1; }

  void reportChange() {
    if (!applying_) Guard([&] { Raise(handle(), BASIL_EV_CHANGE); });
  }

  // csDropDown and csSimple edit their text; the list styles do not.
  void applyStyle(double style) {
    Applying a(*this);
    const bool editable = static_cast<int>(style) <= 1;
    if (editable != combo()->isEditable()) {
      const QString text = combo()->currentText();
      combo()->setEditable(editable);
      if (QLineEdit* edit = combo()->lineEdit()) {
        edit->setText(text);
        applyMaxLength(props_.stored(BASIL_PROP_MAX_LENGTH));
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { reportChange(); });
      }
      watchInput();
    }
    combo_->setSimple(simple());
    list_->setVisible(simple());
    layoutParts();
  }
  void applyMaxLength(double max) {
    if (QLineEdit* edit = combo()->lineEdit()) edit->setMaxLength(max > 0 ? static_cast<int>(max) : 32767);
  }
  void applyDropDownCount(double n) { combo()->setMaxVisibleItems(n > 0 ? static_cast<int>(n) : 1); }
  double itemIndex() { return combo()->currentIndex(); }
  void applyItemIndex(double index) {
    Applying a(*this);
    const int i = static_cast<int>(index);
    combo()->setCurrentIndex(i >= 0 && i < combo()->count() ? i : -1);
    if (combo()->currentIndex() < 0 && combo()->lineEdit()) combo()->lineEdit()->clear();
  }
  QString editText() { return combo()->currentText(); }
  void applyText(const QString& text) {
    Applying a(*this);
    if (combo()->isEditable()) combo()->setEditText(text);
    else combo()->setCurrentIndex(combo()->findText(text, Qt::MatchFixedString));
  }
  void relayout(double = 0) {
    combo()->view()->doItemsLayout();
    list_->doItemsLayout();
    layoutParts();
  }

  void itemInsert(int32_t index, int32_t, const QString& text) override {
    Applying a(*this);
    const QString edit = combo()->currentText();
    combo()->insertItem(index < 0 || index > combo()->count() ? combo()->count() : index, text);
    // Qt shows the first item when the list fills; the class library
    // keeps the text it had.
    if (combo()->count() == 1) {
      combo()->setCurrentIndex(-1);
      if (combo()->lineEdit()) combo()->lineEdit()->setText(edit);
    }
  }
  void itemRemove(int32_t index) override {
    Applying a(*this);
    combo()->removeItem(index);
  }
  void itemClear() override {
    Applying a(*this);
    combo()->clear();
  }
  void itemSetText(int32_t index, const QString& text) override { combo()->setItemText(index, text); }
  void itemSetNumber(int32_t index, int prop, double value) override {
    if (prop == BASIL_PROP_ITEM_HEIGHT) combo()->setItemData(index, value, Qt::UserRole);
  }
  double itemNumber(int32_t index, int prop) override {
    return prop == BASIL_PROP_ITEM_HEIGHT ? combo()->itemData(index, Qt::UserRole).toDouble() : 0;
  }

  BasilHandle lookHandle() override { return handle(); }
  bool ownerDraw() override { return props_.stored(BASIL_PROP_STYLE) >= 3; }
  int rowHeight(int row) override {
    if (props_.stored(BASIL_PROP_STYLE) == 4) {
      const int own = combo()->itemData(row, Qt::UserRole).toInt();
      if (own > 0) return own;
    }
    const int h = static_cast<int>(props_.stored(BASIL_PROP_ITEM_HEIGHT));
    return h > 0 ? h : 13;
  }

  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action == BASIL_ACT_REPAINT) {
      PaintNow(combo_);
      PaintNow(combo()->view()->viewport());
      PaintNow(list_->viewport());
      return 0;
    }
    return Control::invoke(action, args, text);
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }
  std::vector<QWidget*> inputWidgets() override {
    if (QLineEdit* edit = combo()->lineEdit()) return {combo(), edit, list_->viewport()};
    return {combo(), list_->viewport()};
  }
  bool clicksFromMouse() override { return false; }
  void paintColor(const QColor& color) override {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Base, color.isValid() ? color : QColor(255, 255, 255));
    widget_->setPalette(palette);
  }

 private:
  struct Applying {
    explicit Applying(ComboBox& c) : combo(c), was(c.applying_) { c.applying_ = true; }
    ~Applying() { combo.applying_ = was; }
    ComboBox& combo;
    bool was;
  };
  struct Syncing {
    explicit Syncing(ComboBox& c) : combo(c), was(c.syncing_) { c.syncing_ = true; }
    ~Syncing() { combo.syncing_ = was; }
    ComboBox& combo;
    bool was;
  };

  static constexpr NumberProp<ComboBox> kNumbers[] = {
      {BASIL_PROP_ITEM_INDEX, -1, &ComboBox::applyItemIndex, &ComboBox::itemIndex},
      {BASIL_PROP_STYLE, 0, &ComboBox::applyStyle, nullptr},
      {BASIL_PROP_MAX_LENGTH, 0, &ComboBox::applyMaxLength, nullptr},
      {BASIL_PROP_DROP_DOWN_COUNT, 8, &ComboBox::applyDropDownCount, nullptr},
      {BASIL_PROP_ITEM_HEIGHT, 13, &ComboBox::relayout, nullptr},
  };
  static constexpr TextProp<ComboBox> kTexts[] = {
      {BASIL_PROP_TEXT, &ComboBox::applyText, &ComboBox::editText},
  };
  Properties<ComboBox> props_;
  ComboWidget* combo_;
  QListView* list_;
  bool applying_ = false;
  bool syncing_ = false;
};

}  // namespace

Object* MakeComboBox(BasilHandle handle) { return new ComboBox(handle); }

}  // namespace basil::qtl
