// Tree views: the engine's nodes in a tree widget. Nodes are named by
// absolute index, their position when every node is counted in display
// order. What the user does (selects, opens or closes a node, edits its
// text) is shown at once by Qt and reported; the engine runs the
// program's vetoes and sets the node back where it disallows the change.
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// Rows of a fixed height, so that positions mean the same rows on every
// desktop.
constexpr int kRowHeight = 16;

class RowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
  }
};

class TreeView;

class Tree final : public QTreeWidget {
 public:
  explicit Tree(TreeView& view) : view_(view) {}

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  TreeView& view_;
};

class TreeView final : public Control {
 public:
  explicit TreeView(BasilHandle handle) : Control(handle, new Tree(*this)), props_(kNumbers, kTexts) {
    tree()->setHeaderHidden(true);
    tree()->setColumnCount(1);
    tree()->setUniformRowHeights(true);
    tree()->setItemDelegate(new RowDelegate(tree()));
    tree()->setExpandsOnDoubleClick(true);
    tree()->setIndentation(19);
    applyReadOnly(0);
    QObject::connect(tree(), &QTreeWidget::currentItemChanged, tree(), [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
      if (applying_) return;
      Guard([&] {
        BasilEvent e{};
        e.key = indexOf(now);
        Raise(this->handle(), BASIL_EV_SELECT, e);
      });
    });
    auto expansion = [this](QTreeWidgetItem* item, int open) {
      if (applying_) return;
      Guard([&] {
        BasilEvent e{};
        e.key = indexOf(item);
        e.button = open;
        Raise(this->handle(), BASIL_EV_EXPAND, e);
      });
    };
    QObject::connect(tree(), &QTreeWidget::itemExpanded, tree(), [expansion](QTreeWidgetItem* i) { expansion(i, 1); });
    QObject::connect(tree(), &QTreeWidget::itemCollapsed, tree(), [expansion](QTreeWidgetItem* i) { expansion(i, 0); });
    QObject::connect(tree(), &QTreeWidget::itemChanged, tree(), [this](QTreeWidgetItem* item, int) {
      if (!applying_) Guard([&] { edited(item); });
    });
  }

  QTreeWidget* tree() { return static_cast<QTreeWidget*>(widget_); }

  // ---- Absolute indexes ----
  // The node at an absolute index; null for none.
  QTreeWidgetItem* itemAt(int32_t index) {
    if (index < 0) return nullptr;
    int32_t n = 0;
    for (QTreeWidgetItemIterator it(tree()); *it; ++it, ++n)
      if (n == index) return *it;
    return nullptr;
  }
  int32_t indexOf(QTreeWidgetItem* item) {
    if (!item) return -1;
    int32_t n = 0;
    for (QTreeWidgetItemIterator it(tree()); *it; ++it, ++n)
      if (*it == item) return n;
    return -1;
  }

  // ---- What the user does ----
  bool allowEdit(const QModelIndex& index) {
    BasilEvent e{};
    e.key = indexOf(tree()->itemFromIndex(index));
    Raise(handle(), BASIL_EV_EDITING, e);
    return e.answer != 0;
  }
  void edited(QTreeWidgetItem* item) {
    const std::string text = ToCp1252(item->text(0));
    BasilEvent e{};
    e.key = indexOf(item);
    e.text = BasilBytes{text.data(), text.size()};
    Raise(handle(), BASIL_EV_EDITED, e);
    // The text the engine gives back is the node's.
    Applying a(*this);
    item->setText(0, FromCp1252(BasilBytes{e.text.data, e.text.data ? e.text.size : 0}));
  }

  // ---- Properties ----
  double current() { return indexOf(tree()->currentItem()); }
  void applyCurrent(double index) {
    Applying a(*this);
    QTreeWidgetItem* item = itemAt(static_cast<int32_t>(index));
    if (item) {
      tree()->setCurrentItem(item);
    } else {
      tree()->clearSelection();
      tree()->setCurrentItem(nullptr);
    }
  }
  double top() { return indexOf(tree()->itemAt(1, 1)); }
  void applyTop(double index) {
    if (QTreeWidgetItem* item = itemAt(static_cast<int32_t>(index))) tree()->scrollToItem(item, QAbstractItemView::PositionAtTop);
  }
  void applyIndent(double pixels) { tree()->setIndentation(static_cast<int>(pixels)); }
  void applyShowRoot(double on) { tree()->setRootIsDecorated(on != 0); }
  void applyReadOnly(double on) {
    tree()->setEditTriggers(on != 0 ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  }
  void applyBorder(double style) { tree()->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame); }

  // ---- Items ----
  void itemInsert(int32_t index, int32_t parent, const QString& text) override {
    Applying a(*this);
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (QTreeWidgetItem* p = itemAt(parent)) {
      p->insertChild(index < 0 || index > p->childCount() ? p->childCount() : index, item);
    } else {
      const int count = tree()->topLevelItemCount();
      tree()->insertTopLevelItem(index < 0 || index > count ? count : index, item);
    }
  }
  void itemRemove(int32_t index) override {
    Applying a(*this);
    delete itemAt(index);
  }
  void itemClear() override {
    Applying a(*this);
    tree()->clear();
  }
  void itemSetText(int32_t index, const QString& text) override {
    Applying a(*this);
    if (QTreeWidgetItem* item = itemAt(index)) item->setText(0, text);
  }
  void itemSetNumber(int32_t index, int prop, double value) override {
    QTreeWidgetItem* item = itemAt(index);
    if (!item) return;
    Applying a(*this);
    switch (prop) {
      case BASIL_PROP_ITEM_EXPANDED: item->setExpanded(value != 0); break;
      case BASIL_PROP_ITEM_SELECTED:
        if (value != 0) tree()->setCurrentItem(item);
        else if (tree()->currentItem() == item) tree()->setCurrentItem(nullptr);
        break;
      case BASIL_PROP_ITEM_HAS_CHILDREN:
        item->setChildIndicatorPolicy(value != 0 ? QTreeWidgetItem::ShowIndicator
                                                 : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        break;
      default: break;
    }
  }
  double itemNumber(int32_t index, int prop) override {
    QTreeWidgetItem* item = itemAt(index);
    if (!item) return 0;
    switch (prop) {
      case BASIL_PROP_ITEM_EXPANDED: return item->isExpanded();
      case BASIL_PROP_ITEM_SELECTED: return item == tree()->currentItem();
      default: return 0;
    }
  }
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action == BASIL_ACT_ITEM_AT && args.size() >= 2) {
      const QPoint at = tree()->viewport()->mapFrom(widget_, QPoint(args[0], args[1]));
      return indexOf(tree()->itemAt(at));
    }
    return Control::invoke(action, args, text);
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  std::vector<QWidget*> inputWidgets() override { return {tree()->viewport()}; }
  void paintColor(const QColor& color) override {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Base, color.isValid() ? color : QColor(255, 255, 255));
    widget_->setPalette(palette);
  }

 private:
  struct Applying {
    explicit Applying(TreeView& t) : view(t), was(t.applying_) { t.applying_ = true; }
    ~Applying() { view.applying_ = was; }
    TreeView& view;
    bool was;
  };
  static constexpr NumberProp<TreeView> kNumbers[] = {
      {BASIL_PROP_ITEM_INDEX, -1, &TreeView::applyCurrent, &TreeView::current},
      {BASIL_PROP_TOP_INDEX, 0, &TreeView::applyTop, &TreeView::top},
      {BASIL_PROP_INDENT, 19, &TreeView::applyIndent, nullptr},
      {BASIL_PROP_SHOW_ROOT, 1, &TreeView::applyShowRoot, nullptr},
      {BASIL_PROP_SHOW_BUTTONS, 1, nullptr, nullptr},
      {BASIL_PROP_SHOW_LINES, 1, nullptr, nullptr},
      {BASIL_PROP_HIDE_SELECTION, 1, nullptr, nullptr},
      {BASIL_PROP_READ_ONLY, 0, &TreeView::applyReadOnly, nullptr},
      {BASIL_PROP_BORDER_STYLE, 1, &TreeView::applyBorder, nullptr},
  };
  static constexpr TextProp<TreeView> kTexts[] = {{0, nullptr, nullptr}};
  Properties<TreeView> props_;
  bool applying_ = false;
};

// The program may forbid an edit before the editor opens.
bool Tree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!(editTriggers() & trigger)) return QTreeWidget::edit(index, trigger, event);
  bool allow = false;
  Guard([&] { allow = view_.allowEdit(index); });
  return allow && QTreeWidget::edit(index, trigger, event);
}

}  // namespace

Object* MakeTreeView(BasilHandle handle) { return new TreeView(handle); }

}  // namespace basil::qtl
