// List boxes (and file list boxes, whose items the engine reads from the
// disk): a list widget showing the engine's items. The selection is the
// layer's; a selection the user makes reaches the engine as a click.
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include "platform/qt/control.h"
#include "platform/qt/item_delegate.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class ListBox;

// A subclass only so that key presses can be watched.
class ListWidget final : public QListWidget {
 public:
  explicit ListWidget(ListBox& list) : list_(list) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ListBox& list_;
};

class ListBox final : public Control, public ItemLook {
 public:
  // The delegate asks this ListBox, through ItemLook, how to draw and size rows. Uniform sizes
  // stay off because style 2 gives each row its own height.
  explicit ListBox(BasilHandle handle) : Control(handle, new ListWidget(*this)), props_(kNumbers, kTexts) {
    list()->setItemDelegate(new ItemDelegate(*this, list()));
    list()->setUniformItemSizes(false);
    list()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list()->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A mouse press counts as a choice. The list is the connection's context, so the connection
    // dies with the widget.
    QObject::connect(list(), &QListWidget::pressed, list(), [this] { reportChoice(); });
  }

  QListWidget* list() { return static_cast<QListWidget*>(widget_); }

  // A choice by the user: the engine hears of it as a click.
  void reportChoice() {
    // Changes made by the engine run under Applying and raise nothing. Guard keeps an exception
    // from the engine's handler out of Qt's signal dispatch.
    if (!applying_) Guard([&] { Raise(handle(), BASIL_EV_CLICK); });
  }

  // ---- Properties ----
  double itemIndex() { return list()->currentRow(); }
  // An out-of-range index, such as the default -1, clears both the selection and the current row.
  // In multi-select modes, moving the current row leaves the selection as it is.
  void applyItemIndex(double index) {
    Applying a(*this);
    const int row = static_cast<int>(index);
    if (row < 0 || row >= list()->count()) {
      list()->clearSelection();
      list()->setCurrentRow(-1);
    } else {
      list()->setCurrentRow(row, multi() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    }
  }
  double topIndex() {
    // The row under the viewport's top-left corner. It is 0 when no item lies there, for example
    // in an empty list.
    const QModelIndex at = list()->indexAt(QPoint(1, 1));
    return at.isValid() ? at.row() : 0;
  }
  void applyTopIndex(double index) {
    // An index with no item is ignored.
    if (QListWidgetItem* item = list()->item(static_cast<int>(index))) list()->scrollToItem(item, QAbstractItemView::PositionAtTop);
  }
  double selCount() { return static_cast<double>(list()->selectedItems().size()); }
  // The argument is ignored and both stored flags are read, so a change to either property sets
  // the pair's mode. Without multi the list selects one item. Multi with extended uses
  // ExtendedSelection, and multi alone uses MultiSelection, where each click toggles an item.
  void applySelection(double) {
    const bool multi = props_.stored(BASIL_PROP_MULTI_SELECT) != 0;
    const bool extended = props_.stored(BASIL_PROP_EXTENDED_SELECT) != 0;
    list()->setSelectionMode(!multi ? QAbstractItemView::SingleSelection
                             : extended ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::MultiSelection);
  }
  void applyColumns(double columns) {
    // Columns side by side, filled top to bottom, as the class library's
    // multi-column lists.
    const int n = static_cast<int>(columns);
    list()->setFlow(n > 0 ? QListView::TopToBottom : QListView::TopToBottom);
    list()->setWrapping(n > 0);
    list()->setHorizontalScrollBarPolicy(n > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Each grid cell takes the viewport's width divided by the column count, at the width the
    // viewport has when this runs. For example, 300 pixels and 3 columns give cells of 100 by
    // rowHeight(0).
    list()->setGridSize(n > 0 ? QSize(list()->viewport()->width() / n, rowHeight(0)) : QSize());
  }
  // The argument is ignored so the method can serve as a property handler. doItemsLayout asks the
  // delegate for row sizes again.
  void relayout(double = 0) {
    list()->doItemsLayout();
    list()->viewport()->update();
  }
  void applyBorder(double style) { list()->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame); }

  // ---- Items ----
  void itemInsert(int32_t index, int32_t, const QString& text) override {
    Applying a(*this);
    // A negative index or one past the end appends. For example, index 9 in a four-item list
    // inserts at 4.
    const int at = index < 0 || index > list()->count() ? list()->count() : index;
    list()->insertItem(at, text);
  }
  void itemRemove(int32_t index) override {
    Applying a(*this);
    // The class library's list loses its current item with it; Qt's would
    // move on to the next.
    const bool current = list()->currentRow() == index;
    delete list()->takeItem(index);
    if (current) {
      list()->clearSelection();
      list()->setCurrentRow(-1);
    }
  }
  void itemClear() override {
    Applying a(*this);
    list()->clear();
  }
  void itemSetText(int32_t index, const QString& text) override {
    if (QListWidgetItem* item = list()->item(index)) item->setText(text);
  }
  // In single-select mode, selecting an item makes it the current row as well. An item's own
  // height is kept in Qt::UserRole, and rowHeight reads it only in style 2.
  void itemSetNumber(int32_t index, int prop, double value) override {
    QListWidgetItem* item = list()->item(index);
    if (!item) return;
    Applying a(*this);
    if (prop == BASIL_PROP_ITEM_SELECTED) {
      if (!multi() && value != 0) list()->setCurrentRow(index);
      item->setSelected(value != 0);
    } else if (prop == BASIL_PROP_ITEM_HEIGHT) {
      item->setData(Qt::UserRole, value);
      relayout();
    }
  }
  // An unknown index or property answers 0.
  double itemNumber(int32_t index, int prop) override {
    QListWidgetItem* item = list()->item(index);
    if (!item) return 0;
    if (prop == BASIL_PROP_ITEM_SELECTED) return item->isSelected();
    if (prop == BASIL_PROP_ITEM_HEIGHT) return item->data(Qt::UserRole).toDouble();
    return 0;
  }

  // The point arrives in the control's coordinates and is mapped into the viewport before the hit
  // test. Where no item lies, the answer is -1.
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action == BASIL_ACT_ITEM_AT && args.size() >= 2) {
      const QModelIndex at = list()->indexAt(list()->viewport()->mapFrom(widget_, QPoint(args[0], args[1])));
      return at.isValid() ? at.row() : -1;
    }
    if (action == BASIL_ACT_REPAINT) {
      PaintNow(widget_);
      return 0;
    }
    return Control::invoke(action, args, text);
  }

  // ---- ItemLook ----
  BasilHandle lookHandle() override { return handle(); }
  // Any nonzero style counts as owner drawn.
  bool ownerDraw() override { return props_.stored(BASIL_PROP_STYLE) != 0; }
  // In style 2, an item's own positive height wins. Otherwise the ITEM_HEIGHT property is used, or
  // 13 pixels when that is not positive. For example, style 2 with an item height of 0 falls back
  // to the property.
  int rowHeight(int row) override {
    if (props_.stored(BASIL_PROP_STYLE) == 2) {
      if (QListWidgetItem* item = list()->item(row)) {
        const int own = item->data(Qt::UserRole).toInt();
        if (own > 0) return own;
      }
    }
    const int h = static_cast<int>(props_.stored(BASIL_PROP_ITEM_HEIGHT));
    return h > 0 ? h : 13;
  }
  int tabWidth() override { return static_cast<int>(props_.stored(BASIL_PROP_TAB_WIDTH)); }

  bool applying() const { return applying_; }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  bool ownText(int prop, const QString& value, bool set, QString* out) override {
    return OwnText(props_, *this, prop, value, set, out);
  }
  // Mouse events land on the viewport, not on the list widget itself.
  std::vector<QWidget*> inputWidgets() override { return {list()->viewport()}; }
  bool clicksFromMouse() override { return false; }  // a choice is the click
  void paintColor(const QColor& color) override {
    QPalette palette = widget_->palette();
    // The Base role colours the list's background. An invalid colour resets it to white.
    palette.setColor(QPalette::Base, color.isValid() ? color : QColor(255, 255, 255));
    widget_->setPalette(palette);
  }

 private:
  // Changes the engine makes are not the user's: no click for them.
  struct Applying {
    // The previous flag is saved and restored, so a nested scope puts back the outer value instead
    // of clearing it early.
    explicit Applying(ListBox& l) : list(l), was(l.applying_) { l.applying_ = true; }
    ~Applying() { list.applying_ = was; }
    ListBox& list;
    bool was;
  };
  bool multi() { return props_.stored(BASIL_PROP_MULTI_SELECT) != 0; }

  // ITEM_INDEX starts at -1, meaning no current item, and ITEM_HEIGHT starts at the same 13 pixels
  // as rowHeight's fallback.
  static constexpr NumberProp<ListBox> kNumbers[] = {
      {BASIL_PROP_ITEM_INDEX, -1, &ListBox::applyItemIndex, &ListBox::itemIndex},
      {BASIL_PROP_TOP_INDEX, 0, &ListBox::applyTopIndex, &ListBox::topIndex},
      {BASIL_PROP_SEL_COUNT, 0, nullptr, &ListBox::selCount},
      {BASIL_PROP_MULTI_SELECT, 0, &ListBox::applySelection, nullptr},
      {BASIL_PROP_EXTENDED_SELECT, 0, &ListBox::applySelection, nullptr},
      {BASIL_PROP_COLUMNS, 0, &ListBox::applyColumns, nullptr},
      {BASIL_PROP_TAB_WIDTH, 0, &ListBox::relayout, nullptr},
      {BASIL_PROP_ITEM_HEIGHT, 13, &ListBox::relayout, nullptr},
      {BASIL_PROP_STYLE, 0, &ListBox::relayout, nullptr},
      {BASIL_PROP_BORDER_STYLE, 1, &ListBox::applyBorder, nullptr},
      {BASIL_PROP_SHOW_GLYPHS, 0, nullptr, nullptr},
  };
  static constexpr TextProp<ListBox> kTexts[] = {{0, nullptr, nullptr}};
  Properties<ListBox> props_;
  bool applying_ = false;
};

// Moving the selection with the keyboard is a choice as a click is.
void ListWidget::keyPressEvent(QKeyEvent* event) {
  // Only a key that moves the current row reports a choice. A key that leaves it where it was
  // reports nothing.
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before) list_.reportChoice();
}

}  // namespace

Object* MakeListBox(BasilHandle handle) { return new ListBox(handle); }

}  // namespace basil::qtl
