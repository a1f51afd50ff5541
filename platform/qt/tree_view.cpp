// Tree views: the engine's nodes in a tree widget. Nodes are named by
// absolute index, their position when every node is counted in display
// order. What the user does (selects, opens or closes a node, edits its
// text) is shown at once by Qt and reported; the engine runs the
// program's vetoes and sets the node back where it disallows the change.
#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// Rows of a fixed height (16 pixels unless the engine gives another), so
// that positions mean the same rows on every desktop.
constexpr int kRowHeight = 16;

// Where a node keeps its image indexes.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kStateImageRole = Qt::UserRole + 3;

class TreeView;

// Draws each row with the node's images before its text (the state image,
// then the image, or the selected image while the node is selected) and
// the selection behind the text only, as the class library shows it; while
// the tree has no focus the selection is hidden, or shown in the button
// face colour.
class RowDelegate final : public QStyledItemDelegate {
 public:
  RowDelegate(TreeView& view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight()};
  }
  int rowHeight() const;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  TreeView& view_;
};

// Lines and expand buttons drawn as the class library draws them: dotted
// lines joining the nodes, boxed plus and minus signs.
class Tree final : public QTreeWidget {
 public:
  explicit Tree(TreeView& view) : view_(view) {}

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  // Without buttons there is nothing to click beside a node: a press
  // there opens or closes nothing (Qt's tree would).
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The selection looks otherwise with and without the focus.
  void focusInEvent(QFocusEvent* event) override {
    QTreeWidget::focusInEvent(event);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
  }

 private:
  TreeView& view_;
};

class TreeView final : public Control {
 public:
  explicit TreeView(BasilHandle handle) : Control(handle, new Tree(*this)), props_(kNumbers, kTexts) {
    tree()->setHeaderHidden(true);
    tree()->setColumnCount(1);
    tree()->setUniformRowHeights(true);
    tree()->setItemDelegate(new RowDelegate(*this, tree()));
    tree()->setExpandsOnDoubleClick(true);
    tree()->setIndentation(19);
    tree()->setSelectionBehavior(QAbstractItemView::SelectItems);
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
  void applyRowHeight(double) {
    tree()->doItemsLayout();
    repaint();
  }
  int rowHeight() {
    const double h = props_.stored(BASIL_PROP_ITEM_HEIGHT);
    return h > 0 && h <= 1024 ? static_cast<int>(h) : kRowHeight;
  }
  bool focusRect() { return props_.stored(BASIL_PROP_FOCUS_RECT) != 0; }
  // The picture of a node's button, plus while closed and minus while
  // open; null where the program gave none.
  const QImage* buttonPicture(bool open) {
    const ImageList& list = lists_[2];
    const int i = open ? 1 : 0;
    return i < list.pictures.size() && !list.empty[static_cast<size_t>(i)] ? &list.pictures[i] : nullptr;
  }
  void applyBorder(double style) { tree()->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame); }
  void repaint(double = 0) { tree()->viewport()->update(); }
  bool showButtons() { return props_.stored(BASIL_PROP_SHOW_BUTTONS) != 0; }
  bool showLines() { return props_.stored(BASIL_PROP_SHOW_LINES) != 0; }
  bool hideSelection() { return props_.stored(BASIL_PROP_HIDE_SELECTION) != 0; }

  // ---- Images ----
  // The picture beside a node: its state image (a state index above 0; the
  // state list's first picture is never shown, as the platform's tree
  // numbers state images from 1), then its image, each in the space of
  // its list. Null without image lists.
  QPixmap nodePicture(const QModelIndex& index, bool selected) {
    const auto& state = lists_[1];
    const auto& images = lists_[0];
    const int stateWidth = state.size.isValid() ? state.size.width() : 0;
    const int imageWidth = images.size.isValid() ? images.size.width() : 0;
    if (stateWidth + imageWidth == 0) return {};
    const int height = std::max(state.size.isValid() ? state.size.height() : 0, images.size.isValid() ? images.size.height() : 0);
    QPixmap picture(stateWidth + imageWidth, height);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    auto draw = [&](const ImageList& list, QVariant number, int x) {
      if (!number.isValid()) return;
      const int i = number.toInt();
      if (i >= 0 && i < list.pictures.size()) p.drawImage(x, (height - list.size.height()) / 2, list.pictures[i]);
    };
    const QVariant stateNumber = index.data(kStateImageRole);
    if (stateNumber.isValid() && stateNumber.toInt() > 0) draw(state, stateNumber, 0);
    draw(images, index.data(selected ? kSelectedImageRole : kImageRole), stateWidth);
    return picture;
  }
  void setImages(std::span<const int32_t> args, BasilBytes text) {
    if (args.size() < 4 || args[0] < 0 || args[0] > 2) return;
    ImageList& list = lists_[args[0]];
    list = ImageList{};
    const int w = args[1], h = args[2], count = args[3];
    if (w <= 0 || h <= 0 || count < 0) return repaint();
    list.size = QSize(w, h);
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    for (int i = 0; i < count && text.data && (static_cast<size_t>(i) + 1) * bytes <= text.size; ++i) {
      QImage image(w, h, QImage::Format_ARGB32);
      if (image.isNull() || image.bytesPerLine() != w * 4) break;
      std::memcpy(image.bits(), text.data + static_cast<size_t>(i) * bytes, bytes);
      list.pictures.push_back(image);
      const auto* px = reinterpret_cast<const uint32_t*>(image.constBits());
      list.empty.push_back(std::none_of(px, px + static_cast<size_t>(w) * h, [](uint32_t v) { return (v >> 24) != 0; }));
    }
    tree()->doItemsLayout();
    repaint();
  }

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
      case BASIL_PROP_ITEM_IMAGE: item->setData(0, kImageRole, static_cast<int>(value)); break;
      case BASIL_PROP_ITEM_SELECTED_IMAGE: item->setData(0, kSelectedImageRole, static_cast<int>(value)); break;
      case BASIL_PROP_ITEM_STATE_IMAGE: item->setData(0, kStateImageRole, static_cast<int>(value)); break;
      default: break;
    }
  }
  double itemNumber(int32_t index, int prop) override {
    QTreeWidgetItem* item = itemAt(index);
    if (!item) return 0;
    switch (prop) {
      case BASIL_PROP_ITEM_EXPANDED: return item->isExpanded();
      case BASIL_PROP_ITEM_SELECTED: return item == tree()->currentItem();
      case BASIL_PROP_ITEM_IMAGE: return item->data(0, kImageRole).isValid() ? item->data(0, kImageRole).toInt() : -1;
      default: return 0;
    }
  }
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action == BASIL_ACT_SET_IMAGES) {
      setImages(args, text);
      return 0;
    }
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
      {BASIL_PROP_SHOW_BUTTONS, 1, &TreeView::repaint, nullptr},
      {BASIL_PROP_SHOW_LINES, 1, &TreeView::repaint, nullptr},
      {BASIL_PROP_HIDE_SELECTION, 1, &TreeView::repaint, nullptr},
      {BASIL_PROP_READ_ONLY, 0, &TreeView::applyReadOnly, nullptr},
      {BASIL_PROP_BORDER_STYLE, 1, &TreeView::applyBorder, nullptr},
      {BASIL_PROP_ITEM_HEIGHT, kRowHeight, &TreeView::applyRowHeight, nullptr},
      {BASIL_PROP_FOCUS_RECT, 0, &TreeView::repaint, nullptr},
  };
  static constexpr TextProp<TreeView> kTexts[] = {{0, nullptr, nullptr}};
  Properties<TreeView> props_;
  struct ImageList {
    QSize size;  // invalid: no list
    QList<QImage> pictures;
    std::vector<bool> empty;  // a picture with no pixel shown
  };
  ImageList lists_[3];  // node images, state images, button pictures
  bool applying_ = false;
};

// The program may forbid an edit before the editor opens.
bool Tree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!(editTriggers() & trigger)) return QTreeWidget::edit(index, trigger, event);
  bool allow = false;
  Guard([&] { allow = view_.allowEdit(index); });
  return allow && QTreeWidget::edit(index, trigger, event);
}

int RowDelegate::rowHeight() const { return view_.rowHeight(); }

void RowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const bool selected = option->state & QStyle::State_Selected;
  const QPixmap picture = view_.nodePicture(index, selected);
  if (!picture.isNull()) {
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(picture, QIcon::Selected);
    option->icon = icon;
    option->decorationSize = picture.size();
    option->features |= QStyleOptionViewItem::HasDecoration;
  }
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const bool selected = item.state & QStyle::State_Selected;
  item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
  if (selected) {
    QColor back, text;
    if (view_.tree()->hasFocus()) {
      back = item.palette.color(QPalette::Active, QPalette::Highlight);
      text = item.palette.color(QPalette::Active, QPalette::HighlightedText);
    } else if (!view_.hideSelection()) {
      back = QColor(192, 192, 192);
      text = QColor(0, 0, 0);
    }
    if (back.isValid()) {
      const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
      const int width = std::min(room.width(), item.fontMetrics.horizontalAdvance(item.text) + 6);
      painter->fillRect(QRect(room.left(), room.top(), width, room.height()), back);
      item.palette.setColor(QPalette::Text, text);
    }
  }
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
  // The focus frame round the selected node's text.
  if (selected && view_.focusRect() && view_.tree()->hasFocus()) {
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const int width = std::min(room.width(), item.fontMetrics.horizontalAdvance(item.text) + 6);
    painter->save();
    painter->setPen(QPen(item.palette.color(QPalette::Active, QPalette::HighlightedText), 1, Qt::DotLine));
    painter->drawRect(QRect(room.left(), room.top(), width - 1, room.height() - 1));
    painter->restore();
  }
}

void Tree::mousePressEvent(QMouseEvent* event) {
  if (view_.showButtons()) return QTreeWidget::mousePressEvent(event);
  QAbstractItemView::mousePressEvent(event);
}

void Tree::mouseReleaseEvent(QMouseEvent* event) {
  if (view_.showButtons()) return QTreeWidget::mouseReleaseEvent(event);
  QAbstractItemView::mouseReleaseEvent(event);
}

// Each level of indentation is a column; the node's own column (the
// last) holds its button and the line to it, the columns of its
// ancestors a line down to their next siblings.
void Tree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  const int indent = indentation();
  if (indent <= 0 || rect.width() < indent) return;
  const int columns = rect.width() / indent;
  const int midY = rect.top() + rect.height() / 2;
  auto hasNext = [](const QModelIndex& i) { return i.sibling(i.row() + 1, 0).isValid(); };
  painter->save();
  // The selection shows behind the text only, never here.
  painter->fillRect(rect, palette().color(QPalette::Base));
  QPen dotted(QColor(128, 128, 128), 0);
  dotted.setDashPattern({1, 1});
  painter->setPen(dotted);
  QModelIndex at = index;
  for (int column = columns - 1; column >= 0 && at.isValid(); --column) {
    const int midX = rect.left() + column * indent + indent / 2;
    if (column == columns - 1) {
      if (view_.showLines()) {
        const bool first = at.row() == 0 && !at.parent().isValid();
        painter->drawLine(midX, first ? midY : rect.top(), midX, hasNext(at) ? rect.bottom() : midY);
        painter->drawLine(midX, midY, rect.left() + (column + 1) * indent - 1, midY);
      }
      const QTreeWidgetItem* item = itemFromIndex(at);
      const bool children = item && (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
      const QImage* picture = children && view_.showButtons() ? view_.buttonPicture(isExpanded(at)) : nullptr;
      if (picture) {
        painter->drawImage(midX - picture->width() / 2, midY - picture->height() / 2, *picture);
      } else if (view_.showButtons() && children) {
        painter->setPen(QColor(128, 128, 128));
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(midX - 4, midY - 4, 8, 8);
        painter->setPen(QColor(0, 0, 0));
        painter->drawLine(midX - 2, midY, midX + 2, midY);
        if (!isExpanded(at)) painter->drawLine(midX, midY - 2, midX, midY + 2);
        painter->setPen(dotted);
      }
    } else if (view_.showLines() && hasNext(at)) {
      painter->drawLine(midX, rect.top(), midX, rect.bottom());
    }
    at = at.parent();
  }
  painter->restore();
}

}  // namespace

Object* MakeTreeView(BasilHandle handle) { return new TreeView(handle); }

}  // namespace basil::qtl
