// String grids: a QTableView over a model of our own whose cells are the
// engine's, read as they are painted (BASIL_EV_CELL_TEXT), so filling a
// grid costs the layer nothing per cell and scrolling paints only what
// shows; there is no widget per cell. Fixed rows and columns lead the grid,
// painted in the fixed colour and never edited; they stay in place while
// the other cells scroll: the view paints them again over the scrolled
// cells, and finds, places and scrolls to cells knowing they are there.
// Grid lines are drawn by the cell delegate, each kind as the options ask.
// The user's moves, edits, sizing and moving of rows and columns, pick
// lists and ellipsis buttons are reported; the engine answers.
#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {
namespace {

class StringGrid;

class GridModel final : public QAbstractTableModel {
 public:
  explicit GridModel(StringGrid& grid) : grid_(grid) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols; }
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // New counts: rows and columns come and go at the end, so the sizes of
  // those that stay are kept.
  void reset(int newCols, int newRows) {
    if (newCols > cols) {
      beginInsertColumns({}, cols, newCols - 1);
      cols = newCols;
      endInsertColumns();
    } else if (newCols < cols) {
      beginRemoveColumns({}, newCols, cols - 1);
      cols = newCols;
      endRemoveColumns();
    }
    if (newRows > rows) {
      beginInsertRows({}, rows, newRows - 1);
      rows = newRows;
      endInsertRows();
    } else if (newRows < rows) {
      beginRemoveRows({}, newRows, rows - 1);
      rows = newRows;
      endRemoveRows();
    }
  }
  int cols = 0, rows = 0;

 private:
  StringGrid& grid_;
};

// A pick list whose items the engine may replace as it opens.
class PickList final : public QComboBox {
 public:
  PickList(StringGrid& grid, QWidget* parent) : QComboBox(parent), grid_(grid) { setEditable(true); }
  void showPopup() override;

 private:
  StringGrid& grid_;
};

class CellDelegate final : public QStyledItemDelegate {
 public:
  CellDelegate(StringGrid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QRect inside(const QRect& r) const;
  void paintLines(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paintInside(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  StringGrid& grid_;
};

class GridView final : public QTableView {
 public:
  explicit GridView(StringGrid& grid) : grid_(grid) {}
  bool editing() const { return state() == QAbstractItemView::EditingState; }

  // The extent of the fixed columns (rows) from the view's left (top) edge.
  int fixedWidth() const;
  int fixedHeight() const;
  // A column's (row's) left (top) edge as it shows: fixed ones never move.
  int colX(int col) const;
  int rowY(int row) const;
  // The first scrolling column (row) that shows beside the fixed ones.
  int firstScrollingCol() const;
  int firstScrollingRow() const;
  void showFirstScrolling(int col, int row);

  QModelIndex indexAt(const QPoint& point) const override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int colAtX(int x) const;
  int rowAtY(int y) const;
  void paintFixedCell(QPainter& painter, int col, int row, const QRect& clip);
  void showEditorSoon();
  // A drag the user began on the fixed cells: sizing or moving a column
  // (a row) of cells.
  enum class Drag { kNone, kSizeCol, kSizeRow, kMoveCol, kMoveRow };
  Drag drag_ = Drag::kNone;
  int dragged_ = -1;
  int grip_ = 0;
  // The first scrolling column and row the program asked for, shown again
  // once the view's scroll range allows (a grid is often scrolled before
  // it shows), until the view scrolls otherwise.
  int wantCol_ = -1, wantRow_ = -1;
  bool scrolling_ = false;
  void applyWanted();  // from the point pressed to the line dragged, so the line follows the pointer
  StringGrid& grid_;
};

QStringList Lines(const QString& text) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

class StringGrid final : public Control {
 public:
  explicit StringGrid(BasilHandle handle)
      : Control(handle, new GridView(*this)), model_(new GridModel(*this)), props_(kNumbers, kTexts) {
    view()->setModel(model_);
    view()->setItemDelegate(new CellDelegate(*this, view()));
    view()->horizontalHeader()->hide();
    view()->verticalHeader()->hide();
    view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view()->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view()->horizontalHeader()->setMinimumSectionSize(0);
    view()->verticalHeader()->setMinimumSectionSize(0);
    view()->setSelectionMode(QAbstractItemView::SingleSelection);
    view()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view()->setWordWrap(false);
    view()->setShowGrid(false);  // the delegate draws the lines the options ask for
    // The view scrolls to the current cell when it moves (GridView), not
    // again when it first shows: the program may have scrolled it since.
    view()->setAutoScroll(false);
    view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    watchInput();
  }

  GridView* view() { return static_cast<GridView*>(widget_); }
  bool fixed(const QModelIndex& i) const { return i.column() < fixedCols_ || i.row() < fixedRows_; }
  int fixedCols() const { return std::min(fixedCols_, model_->cols); }
  int fixedRows() const { return std::min(fixedRows_, model_->rows); }
  int cols() const { return model_->cols; }
  int rows() const { return model_->rows; }
  int lineWidth() const { return lineWidth_; }
  // Grid options by the class library's ordinals.
  enum Option { kFixedVertLine, kFixedHorzLine, kVertLine, kHorzLine, kRangeSelect, kDrawFocusSelected,
                kRowSizing, kColSizing, kRowMoving, kColMoving, kEditing, kTabs, kRowSelect, kAlwaysShowEditor };
  bool option(Option o) const { return (options_ >> o & 1) != 0; }
  bool editable() const { return option(kEditing); }
  bool tabStop(int col) const { return col < 0 || col >= tabStops_.size() || tabStops_[col]; }
  // The user sized or moved a column or row; the engine keeps it.
  void sized(bool row, int index, int size) {
    BasilEvent e{};
    e.button = row, e.key = index, e.w = std::max(size - lineWidth_, 0);
    Raise(handle(), BASIL_EV_GRID_SIZED, e);
  }
  void moved(bool row, int from, int to) {
    BasilEvent e{};
    e.button = row, e.x = from, e.y = to;
    Raise(handle(), BASIL_EV_GRID_MOVED, e);
  }
  QColor fixedColor() const { return fixedColor_; }
  int buttonStyle(int col) const { return col >= 0 && col < styles_.size() ? styles_[col] : 0; }
  QString pickList(int col) const { return col >= 0 && col < pickLists_.size() ? pickLists_[col] : QString(); }
  bool drawCellBound() const { return drawCellBound_; }
  bool pickListBound() const { return pickListBound_; }

  QString cellText(int col, int row) {
    BasilEvent e{};
    e.x = col, e.y = row;
    Raise(handle(), BASIL_EV_CELL_TEXT, e);
    return FromCp1252(e.text);
  }
  void setEditText(int col, int row, const QString& text) {
    const std::string bytes = ToCp1252(text);
    BasilEvent e{};
    e.x = col, e.y = row, e.text = {bytes.data(), bytes.size()};
    Raise(handle(), BASIL_EV_SET_EDIT_TEXT, e);
  }
  // The engine decides whether the current cell may move there.
  bool askMove(const QModelIndex& to) {
    if (applying_ || !to.isValid()) return true;
    if (fixed(to)) return false;
    BasilEvent e{};
    e.x = to.column(), e.y = to.row();
    Raise(handle(), BASIL_EV_SELECT_CELL, e);
    return e.answer != 0;
  }
  void ellipsis() { Raise(handle(), BASIL_EV_ELLIPSIS); }
  // The pick list's items as the engine has them after its handler.
  QStringList openPickList(int col) {
    const std::string bytes = ToCp1252(pickList(col));
    BasilEvent e{};
    e.x = col, e.y = current_.row(), e.text = {bytes.data(), bytes.size()};
    Raise(handle(), BASIL_EV_PICK_LIST, e);
    if (e.answer) {
      if (col >= pickLists_.size()) pickLists_.resize(col + 1);
      pickLists_[col] = FromCp1252(e.text);
    }
    return Lines(pickList(col));
  }
  // The cell drawn by the program's handler over the default drawing.
  void drawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QImage& drawn) {
    BasilEvent e{};
    e.key = index.column(), e.shift = index.row();
    e.x = option.rect.x(), e.y = option.rect.y(), e.w = drawn.width(), e.h = drawn.height();
    e.button = (option.state & QStyle::State_Selected) != 0 || index == current_;
    e.text = {reinterpret_cast<const char*>(drawn.constBits()), static_cast<size_t>(drawn.sizeInBytes())};
    Raise(handle(), BASIL_EV_DRAW_CELL, e);
    if (!e.answer || e.text.size != static_cast<size_t>(drawn.sizeInBytes())) {
      painter->drawImage(option.rect.topLeft(), drawn);
      return;
    }
    QImage back(drawn.width(), drawn.height(), QImage::Format_RGB32);
    std::memcpy(back.bits(), e.text.data, e.text.size);
    painter->drawImage(option.rect.topLeft(), back);
  }

  void currentMoved(const QModelIndex& current) { current_ = current; }
  void restore(const QModelIndex& previous) { moveCurrent(previous.column(), previous.row()); }
  QModelIndex current() const { return current_; }

  void bind(int event, bool on) override {
    if (event == BASIL_EV_DRAW_CELL) drawCellBound_ = on;
    else if (event == BASIL_EV_PICK_LIST) pickListBound_ = on;
    else Control::bind(event, on);
  }
  void itemSetText(int32_t index, const QString& text) override {
    if (index < 0 || index > 65536) return;
    if (index >= pickLists_.size()) pickLists_.resize(index + 1);
    pickLists_[index] = text;
  }
  void itemSetNumber(int32_t index, int prop, double value) override {
    const int v = static_cast<int>(value);
    switch (prop) {
      case BASIL_PROP_ITEM_WIDTH:
        if (index >= 0 && index < model_->cols) view()->setColumnWidth(index, std::max(v, 0) + lineWidth_);
        break;
      case BASIL_PROP_ITEM_HEIGHT:
        if (index >= 0 && index < model_->rows) view()->setRowHeight(index, std::max(v, 0) + lineWidth_);
        break;
      case BASIL_PROP_STYLE:
        if (index < 0 || index > 65536) return;
        if (index >= styles_.size()) styles_.resize(index + 1, 0);
        styles_[index] = v;
        break;
      case BASIL_PROP_TAB_STOP:
        if (index < 0 || index > 65536) return;
        if (index >= tabStops_.size()) tabStops_.resize(index + 1, true);
        tabStops_[index] = v != 0;
        break;
      default: break;
    }
  }
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override {
    if (action == BASIL_ACT_CELLS_CHANGED) {
      // The view paints what shows at the next turn of the loop; an open
      // editor keeps what the user types.
      view()->viewport()->update();
      return 0;
    }
    if (action == BASIL_ACT_REPAINT) {
      PaintNow(view()->viewport());
      return 0;
    }
    return Control::invoke(action, args, text);
  }

  void applyCols(double v) { resize(static_cast<int>(v), model_->rows); }
  void applyRows(double v) { resize(model_->cols, static_cast<int>(v)); }
  void applyFixedCols(double v) {
    const int left = leftCol();
    fixedCols_ = std::max(static_cast<int>(v), 0);
    applyLeftCol(left);
    view()->viewport()->update();
  }
  void applyFixedRows(double v) {
    const int top = topRow();
    fixedRows_ = std::max(static_cast<int>(v), 0);
    applyTopRow(top);
    view()->viewport()->update();
  }
  void applyFixedColor(double v) { fixedColor_ = ToColor(v, QColor(192, 192, 192)); view()->viewport()->update(); }
  void applyDefaultColWidth(double v) {
    defaultColWidth_ = std::max(static_cast<int>(v), 0);
    view()->horizontalHeader()->setDefaultSectionSize(defaultColWidth_ + lineWidth_);
    for (int c = 0; c < model_->cols; ++c) view()->setColumnWidth(c, defaultColWidth_ + lineWidth_);
  }
  void applyDefaultRowHeight(double v) {
    defaultRowHeight_ = std::max(static_cast<int>(v), 0);
    view()->verticalHeader()->setDefaultSectionSize(defaultRowHeight_ + lineWidth_);
    for (int r = 0; r < model_->rows; ++r) view()->setRowHeight(r, defaultRowHeight_ + lineWidth_);
  }
  void applyLineWidth(double v) {
    lineWidth_ = std::max(static_cast<int>(v), 0);
    applyOptions(options_);
  }
  void applyOptions(double v) {
    options_ = static_cast<int>(v);
    view()->setSelectionBehavior(option(kRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    view()->setSelectionMode(option(kRangeSelect) ? QAbstractItemView::ContiguousSelection
                                                  : QAbstractItemView::SingleSelection);
    view()->setTabKeyNavigation(option(kTabs));
    view()->setEditTriggers(editable() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::AnyKeyPressed
                                       : QAbstractItemView::NoEditTriggers);
    if (alwaysEditing() && current_.isValid() && !view()->editing()) view()->edit(current_);
    view()->viewport()->update();
  }
  bool alwaysEditing() const { return editable() && option(kAlwaysShowEditor); }
  void applyCurrentCol(double v) { moveCurrent(static_cast<int>(v), current_.isValid() ? current_.row() : fixedRows_); }
  void applyCurrentRow(double v) { moveCurrent(current_.isValid() ? current_.column() : fixedCols_, static_cast<int>(v)); }
  // The first scrolling column and row shown beside the fixed ones.
  double leftCol() { return view()->firstScrollingCol(); }
  double topRow() { return view()->firstScrollingRow(); }
  void applyLeftCol(double v) { view()->showFirstScrolling(static_cast<int>(v), -1); }
  void applyTopRow(double v) { view()->showFirstScrolling(-1, static_cast<int>(v)); }
  void applyScrollBars(double v) {
    const int s = static_cast<int>(v);
    view()->setHorizontalScrollBarPolicy(s & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view()->setVerticalScrollBarPolicy(s & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
  void applyEditorMode(double v) {
    if (v != 0 && current_.isValid()) view()->edit(current_);
    else if (v == 0 && view()->editing()) view()->setFocus();
  }
  double editorMode() { return view()->editing() ? 1 : 0; }
  void applyBorder(double v) { view()->setFrameShape(v != 0 ? QFrame::StyledPanel : QFrame::NoFrame); }

 protected:
  bool ownNumber(int prop, double value, bool set, double* out) override {
    return OwnNumber(props_, *this, prop, value, set, out);
  }
  std::vector<QWidget*> inputWidgets() override { return {view()->viewport()}; }
  void paintColor(const QColor& color) override {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Base, color.isValid() ? color : QColor(255, 255, 255));
    widget_->setPalette(palette);
  }

 private:
  void resize(int cols, int rows) {
    cols = std::max(cols, 0), rows = std::max(rows, 0);
    const int oldCols = model_->cols, oldRows = model_->rows;
    const QModelIndex was = current_;
    {
      Applying a(*this);
      model_->reset(cols, rows);
    }
    for (int c = oldCols; c < cols; ++c) view()->setColumnWidth(c, defaultColWidth_ + lineWidth_);
    for (int r = oldRows; r < rows; ++r) view()->setRowHeight(r, defaultRowHeight_ + lineWidth_);
    if (was.isValid()) moveCurrent(was.column(), was.row());
  }
  // The same cell again (the engine shows its state after any change)
  // neither moves nor scrolls.
  void moveCurrent(int col, int row) {
    Applying a(*this);
    const QModelIndex to = model_->index(row, col);
    if (to == current_ && view()->currentIndex() == to) return;
    current_ = to;
    view()->setCurrentIndex(to);
  }
  struct Applying {
    explicit Applying(StringGrid& g) : grid(g), was(g.applying_) { g.applying_ = true; }
    ~Applying() { grid.applying_ = was; }
    StringGrid& grid;
    bool was;
  };
  static constexpr NumberProp<StringGrid> kNumbers[] = {
      {BASIL_PROP_COL_COUNT, 0, &StringGrid::applyCols, nullptr},
      {BASIL_PROP_ROW_COUNT, 0, &StringGrid::applyRows, nullptr},
      {BASIL_PROP_FIXED_COLS, 0, &StringGrid::applyFixedCols, nullptr},
      {BASIL_PROP_FIXED_ROWS, 0, &StringGrid::applyFixedRows, nullptr},
      {BASIL_PROP_FIXED_COLOR, 0, &StringGrid::applyFixedColor, nullptr},
      {BASIL_PROP_DEFAULT_COL_WIDTH, 64, &StringGrid::applyDefaultColWidth, nullptr},
      {BASIL_PROP_DEFAULT_ROW_HEIGHT, 24, &StringGrid::applyDefaultRowHeight, nullptr},
      {BASIL_PROP_GRID_LINE_WIDTH, 1, &StringGrid::applyLineWidth, nullptr},
      {BASIL_PROP_GRID_OPTIONS, 0x1F, &StringGrid::applyOptions, nullptr},
      {BASIL_PROP_CURRENT_COL, 0, &StringGrid::applyCurrentCol, nullptr},
      {BASIL_PROP_CURRENT_ROW, 0, &StringGrid::applyCurrentRow, nullptr},
      {BASIL_PROP_LEFT_COL, 0, &StringGrid::applyLeftCol, &StringGrid::leftCol},
      {BASIL_PROP_TOP_ROW, 0, &StringGrid::applyTopRow, &StringGrid::topRow},
      {BASIL_PROP_SCROLL_BARS, 3, &StringGrid::applyScrollBars, nullptr},
      {BASIL_PROP_EDITOR_MODE, 0, &StringGrid::applyEditorMode, &StringGrid::editorMode},
      {BASIL_PROP_BORDER_STYLE, 1, &StringGrid::applyBorder, nullptr},
  };
  static constexpr TextProp<StringGrid> kTexts[] = {{0, nullptr, nullptr}};

  GridModel* model_;
  Properties<StringGrid> props_;
  QModelIndex current_;
  QList<int> styles_;
  QList<bool> tabStops_;
  QStringList pickLists_;
  QColor fixedColor_{192, 192, 192};
  int fixedCols_ = 0, fixedRows_ = 0;
  int defaultColWidth_ = 64, defaultRowHeight_ = 24, lineWidth_ = 1;
  int options_ = 0x1F;
  bool applying_ = false;
  bool drawCellBound_ = false, pickListBound_ = false;
};

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
      QString text;
      Guard([&] { text = grid_.cellText(index.column(), index.row()); });
      return text;
    }
    case Qt::BackgroundRole:
      if (grid_.fixed(index)) return grid_.fixedColor();
      return {};
    case Qt::TextAlignmentRole: return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
  }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || grid_.fixed(index)) return false;
  Guard([&] { grid_.setEditText(index.column(), index.row(), value.toString()); });
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (grid_.fixed(index)) return Qt::ItemIsEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (grid_.editable()) f |= Qt::ItemIsEditable;
  return f;
}

void PickList::showPopup() {
  QStringList items;
  Guard([&] { items = grid_.openPickList(grid_.current().column()); });
  const QString text = currentText();
  clear();
  addItems(items);
  setEditText(text);
  QComboBox::showPopup();
}

// A cell's rectangle holds its grid lines at its right and bottom edges;
// each kind of line shows as the grid's options ask, and where a line does
// not show the cell's own colour does.
QRect CellDelegate::inside(const QRect& r) const {
  const int lw = grid_.lineWidth();
  return r.adjusted(0, 0, -std::min(lw, r.width()), -std::min(lw, r.height()));
}

void CellDelegate::paintLines(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect r = option.rect, in = inside(r);
  if (in == r) return;
  const bool fixed = grid_.fixed(index);
  const QWidget* view = option.widget;
  const QColor line = QColor::fromRgba(static_cast<QRgb>(
      view ? view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view) : 0xFFC0C0C0u));
  const QColor back = fixed ? grid_.fixedColor() : option.palette.color(QPalette::Base);
  const bool vert = grid_.option(fixed ? StringGrid::kFixedVertLine : StringGrid::kVertLine);
  const bool horz = grid_.option(fixed ? StringGrid::kFixedHorzLine : StringGrid::kHorzLine);
  const QRect vertical(in.right() + 1, r.top(), r.right() - in.right(), r.height());
  const QRect horizontal(r.left(), in.bottom() + 1, r.width(), r.bottom() - in.bottom());
  // The lines not shown first, so that a shown one crosses the corner.
  if (!vert) painter->fillRect(vertical, back);
  if (!horz) painter->fillRect(horizontal, back);
  if (vert) painter->fillRect(vertical, line);
  if (horz) painter->fillRect(horizontal, line);
}

void CellDelegate::paintInside(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  if (grid_.fixed(index)) cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  QStyledItemDelegate::paint(painter, cell, index);
}

// The cell-drawn handler gets the cell inside its lines, as the class
// library hands it over.
void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  paintLines(painter, option, index);
  QStyleOptionViewItem cell = option;
  cell.rect = inside(option.rect);
  if (!grid_.drawCellBound() || cell.rect.isEmpty()) {
    paintInside(painter, cell, index);
    return;
  }
  // The default drawing into a picture of the cell, which the program's
  // handler draws on before it shows.
  QImage drawn(cell.rect.size(), QImage::Format_RGB32);
  drawn.fill(option.palette.color(QPalette::Base));
  {
    QPainter p(&drawn);
    p.translate(-cell.rect.topLeft());
    paintInside(&p, cell, index);
  }
  Guard([&] { grid_.drawCell(painter, cell, index, drawn); });
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  switch (grid_.buttonStyle(index.column())) {
    case 0:
      if (!grid_.pickList(index.column()).isEmpty() || grid_.pickListBound()) return new PickList(grid_, parent);
      break;
    case 1: {
      auto* edit = new QLineEdit(parent);
      QAction* dots = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
      dots->setText(QStringLiteral("..."));
      dots->setObjectName(QStringLiteral("ellipsis"));
      QObject::connect(dots, &QAction::triggered, edit, [this] { Guard([&] { grid_.ellipsis(); }); });
      return edit;
    }
    default: break;
  }
  return QStyledItemDelegate::createEditor(parent, option, index);
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->clear();
    combo->addItems(Lines(grid_.pickList(index.column())));
    combo->setEditText(index.data(Qt::EditRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    model->setData(index, combo->currentText(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

// A move the engine refuses goes back where it was.
void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  bool allowed = true;
  Guard([&] { allowed = grid_.askMove(current); });
  if (!allowed && previous.isValid()) {
    grid_.restore(previous);
    return;
  }
  grid_.currentMoved(current);
  QTableView::currentChanged(current, previous);
  if (current.isValid()) scrollTo(current);
  showEditorSoon();
}

// With the editor always shown, the current cell's editor opens again
// whenever one closes or the current cell moves (once the view has
// finished with the move).
void GridView::showEditorSoon() {
  if (!grid_.alwaysEditing()) return;
  QTimer::singleShot(0, this, [this] {
    const QModelIndex at = grid_.current();
    if (grid_.alwaysEditing() && at.isValid() && !grid_.fixed(at) && !editing()) edit(at);
  });
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  showEditorSoon();
}

// Fixed columns and rows are laid out first, from the view's edges; their
// extent is where the scrolling ones start to show.
int GridView::fixedWidth() const {
  const int n = grid_.fixedCols();
  return n > 0 ? horizontalHeader()->sectionPosition(n - 1) + columnWidth(n - 1) : 0;
}
int GridView::fixedHeight() const {
  const int n = grid_.fixedRows();
  return n > 0 ? verticalHeader()->sectionPosition(n - 1) + rowHeight(n - 1) : 0;
}
int GridView::colX(int col) const {
  return col < grid_.fixedCols() ? horizontalHeader()->sectionPosition(col) : columnViewportPosition(col);
}
int GridView::rowY(int row) const {
  return row < grid_.fixedRows() ? verticalHeader()->sectionPosition(row) : rowViewportPosition(row);
}

int GridView::colAtX(int x) const {
  if (x < 0) return -1;
  if (x < fixedWidth()) {
    for (int c = 0; c < grid_.fixedCols(); ++c)
      if (x < colX(c) + columnWidth(c)) return c;
    return -1;
  }
  return columnAt(x);
}
int GridView::rowAtY(int y) const {
  if (y < 0) return -1;
  if (y < fixedHeight()) {
    for (int r = 0; r < grid_.fixedRows(); ++r)
      if (y < rowY(r) + rowHeight(r)) return r;
    return -1;
  }
  return rowAt(y);
}

int GridView::firstScrollingCol() const {
  const int c = columnAt(fixedWidth());
  return std::max(c < 0 ? grid_.cols() - 1 : c, grid_.fixedCols());
}
int GridView::firstScrollingRow() const {
  const int r = rowAt(fixedHeight());
  return std::max(r < 0 ? grid_.rows() - 1 : r, grid_.fixedRows());
}

// Scrolls so that column `col` (row `row`) is the first beside the fixed
// ones, as far as the scroll range goes; -1 leaves that direction.
void GridView::showFirstScrolling(int col, int row) {
  if (col >= 0) wantCol_ = col;
  if (row >= 0) wantRow_ = row;
  applyWanted();
}

void GridView::applyWanted() {
  scrolling_ = true;
  if (wantCol_ >= 0 && grid_.cols() > 0) {
    const int c = std::clamp(wantCol_, grid_.fixedCols(), grid_.cols() - 1);
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(c) - fixedWidth());
  }
  if (wantRow_ >= 0 && grid_.rows() > 0) {
    const int r = std::clamp(wantRow_, grid_.fixedRows(), grid_.rows() - 1);
    verticalScrollBar()->setValue(verticalHeader()->sectionPosition(r) - fixedHeight());
  }
  scrolling_ = false;
}

void GridView::updateGeometries() {
  QTableView::updateGeometries();
  if (wantCol_ >= 0 || wantRow_ >= 0) applyWanted();
}

QModelIndex GridView::indexAt(const QPoint& point) const {
  const int c = colAtX(point.x()), r = rowAtY(point.y());
  return c < 0 || r < 0 ? QModelIndex() : model()->index(r, c);
}

QRect GridView::visualRect(const QModelIndex& index) const {
  QRect rect = QTableView::visualRect(index);
  if (!index.isValid()) return rect;
  if (index.column() < grid_.fixedCols()) rect.moveLeft(colX(index.column()));
  if (index.row() < grid_.fixedRows()) rect.moveTop(rowY(index.row()));
  return rect;
}

// A scrolling cell is shown when it lies beside the fixed cells, not under
// them; fixed cells always show.
void GridView::scrollTo(const QModelIndex& index, ScrollHint) {
  if (!index.isValid()) return;
  const QSize area = viewport()->size();
  auto bring = [](QScrollBar* bar, int start, int size, int fixed, int extent) {
    const int at = bar->value();
    if (start - at < fixed) bar->setValue(start - fixed);
    else if (start + size - at > extent) bar->setValue(std::max(start + size - extent, start - fixed));
  };
  if (index.column() >= grid_.fixedCols())
    bring(horizontalScrollBar(), horizontalHeader()->sectionPosition(index.column()), columnWidth(index.column()),
          fixedWidth(), area.width());
  if (index.row() >= grid_.fixedRows())
    bring(verticalScrollBar(), verticalHeader()->sectionPosition(index.row()), rowHeight(index.row()),
          fixedHeight(), area.height());
}

// Tab and Shift+Tab go from column to column through the columns that are
// tab stops, to the next (previous) row at the end of one and round to the
// first (last) scrolling cell at the end of the grid.
QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex at = currentIndex();
  if ((action != MoveNext && action != MovePrevious) || !at.isValid()) return QTableView::moveCursor(action, modifiers);
  const int fc = grid_.fixedCols(), fr = grid_.fixedRows(), cols = grid_.cols(), rows = grid_.rows();
  if (fc >= cols || fr >= rows) return at;
  int c = at.column(), r = at.row();
  const int step = action == MoveNext ? 1 : -1;
  for (int tries = 0; tries < cols; ++tries) {
    c += step;
    if (c >= cols) c = fc, r = r + 1 >= rows ? fr : r + 1;
    if (c < fc) c = cols - 1, r = r - 1 < fr ? rows - 1 : r - 1;
    if (grid_.tabStop(c) || c == at.column()) break;
  }
  return model()->index(r, c);
}

void GridView::paintFixedCell(QPainter& painter, int col, int row, const QRect& clip) {
  const QModelIndex index = model()->index(row, col);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = QRect(colX(col), rowY(row), columnWidth(col), rowHeight(row));
  if (!option.rect.intersects(clip)) return;
  option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  painter.save();
  painter.setClipRect(clip);
  itemDelegate()->paint(&painter, option, index);
  painter.restore();
}

// The cells scroll as Qt paints them; the fixed ones are then painted over
// them in their own places: the corner, the fixed rows across the
// scrolling columns, the fixed columns down the scrolling rows.
void GridView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const int fw = fixedWidth(), fh = fixedHeight();
  if (fw == 0 && fh == 0) return;
  QPainter painter(viewport());
  const QRect area = viewport()->rect();
  const QColor base = palette().color(QPalette::Base);
  const QRect top(0, 0, area.width(), fh), left(0, 0, fw, area.height());
  painter.fillRect(top, base);
  painter.fillRect(left, base);
  const int lastCol = columnAt(area.width() - 1) < 0 ? grid_.cols() - 1 : columnAt(area.width() - 1);
  const int lastRow = rowAt(area.height() - 1) < 0 ? grid_.rows() - 1 : rowAt(area.height() - 1);
  const int fc = grid_.fixedCols(), fr = grid_.fixedRows();
  for (int r = 0; r < fr; ++r) {
    for (int c = 0; c < fc; ++c) paintFixedCell(painter, c, r, top.intersected(left));
    for (int c = std::max(firstScrollingCol(), fc); c <= lastCol; ++c)
      paintFixedCell(painter, c, r, top.adjusted(fw, 0, 0, 0));
  }
  for (int c = 0; c < fc; ++c)
    for (int r = std::max(firstScrollingRow(), fr); r <= lastRow; ++r)
      paintFixedCell(painter, c, r, left.adjusted(0, fh, 0, 0));
}

// Scrolling moves the viewport's pixels, the fixed cells' too: they are
// painted again in place.
void GridView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (!scrolling_) wantCol_ = wantRow_ = -1;
  if (grid_.fixedCols() > 0 || grid_.fixedRows() > 0) viewport()->update();
}

// On the fixed cells the user sizes a column by dragging the line at its
// right edge (a row by the line below it), or moves it by dragging it to
// another place among the scrolling ones, as the options allow.
void GridView::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  drag_ = Drag::kNone;
  if (event->button() == Qt::LeftButton) {
    constexpr int kGrip = 3;
    const bool inFixedRows = p.y() < fixedHeight(), inFixedCols = p.x() < fixedWidth();
    auto edgeNear = [&](int at, int count, auto start, auto size) {
      for (int i = 0; i < count; ++i) {
        const int edge = start(i) + size(i);
        if (std::abs(at - edge) <= kGrip) {
          grip_ = edge - at;
          return i;
        }
      }
      return -1;
    };
    if (inFixedRows && grid_.option(StringGrid::kColSizing)) {
      dragged_ = edgeNear(p.x(), grid_.cols(), [this](int c) { return colX(c); }, [this](int c) { return columnWidth(c); });
      if (dragged_ >= 0) drag_ = Drag::kSizeCol;
    }
    if (drag_ == Drag::kNone && inFixedCols && grid_.option(StringGrid::kRowSizing)) {
      dragged_ = edgeNear(p.y(), grid_.rows(), [this](int r) { return rowY(r); }, [this](int r) { return rowHeight(r); });
      if (dragged_ >= 0) drag_ = Drag::kSizeRow;
    }
    if (drag_ == Drag::kNone && inFixedRows && !inFixedCols && grid_.option(StringGrid::kColMoving)) {
      dragged_ = colAtX(p.x());
      if (dragged_ >= grid_.fixedCols()) drag_ = Drag::kMoveCol;
    }
    if (drag_ == Drag::kNone && inFixedCols && !inFixedRows && grid_.option(StringGrid::kRowMoving)) {
      dragged_ = rowAtY(p.y());
      if (dragged_ >= grid_.fixedRows()) drag_ = Drag::kMoveRow;
    }
  }
  if (drag_ != Drag::kNone) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  switch (drag_) {
    case Drag::kSizeCol: setColumnWidth(dragged_, std::max(p.x() + grip_ - colX(dragged_), 0)); break;
    case Drag::kSizeRow: setRowHeight(dragged_, std::max(p.y() + grip_ - rowY(dragged_), 0)); break;
    case Drag::kMoveCol:
    case Drag::kMoveRow: break;
    case Drag::kNone: QTableView::mouseMoveEvent(event); return;
  }
  viewport()->update();
  event->accept();
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const Drag drag = std::exchange(drag_, Drag::kNone);
  switch (drag) {
    case Drag::kSizeCol:
      setColumnWidth(dragged_, std::max(p.x() + grip_ - colX(dragged_), 0));
      Guard([&] { grid_.sized(false, dragged_, columnWidth(dragged_)); });
      break;
    case Drag::kSizeRow:
      setRowHeight(dragged_, std::max(p.y() + grip_ - rowY(dragged_), 0));
      Guard([&] { grid_.sized(true, dragged_, rowHeight(dragged_)); });
      break;
    case Drag::kMoveCol: {
      int to = columnAt(std::max(p.x(), fixedWidth()));
      if (to < 0) to = grid_.cols() - 1;
      if (to != dragged_) Guard([&] { grid_.moved(false, dragged_, std::max(to, grid_.fixedCols())); });
      break;
    }
    case Drag::kMoveRow: {
      int to = rowAt(std::max(p.y(), fixedHeight()));
      if (to < 0) to = grid_.rows() - 1;
      if (to != dragged_) Guard([&] { grid_.moved(true, dragged_, std::max(to, grid_.fixedRows())); });
      break;
    }
    case Drag::kNone: QTableView::mouseReleaseEvent(event); return;
  }
  viewport()->update();
  event->accept();
}

// Alt+Down opens the current cell's pick list, Ctrl+Enter presses its
// ellipsis button, as the class library's cell editors do.
void GridView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex at = grid_.current();
  const int style = grid_.buttonStyle(at.column());
  if (at.isValid() && event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) && style == 0) {
    if (!editing()) edit(at);
    QComboBox* combo = nullptr;
    for (QWidget* w = focusWidget(); w && w != this && !combo; w = w->parentWidget()) combo = qobject_cast<QComboBox*>(w);
    if (combo) combo->showPopup();
    else Guard([&] { grid_.openPickList(at.column()); });
    return;
  }
  if (at.isValid() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ControlModifier) && style == 1) {
    Guard([&] { grid_.ellipsis(); });
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace

Object* MakeStringGrid(BasilHandle handle) { return new StringGrid(handle); }

}  // namespace basil::qtl
