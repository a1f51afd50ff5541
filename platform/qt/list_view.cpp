// List views: one model of the engine's items (a caption and sub-items as
// cells, pictures, a check), shown by a tree view in the report style
// (columns with a header) and by a list view in the icon, small icon and
// list styles; both share the model and one selection. What the user
// selects, checks, edits, clicks or resizes is reported; the engine sets
// the outcome back.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>
#include <set>
#include <vector>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

// Rows and the column header of a fixed height, so that positions mean
// the same rows on every desktop.
constexpr int kRowHeight = 16;
constexpr int kHeaderHeight = 20;

// The values of the VIEW_STYLE property, 0 to 3. applyStyle clamps any value into this range.
enum ViewStyle { kIcons, kSmallIcons, kList, kReport };
// Indexes into Model::images. kImageSets is the number of sets and bounds setImages' first
// argument.
enum ImageSet { kLargeImages, kSmallImages, kStateImages, kImageSets };

class ListView;

// cells[0] is the caption, and a row always has at least one cell. image indexes the large or
// small set. A state of -1 means no state picture.
struct Row {
  QStringList cells{QString()};
  int image = 0, state = -1;
  bool checked = false;
};

// A flat table over the rows. It holds a reference to its ListView so that a user's check or edit
// is reported to the engine instead of being stored.
class Model final : public QAbstractTableModel {
 public:
  explicit Model(ListView& view) : view_(view) {}

  // A child index has no rows, so both views see a flat table.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : static_cast<int>(rows.size()); }
  int columnCount(const QModelIndex& parent) const override {
    // There is at least one column even with no captions, so the caption column shows in every
    // style.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(columns.size()));
  }
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Sections past the captioned columns have a blank header.
    return section < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(section)] : QString();
  }

  // Tells the views that row `r` (all of its cells) looks different.
  void rowChanged(int r) { emit dataChanged(index(r, 0), index(r, columnCount({}) - 1)); }
  // Skipped on an empty model, which has no last row to name.
  void allChanged() {
    if (!rows.empty()) emit dataChanged(index(0, 0), index(static_cast<int>(rows.size()) - 1, columnCount({}) - 1));
  }
  void insertRow(int at, const QString& caption) {
    // For example, -5 inserts at 0 and an index past the end appends.
    at = std::clamp(at, 0, static_cast<int>(rows.size()));
    beginInsertRows({}, at, at);
    Row row;
    row.cells[0] = caption;
    rows.insert(rows.begin() + at, row);
    endInsertRows();
  }
  void removeRow(int at) {
    if (at < 0 || at >= static_cast<int>(rows.size())) return;
    beginRemoveRows({}, at, at);
    rows.erase(rows.begin() + at);
    endRemoveRows();
  }
  void clear() {
    beginResetModel();
    rows.clear();
    endResetModel();
  }
  // The columns from now on: `count` of them, column `column` with its
  // caption.
  void setColumn(int column, const QString& caption, int count) {
    // Both counts are at least 1 while the vector can be empty. For example, going from no
    // captions (1 column) to count 3 inserts columns 1 and 2. Going from 2 captions to count 0
    // removes column 1 and empties the vector. The resize sits between begin and end, so the views
    // see the counts change together.
    const int before = columnCount({});
    const int now = std::max(1, count);
    if (now > before) {
      beginInsertColumns({}, before, now - 1);
      columns.resize(static_cast<size_t>(count));
      endInsertColumns();
    } else if (now < before) {
      beginRemoveColumns({}, now, before - 1);
      columns.resize(static_cast<size_t>(count));
      endRemoveColumns();
    } else {
      columns.resize(static_cast<size_t>(count));
    }
    // The caption is stored only for a column inside the new count. The header change covers every
    // column.
    if (column >= 0 && column < count) columns[static_cast<size_t>(column)] = caption;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount({}) - 1);
  }
  // The picture an item shows before its caption: its state picture and
  // its image side by side.
  QPixmap picture(const Row& row) const;

  // A user's check never writes here. row.checked changes only through itemSetNumber, after the
  // engine has heard of the check.
  std::vector<Row> rows;
  std::vector<QString> columns;
  // Each set is filled, and replaced as a whole, by setImages.
  std::vector<QPixmap> images[kImageSets];
  bool checkboxes = false;
  bool readOnly = false;
  // A copy of the view style, so that picture() can pick the large or small set.
  int style = kIcons;

 private:
  ListView& view_;
};

// Cells of the other columns show unselected unless whole rows select;
// grid lines frame the cells of the report.
class CellDelegate final : public QStyledItemDelegate {
 public:
  // One delegate serves both views. applyStyle sets report, and the grid-line and row-select
  // properties set the other flags.
  explicit CellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
  bool rowSelect = false;
  bool gridLines = false;
  bool report = false;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Report rows are kRowHeight tall, whatever the font. Their width comes from the default hint.
    return report ? QSize(size.width(), kRowHeight) : size;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    // A copy of the option, so the change to the selected state affects only this cell.
    if (report && index.column() > 0 && !rowSelect) o.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, o, index);
    if (report && gridLines) {
      painter->save();
      painter->setPen(QColor(192, 192, 192));
      // Each cell draws its bottom and right edges. The cell above and the cell to the left supply
      // the other two.
      painter->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
      painter->drawLine(o.rect.topRight(), o.rect.bottomRight());
      painter->restore();
    }
  }
};

class ListView final : public Control {
 public:
  // The stack holds list_ and tree_. Both show the same model through the same delegate and select
  // whole rows.
  explicit ListView(BasilHandle handle)
      : Control(handle, new QStackedWidget), model_(*this), props_(kNumbers, kTexts) {
    tree_ = new QTreeView;
    list_ = new QListView;
    delegate_ = new CellDelegate(stack());
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->header()->setFixedHeight(kHeaderHeight);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionsMovable(false);
    tree_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(tree_), static_cast<QAbstractItemView*>(list_)}) {
      v->setModel(&model_);
      v->setItemDelegate(delegate_);
      v->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // list_ uses tree_'s selection model, so there is one selection in every style. The selection
    // signal connected on it below therefore covers both views.
    list_->setSelectionModel(tree_->selectionModel());
    stack()->addWidget(list_);
    stack()->addWidget(tree_);
    QObject::connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, stack(),
                     [this](const QItemSelection& now, const QItemSelection& before) {
                       // A selection made by the engine under Applying is not reported back to it.
                       if (!applying_) Guard([&] { selectionChanged(now, before); });
                     });
    QObject::connect(tree_->header(), &QHeaderView::sectionClicked, stack(), [this](int column) {
      // Sections past the captioned columns are not reported. This includes the default column
      // shown when there are no captions.
      if (applying_ || column >= static_cast<int>(model_.columns.size())) return;
      Guard([&] {
        BasilEvent e{};
        e.key = column;
        Raise(this->handle(), BASIL_EV_COLUMN_CLICK, e);
      });
    });
    QObject::connect(tree_->header(), &QHeaderView::sectionResized, stack(), [this](int column, int, int width) {
      if (applying_ || column >= static_cast<int>(model_.columns.size())) return;
      Guard([&] {
        BasilEvent e{};
        e.key = column, e.w = width, e.button = 2;
        Raise(this->handle(), BASIL_EV_SECTION_TRACK, e);
      });
    });
    // The views start in icon style, editable and single-select, before any property is set.
    applyStyle(kIcons);
    applyReadOnly(0);
    applyMultiSelect(0);
    watchInput();
  }

  QStackedWidget* stack() { return static_cast<QStackedWidget*>(widget_); }

  // ---- What the user does ----
  void selectionChanged(const QItemSelection& now, const QItemSelection& before) {
    // With row selection each selected cell brings its own index, so the sets reduce these to rows
    // in ascending order. For example, selecting row 2 in a three-column report yields one event,
    // not three.
    std::set<int> selected, deselected;
    for (const QModelIndex& i : now.indexes()) selected.insert(i.row());
    for (const QModelIndex& i : before.indexes()) deselected.insert(i.row());
    auto report = [this](int row, int on) {
      BasilEvent e{};
      e.key = row, e.button = on;
      Raise(handle(), BASIL_EV_ITEM_SELECT, e);
    };
    // Deselections first, so a list that selects one item at a time never
    // holds two.
    for (int row : deselected) report(row, 0);
    for (int row : selected) report(row, 1);
  }
  void checked(int row, bool on) {
    BasilEvent e{};
    e.key = row, e.button = on;
    Raise(handle(), BASIL_EV_ITEM_CHECK, e);
  }
  void edited(int row, const QString& text) {
    // The cell takes whatever text e.text holds after Raise returns, so the engine's handler can
    // change it or keep it. A null pointer gives an empty caption. The row is checked against the
    // row count as it stands after the call.
    const std::string bytes = ToCp1252(text);
    BasilEvent e{};
    e.key = row;
    e.text = BasilBytes{bytes.data(), bytes.size()};
    Raise(handle(), BASIL_EV_EDITED, e);
    if (row < static_cast<int>(model_.rows.size())) {
      model_.rows[static_cast<size_t>(row)].cells[0] = FromCp1252(BasilBytes{e.text.data, e.text.data ? e.text.size : 0});
      model_.rowChanged(row);
    }
  }

  // ---- Properties ----
  void applyStyle(double value) {
    // For example, 7 gives 3, the report style.
    const int style = std::clamp(static_cast<int>(value), 0, 3);
    model_.style = style;
    delegate_->report = style == kReport;
    if (style == kReport) {
      stack()->setCurrentWidget(tree_);
      stack()->setFocusProxy(tree_);
    } else {
      list_->setViewMode(style == kIcons ? QListView::IconMode : QListView::ListMode);
      list_->setFlow(style == kList ? QListView::TopToBottom : QListView::LeftToRight);
      list_->setWrapping(true);
      list_->setResizeMode(QListView::Adjust);
      list_->setMovement(QListView::Static);
      // The icon size is the size of the set's first picture. It is 32 or 16 when the set is
      // empty.
      list_->setIconSize(iconSize(style == kIcons ? kLargeImages : kSmallImages, style == kIcons ? 32 : 16));
      list_->setSpacing(style == kIcons ? 4 : 1);
      // Icon cells are at least 64 wide. For example, 48-pixel icons give cells of 80 by 78.
      if (style == kIcons) list_->setGridSize(QSize(std::max(64, list_->iconSize().width() + 32), list_->iconSize().height() + 30));
      else list_->setGridSize(QSize());
      stack()->setCurrentWidget(list_);
      stack()->setFocusProxy(list_);
    }
    // Every row is redrawn, because picture() now takes its images from the other set.
    model_.allChanged();
  }
  QSize iconSize(int set, int fallback) {
    const auto& pictures = model_.images[set];
    // The first picture's size stands for the whole set.
    return pictures.empty() ? QSize(fallback, fallback) : pictures.front().size();
  }
  void applyCheckboxes(double on) {
    model_.checkboxes = on != 0;
    model_.allChanged();
  }
  void applyGridLines(double on) {
    delegate_->gridLines = on != 0;
    tree_->viewport()->update();
  }
  void applyRowSelect(double on) {
    delegate_->rowSelect = on != 0;
    tree_->viewport()->update();
  }
  void applyHeaders(double on) { tree_->setHeaderHidden(on == 0); }
  void applyColumnClick(double on) { tree_->header()->setSectionsClickable(on != 0); }
  void applyMultiSelect(double on) {
    const auto mode = on != 0 ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    tree_->setSelectionMode(mode);
    list_->setSelectionMode(mode);
  }
  void applyReadOnly(double on) {
    model_.readOnly = on != 0;
    // With read-only off, an item is edited by clicking it while it is selected or by pressing the
    // edit key.
    const auto triggers = on != 0 ? QAbstractItemView::NoEditTriggers
                                  : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed;
    tree_->setEditTriggers(triggers);
    list_->setEditTriggers(triggers);
  }
  void applyBorder(double style) {
    tree_->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
    list_->setFrameShape(style != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
  }

  // ---- Items ----
  void itemInsert(int32_t index, int32_t, const QString& text) override {
    Applying a(*this);
    // A negative index appends. An index past the end is clamped by insertRow.
    model_.insertRow(index < 0 ? static_cast<int>(model_.rows.size()) : index, text);
  }
  void itemRemove(int32_t index) override {
    Applying a(*this);
    model_.removeRow(index);
  }
  void itemClear() override {
    Applying a(*this);
    model_.clear();
  }
  void itemSetText(int32_t index, const QString& text) override {
    // Only the caption cell changes. Other cells are set through BASIL_ACT_SET_CELL.
    if (index < 0 || index >= static_cast<int32_t>(model_.rows.size())) return;
    model_.rows[static_cast<size_t>(index)].cells[0] = text;
    model_.rowChanged(index);
  }
  // The select case returns without rowChanged, because the selection model repaints by itself.
  // Applying stops that selection from coming back as ITEM_SELECT. An unknown property changes
  // nothing.
  void itemSetNumber(int32_t index, int prop, double value) override {
    if (index < 0 || index >= static_cast<int32_t>(model_.rows.size())) return;
    Applying a(*this);
    Row& row = model_.rows[static_cast<size_t>(index)];
    switch (prop) {
      case BASIL_PROP_ITEM_IMAGE: row.image = static_cast<int>(value); break;
      case BASIL_PROP_ITEM_STATE_IMAGE: row.state = static_cast<int>(value); break;
      case BASIL_PROP_ITEM_CHECKED: row.checked = value != 0; break;
      case BASIL_PROP_ITEM_SELECTED: {
        QItemSelectionModel* selection = tree_->selectionModel();
        const QModelIndex at = model_.index(index, 0);
        selection->select(at, (value != 0 ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                  QItemSelectionModel::Rows);
        // Keys move on from the item the program selected, as from one the
        // user chose.
        if (value != 0) selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        return;
      }
      default: return;
    }
    model_.rowChanged(index);
  }
  double itemNumber(int32_t index, int prop) override {
    if (index < 0 || index >= static_cast<int32_t>(model_.rows.size())) return 0;
    const Row& row = model_.rows[static_cast<size_t>(index)];
    switch (prop) {
      case BASIL_PROP_ITEM_IMAGE: return row.image;
      case BASIL_PROP_ITEM_STATE_IMAGE: return row.state;
      case BASIL_PROP_ITEM_CHECKED: return row.checked;
      // Read from the shared selection model, so the answer is the same in every style.
      case BASIL_PROP_ITEM_SELECTED: return tree_->selectionModel()->isRowSelected(index, {});
      default: return 0;
    }
  }
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    switch (action) {
      case BASIL_ACT_SET_CELL: {
        // The arguments are row, cell and cell count.
        if (args.size() < 3 || args[0] < 0 || args[0] >= static_cast<int32_t>(model_.rows.size())) return 0;
        Row& row = model_.rows[static_cast<size_t>(args[0])];
        // The count is clamped to the range 1 to 0x10000 before the text is placed, so the caption
        // cell never disappears. For example, {2, 3, 5} gives row 2 five cells, and the fourth
        // takes the text.
        row.cells.resize(std::clamp(args[2], 1, 0x10000));
        if (args[1] >= 0 && args[1] < row.cells.size()) row.cells[args[1]] = FromCp1252(text);
        model_.rowChanged(args[0]);
        return 0;
      }
      case BASIL_ACT_SET_COLUMN: {
        if (args.size() < 3) return 0;
        Applying a(*this);
        // The arguments are column, width and count. Applying stops the width set here from coming
        // back as SECTION_TRACK. A negative width becomes 0.
        model_.setColumn(args[0], FromCp1252(text), std::clamp(args[2], 0, 0x10000));
        if (args[0] >= 0 && args[0] < args[2]) tree_->header()->resizeSection(args[0], std::max(0, args[1]));
        return 0;
      }
      case BASIL_ACT_SET_IMAGES: setImages(args, text); return 0;
      case BASIL_ACT_ITEM_AT: {
        if (args.size() < 2) return -1;
        // The hit test runs on whichever view is showing, with the point mapped from the control's
        // coordinates.
        QAbstractItemView* view = stack()->currentWidget() == tree_ ? static_cast<QAbstractItemView*>(tree_) : list_;
        const QModelIndex at = view->indexAt(view->viewport()->mapFrom(widget_, QPoint(args[0], args[1])));
        return at.isValid() ? at.row() : -1;
      }
      default: return Control::invoke(action, args, text);
    }
  }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  // The views themselves take the keys, their viewports the mouse.
  std::vector<QWidget*> inputWidgets() override { return {tree_->viewport(), list_->viewport(), tree_, list_}; }
  void paintColor(const QColor& color) override {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Base, color.isValid() ? color : QColor(255, 255, 255));
    widget_->setPalette(palette);
  }

 private:
  // Pictures of one set: `count` of width x height, 0xAARRGGBB rows.
  void setImages(std::span<const int32_t> args, BasilBytes text) {
    // The arguments are set, width, height and count, and the pixels come from text. The set is
    // replaced as a whole. For example, three 16 by 16 pictures need 3 × 16 × 16 × 4 = 3072 bytes.
    // Bad sizes or too few bytes leave the set empty.
    if (args.size() < 4 || args[0] < 0 || args[0] >= kImageSets) return;
    auto& pictures = model_.images[args[0]];
    pictures.clear();
    const int32_t w = args[1], h = args[2], count = args[3];
    const size_t each = w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) * 4 : 0;
    if (each == 0 || count <= 0 || text.size < each * static_cast<size_t>(count)) {
      model_.allChanged();
      return;
    }
    for (int32_t i = 0; i < count; ++i) {
      // This QImage wraps the engine's bytes without copying them. copy() makes the pixmap's own
      // pixels before the bytes can go away.
      const QImage image(reinterpret_cast<const uchar*>(text.data) + each * static_cast<size_t>(i), w, h, w * 4,
                         QImage::Format_ARGB32);
      pictures.push_back(QPixmap::fromImage(image.copy()));
    }
    // The style is applied again, so the icon size and grid follow the new pictures.
    applyStyle(model_.style);
  }

  struct Applying {
    // The previous flag is saved and restored, so an inner scope does not clear an outer one.
    explicit Applying(ListView& v) : view(v), was(v.applying_) { v.applying_ = true; }
    ~Applying() { view.applying_ = was; }
    ListView& view;
    bool was;
  };
  // The control starts in icon style with column headers shown and clickable.
  static constexpr NumberProp<ListView> kNumbers[] = {
      {BASIL_PROP_VIEW_STYLE, kIcons, &ListView::applyStyle, nullptr},
      {BASIL_PROP_CHECKBOXES, 0, &ListView::applyCheckboxes, nullptr},
      {BASIL_PROP_GRID_LINES, 0, &ListView::applyGridLines, nullptr},
      {BASIL_PROP_ROW_SELECT, 0, &ListView::applyRowSelect, nullptr},
      {BASIL_PROP_SHOW_COLUMN_HEADERS, 1, &ListView::applyHeaders, nullptr},
      {BASIL_PROP_COLUMN_CLICK, 1, &ListView::applyColumnClick, nullptr},
      {BASIL_PROP_MULTI_SELECT, 0, &ListView::applyMultiSelect, nullptr},
      {BASIL_PROP_READ_ONLY, 0, &ListView::applyReadOnly, nullptr},
      {BASIL_PROP_HOT_TRACK, 0, nullptr, nullptr},
      {BASIL_PROP_HIDE_SELECTION, 1, nullptr, nullptr},
      {BASIL_PROP_BORDER_STYLE, 1, &ListView::applyBorder, nullptr},
  };
  static constexpr TextProp<ListView> kTexts[] = {{0, nullptr, nullptr}};

  friend class Model;
  Model model_;
  QTreeView* tree_;
  QListView* list_;
  CellDelegate* delegate_;
  Properties<ListView> props_;
  bool applying_ = false;
};

// Icon style takes the large set and other styles take the small one. The state picture is dropped
// while checkboxes are on. An index out of range gives no picture. For example, a 16 by 16 state
// and a 32 by 32 image combine into a picture 48 by 32.
QPixmap Model::picture(const Row& row) const {
  const auto& own = images[style == kIcons ? kLargeImages : kSmallImages];
  const QPixmap* image = row.image >= 0 && row.image < static_cast<int>(own.size()) ? &own[static_cast<size_t>(row.image)] : nullptr;
  const auto& states = images[kStateImages];
  const QPixmap* state = !checkboxes && row.state >= 0 && row.state < static_cast<int>(states.size())
                             ? &states[static_cast<size_t>(row.state)]
                             : nullptr;
  if (!state) return image ? *image : QPixmap();
  if (!image) return *state;
  QPixmap both(state->width() + image->width(), std::max(state->height(), image->height()));
  both.fill(Qt::transparent);
  QPainter p(&both);
  p.drawPixmap(0, 0, *state);
  p.drawPixmap(state->width(), 0, *image);
  return both;
}

QVariant Model::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return {};
  const Row& row = rows[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    // A column past the row's cells shows blank.
    case Qt::EditRole: return index.column() < row.cells.size() ? row.cells[index.column()] : QString();
    case Qt::DecorationRole: {
      if (index.column() != 0) return {};
      const QPixmap p = picture(row);
      return p.isNull() ? QVariant() : QVariant(p);
    }
    case Qt::CheckStateRole:
      // The check appears only in the first column, and only while checkboxes are on.
      if (!checkboxes || index.column() != 0) return {};
      return row.checked ? Qt::Checked : Qt::Unchecked;
    default: return {};
  }
}

// Nothing is stored here. A check waits for the engine to set it through itemSetNumber, and an
// edit takes the text edited() reads back. Answering true tells the view the change was taken.
bool Model::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return false;
  if (role == Qt::CheckStateRole) {
    const bool on = value.toInt() == Qt::Checked;
    Guard([&] { view_.checked(index.row(), on); });
    return true;
  }
  if (role == Qt::EditRole && index.column() == 0) {
    const QString text = value.toString();
    Guard([&] { view_.edited(index.row(), text); });
    return true;
  }
  return false;
}

Qt::ItemFlags Model::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Every cell can be selected. Only the first column can be checked and edited.
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (index.column() == 0 && checkboxes) f |= Qt::ItemIsUserCheckable;
  if (index.column() == 0 && !readOnly) f |= Qt::ItemIsEditable;
  return f;
}

}  // namespace

// The engine's create call gets the list view through this factory. The caller owns the returned
// object.
Object* MakeListView(BasilHandle handle) { return new ListView(handle); }

}  // namespace basil::qtl
