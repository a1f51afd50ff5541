// String grids: a QTableView over a model of our own whose cells are the
// engine's, read as they are painted (BASIL_EV_CELL_TEXT), so filling a
// grid costs the layer nothing per cell and scrolling paints only what
// shows; there is no widget per cell. Fixed rows and columns lead the grid,
// painted in the fixed colour and never edited (they scroll with the
// rest). The user's moves, edits, pick lists and ellipsis buttons are
// reported; the engine answers.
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
#include <cstring>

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

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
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
    view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    watchInput();
  }

  GridView* view() { return static_cast<GridView*>(widget_); }
  bool fixed(const QModelIndex& i) const { return i.column() < fixedCols_ || i.row() < fixedRows_; }
  bool editable() const { return (options_ >> 10 & 1) != 0; }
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
  void applyFixedCols(double v) { fixedCols_ = static_cast<int>(v); view()->viewport()->update(); }
  void applyFixedRows(double v) { fixedRows_ = static_cast<int>(v); view()->viewport()->update(); }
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
    view()->setShowGrid(lineWidth_ > 0 && (options_ & 0xF) != 0);
    view()->setSelectionBehavior(options_ >> 12 & 1 ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    view()->setEditTriggers(editable() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::AnyKeyPressed
                                       : QAbstractItemView::NoEditTriggers);
  }
  void applyCurrentCol(double v) { moveCurrent(static_cast<int>(v), current_.isValid() ? current_.row() : fixedRows_); }
  void applyCurrentRow(double v) { moveCurrent(current_.isValid() ? current_.column() : fixedCols_, static_cast<int>(v)); }
  // The first scrolling column and row shown: fixed ones scroll along, so
  // k columns scrolled past show column FixedCols + k first.
  double leftCol() { return fixedCols_ + std::max(view()->columnAt(0), 0); }
  double topRow() { return fixedRows_ + std::max(view()->rowAt(0), 0); }
  void applyLeftCol(double v) {
    const int c = std::clamp(static_cast<int>(v) - fixedCols_, 0, std::max(model_->cols - 1, 0));
    view()->horizontalScrollBar()->setValue(view()->horizontalHeader()->sectionPosition(c));
  }
  void applyTopRow(double v) {
    const int r = std::clamp(static_cast<int>(v) - fixedRows_, 0, std::max(model_->rows - 1, 0));
    view()->verticalScrollBar()->setValue(view()->verticalHeader()->sectionPosition(r));
  }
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
  void moveCurrent(int col, int row) {
    Applying a(*this);
    const QModelIndex to = model_->index(row, col);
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

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  if (grid_.fixed(index)) cell.state &= ~QStyle::State_Selected;
  if (!grid_.drawCellBound() || option.rect.isEmpty()) {
    QStyledItemDelegate::paint(painter, cell, index);
    return;
  }
  // The default drawing into a picture of the cell, which the program's
  // handler draws on before it shows.
  QImage drawn(option.rect.size(), QImage::Format_RGB32);
  drawn.fill(option.palette.color(QPalette::Base));
  {
    QPainter p(&drawn);
    p.translate(-option.rect.topLeft());
    QStyledItemDelegate::paint(&p, cell, index);
  }
  Guard([&] { grid_.drawCell(painter, option, index, drawn); });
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
