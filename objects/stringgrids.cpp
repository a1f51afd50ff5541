// String grids (class 61): cells named (column, row), kept by the engine
// (objects/grid_cells.h) and read by the window layer as it paints them,
// so a grid of any size costs the layer only the cells it shows. Fixed
// rows and columns lead the grid, painted in the fixed colour and never
// edited. The engine decides the current cell (the select-cell handler may
// refuse a move), keeps every cell the user edits, and hands the cell-drawn
// handler a canvas holding the cell as the layer drew it.
#include <algorithm>
#include <cstring>

#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/canvas.h"
#include "objects/canvas_core.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/grid_cells.h"
#include "objects/picture.h"
#include "objects/rectangles.h"
#include "objects/stream_transfers.h"
#include "objects/streams.h"
#include "platform/files.h"

namespace basil {
namespace {

using enum Opd;

// Grid options, by the class library's ordinals.
enum GridOption : uint8_t { kGoEditing = 10, kGoAlwaysShowEditor = 13 };
// Bit n of `options` is option ordinal n, tested by Option; 0x1F sets ordinals 0 to 4.
inline constexpr int32_t kDefaultOptions = 0x1F;  // the four kinds of lines and range selection

// Stored as 0, 1 and 2; SetButtonStyle caps larger values at 2 before sending them to the layer.
enum ButtonStyle : uint8_t { kCbsPickList, kCbsEllipsis, kCbsNone };

// Per-column editor settings, sent to the layer by ShowColumn; the vector is inserted into, erased
// from and rotated together with the column's cells.
struct GridColumn {
  uint8_t buttonStyle = kCbsPickList;
  Str pickList;  // lines, CR LF after each
  bool tabStop = true;
};

// The pick list takes the text as its lines, kept as the platform's list
// gives them back: CR LF after each.
Str PickListOf(std::string_view text) {
  // Each line TextLines yields gets CR LF appended, so the last entry ends with CR LF as well.
  std::string joined;
  for (const std::string& line : TextLines(text)) joined += line + "\r\n";
  return Str(joined);
}
struct StringGrid;

// The grid's canvas: a picture of its client area. The cell-drawn handler
// draws on the cell as the layer drew it; the engine then shows that part.
class GridCanvas final : public Canvas {
 public:
  // The canvas is a member of its grid, so the reference it keeps lives exactly as long as the
  // grid does.
  explicit GridCanvas(StringGrid& grid) : grid_(grid) {}
  Picture* Pixels(Runtime&) override;
  void OwnerSize(int32_t* width, int32_t* height) override;
  Picture picture;

 private:
  StringGrid& grid_;
};

// Largest canvas side in pixels: client sizes are clamped to it, and a cell reaching past it is
// not handed to the draw handler.
inline constexpr int32_t kMaxCanvasSide = 4096;

struct StringGrid : Control {
  explicit StringGrid(int32_t index) : Control(kStringGrid, index) {}
  // Starts as 5 x 5 cells; Resize keeps colWidths, rowHeights and columns at Cols() and Rows()
  // entries, and every insert or delete must change them in step.
  GridCells cells{5, 5};
  std::vector<GridColumn> columns = std::vector<GridColumn>(5);
  std::vector<int32_t> colWidths = std::vector<int32_t>(5, 64), rowHeights = std::vector<int32_t>(5, 24);
  // After Resize the fixed counts stay below the counts, and the current cell and the first
  // scrolling cell never lie inside the fixed area.
  int32_t fixedCols = 1, fixedRows = 1;
  int32_t defaultColWidth = 64, defaultRowHeight = 24;
  int32_t gridLineWidth = 1;
  int32_t fixedColor = kClBtnFace;
  int32_t options = kDefaultOptions;
  // Column and row 1 are the first non-fixed ones for the default of one fixed column and row.
  int32_t col = 1, row = 1;
  int32_t leftCol = 1, topRow = 1;
  uint8_t borderStyle = 1, scrollBars = 3;
  Str separator;
  GridCanvas canvas{*this};
  // The layer receives a pointer into this string through e.text, so its bytes must stay put until
  // the next event, which overwrites them.
  std::string answer;  // bytes handed back to the layer until its next event

  Canvas* GetCanvas() override { return &canvas; }
  int32_t FrameInset() const override { return borderStyle ? 2 : 0; }
  // Null without a layer handle; every layer call below goes through it and is skipped then, while
  // the engine-side state still changes.
  const BasilGui* Gui() const { return handle ? OpenLayer() : nullptr; }
  bool Option(int ordinal) const { return (options >> ordinal & 1) != 0; }

  int32_t Cols() const { return cells.Cols(); }
  int32_t Rows() const { return cells.Rows(); }
  // A negative stored width counts as 0 for layout arithmetic, while getters still return the
  // stored value.
  int32_t ColWidth(int32_t c) const { return std::max(colWidths[static_cast<size_t>(c)], 0); }
  int32_t RowHeight(int32_t r) const { return std::max(rowHeights[static_cast<size_t>(r)], 0); }

  void SetNumber(int prop, double value) const {
    if (const BasilGui* gui = Gui()) gui->controls.set_number(handle, prop, value);
  }
  // The area is in cell coordinates, left, top, right and bottom inclusive, so one cell is (c, r,
  // c, r).
  void Changed(int32_t l, int32_t t, int32_t r, int32_t b) const {
    const int32_t area[] = {l, t, r, b};
    if (const BasilGui* gui = Gui()) gui->controls.invoke(handle, BASIL_ACT_CELLS_CHANGED, area, 4, {});
  }
  void AllChanged() const {
    if (const BasilGui* gui = Gui()) gui->controls.invoke(handle, BASIL_ACT_CELLS_CHANGED, nullptr, 0, {});
  }
  void ShowColumn(int32_t c) const;
  void ShowSizes();
  void ShowCurrent() const {
    SetNumber(BASIL_PROP_CURRENT_COL, col);
    SetNumber(BASIL_PROP_CURRENT_ROW, row);
  }

  // New counts: widths, heights and columns follow, the fixed counts and
  // the current cell stay inside the grid.
  void Resize(int32_t cols, int32_t rows);
  // Re-applies the counts the cells now have: clamps the fixed counts and current cell, resends
  // them and asks for a full repaint.
  void AfterEdit() {
    Resize(Cols(), Rows());
    AllChanged();
  }
  // Asks the select-cell handler; true when the move may happen.
  bool MayMove(Runtime& rt, int32_t c, int32_t r);
  void MoveTo(Runtime& rt, int32_t c, int32_t r);

  // The class library's arithmetic of what the client area shows.
  struct Axis {
    int32_t fixedExtent = 0, boundary = 0, fullVisible = 0;
  };
  template <class SizeOf>
  static Axis Measure(int32_t count, int32_t fixed, int32_t first, int32_t client, int32_t line, SizeOf size) {
    Axis a;
    for (int32_t i = 0; i < fixed && i < count; ++i) a.fixedExtent += size(i) + line;
    // The running extent is 64-bit, so a large size or count cannot overflow the sum before it is
    // compared with the client size.
    int64_t at = a.fixedExtent;
    for (int32_t i = first; i < count && at < client; ++i) {
      at += size(i) + line;
      if (at <= client) ++a.fullVisible;
    }
    a.boundary = static_cast<int32_t>(std::min<int64_t>(at, client));
    return a;
  }
  Axis Horz() const {
    return Measure(Cols(), fixedCols, leftCol, ClientWidth(), gridLineWidth, [this](int32_t i) { return ColWidth(i); });
  }
  Axis Vert() const {
    return Measure(Rows(), fixedRows, topRow, ClientHeight(), gridLineWidth, [this](int32_t i) { return RowHeight(i); });
  }

  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
  void DrawCell(Runtime& rt, BasilEvent& e);
  void UserSized(const BasilEvent& e);
  void UserMoved(const BasilEvent& e);
};

Picture* GridCanvas::Pixels(Runtime&) {
  // The picture only ever grows, filled with the grid colour, so drawing done at a larger client
  // size survives a shrink; its sides stay between 1 and 4096.
  const int32_t w = std::clamp(grid_.ClientWidth(), 1, kMaxCanvasSide);
  const int32_t h = std::clamp(grid_.ClientHeight(), 1, kMaxCanvasSide);
  if (picture.Width() < w || picture.Height() < h)
    picture.Resize(std::max(w, picture.Width()), std::max(h, picture.Height()), PixelOf(ResolveColour(grid_.color)));
  return &picture;
}

void GridCanvas::OwnerSize(int32_t* width, int32_t* height) {
  *width = grid_.ClientWidth();
  *height = grid_.ClientHeight();
}

void StringGrid::ShowColumn(int32_t c) const {
  const BasilGui* gui = Gui();
  if (!gui) return;
  const GridColumn& k = columns[static_cast<size_t>(c)];
  gui->controls.item_set_number(handle, c, BASIL_PROP_STYLE, k.buttonStyle);
  gui->controls.item_set_number(handle, c, BASIL_PROP_TAB_STOP, k.tabStop ? 1 : 0);
  gui->controls.item_set_text(handle, c, Bytes(k.pickList.view()));
}

void StringGrid::Resize(int32_t cols, int32_t rows) {
  const int32_t oldCols = Cols();
  cells.Resize(cols, rows);
  colWidths.resize(static_cast<size_t>(Cols()), defaultColWidth);
  rowHeights.resize(static_cast<size_t>(Rows()), defaultRowHeight);
  columns.resize(static_cast<size_t>(Cols()));
  fixedCols = std::min(fixedCols, Cols() - 1);
  fixedRows = std::min(fixedRows, Rows() - 1);
  col = std::clamp(col, fixedCols, Cols() - 1);
  row = std::clamp(row, fixedRows, Rows() - 1);
  leftCol = std::clamp(leftCol, fixedCols, Cols() - 1);
  topRow = std::clamp(topRow, fixedRows, Rows() - 1);
  if (!Gui()) return;
  SetNumber(BASIL_PROP_COL_COUNT, Cols());
  SetNumber(BASIL_PROP_ROW_COUNT, Rows());
  SetNumber(BASIL_PROP_FIXED_COLS, fixedCols);
  SetNumber(BASIL_PROP_FIXED_ROWS, fixedRows);
  for (int32_t c = oldCols; c < Cols(); ++c) ShowColumn(c);
  SetNumber(BASIL_PROP_LEFT_COL, leftCol);
  SetNumber(BASIL_PROP_TOP_ROW, topRow);
  ShowCurrent();
}

void StringGrid::ShowSizes() {
  const BasilGui* gui = Gui();
  if (!gui) return;
  SetNumber(BASIL_PROP_DEFAULT_COL_WIDTH, defaultColWidth);
  SetNumber(BASIL_PROP_DEFAULT_ROW_HEIGHT, defaultRowHeight);
  for (int32_t c = 0; c < Cols(); ++c)
    if (colWidths[static_cast<size_t>(c)] != defaultColWidth)
      gui->controls.item_set_number(handle, c, BASIL_PROP_ITEM_WIDTH, colWidths[static_cast<size_t>(c)]);
  for (int32_t r = 0; r < Rows(); ++r)
    if (rowHeights[static_cast<size_t>(r)] != defaultRowHeight)
      gui->controls.item_set_number(handle, r, BASIL_PROP_ITEM_HEIGHT, rowHeights[static_cast<size_t>(r)]);
}

bool StringGrid::MayMove(Runtime& rt, int32_t c, int32_t r) {
  // Without a handler every move is allowed and no event frame is built.
  if (!handlers[kOnSelectCell]) return true;
  EventArgs a(rt);
  // The arguments are column, row and a can-select flag set to 1, which the handler may clear.
  a.Num(c).Num(r).Num(1);
  const int64_t frame = a.Frame();
  Fire(rt, *this, kOnSelectCell, a);
  // The flag is read back from slot 2 of the event's frame after the handler has run, and only its
  // low byte counts, so a handler setting 256 refuses.
  return (TruncInt32(rt.NumSlot(frame, 2)) & 0xFF) != 0;
}

// The program's moves go where the user's do: to a cell that is not
// fixed (another is the grid index error), and only when the select-cell
// handler allows.
void StringGrid::MoveTo(Runtime& rt, int32_t c, int32_t r) {
  if (c < fixedCols || r < fixedRows || c >= Cols() || r >= Rows()) GridIndexError();
  // Moving onto the current cell succeeds silently and asks no handler.
  if (c == col && r == row) return;
  if (!MayMove(rt, c, r)) return;
  col = c, row = r;
  ShowCurrent();
}

void StringGrid::DrawCell(Runtime& rt, BasilEvent& e) {
  // Without a handler, or for a cell of zero width or height, e.text and e.answer are left as the
  // layer sent them.
  if (!handlers[kOnDrawCell] || e.w <= 0 || e.h <= 0) return;
  Picture& p = *canvas.Pixels(rt);
  const int32_t r = e.x + e.w, b = e.y + e.h;
  if (e.x < 0 || e.y < 0 || r > kMaxCanvasSide || b > kMaxCanvasSide) return;
  // Grows the picture to include the cell, filling new pixels with the grid colour, before any
  // pixel is copied into it.
  if (r > p.Width() || b > p.Height())
    p.Resize(std::max(r, p.Width()), std::max(b, p.Height()), PixelOf(ResolveColour(color)));
  PixelView v = p.View();
  const size_t rowBytes = static_cast<size_t>(e.w) * 4;
  // What the layer drew, or (a layer that draws nothing) the cell's colour.
  if (e.text.data && e.text.size == rowBytes * static_cast<size_t>(e.h)) {
    for (int32_t y = 0; y < e.h; ++y) std::memcpy(v.Row(e.y + y) + e.x, e.text.data + rowBytes * static_cast<size_t>(y), rowBytes);
  } else {
    // In this event e.key carries the cell's column and e.shift its row, the same two values
    // passed to the handler below.
    const bool fixed = e.key < fixedCols || e.shift < fixedRows;
    const uint32_t fill = PixelOf(ResolveColour(fixed ? fixedColor : color)) | kOpaque;
    for (int32_t y = 0; y < e.h; ++y) std::fill_n(v.Row(e.y + y) + e.x, e.w, fill);
  }
  // The shared event rectangle is set to the cell's pixel edges in the canvas, right and bottom
  // exclusive: x 65, w 64 gives 65 and 129.
  auto& rect = static_cast<Rectangle&>(ObjectAt(rt, kRectangle, kEventRectangle));
  rect.fields[0] = e.x, rect.fields[1] = e.y, rect.fields[2] = r, rect.fields[3] = b;
  EventArgs a(rt);
  // The handler gets column, row, a 0 or 1 state from e.button, and the rectangle object.
  a.Num(e.key).Num(e.shift).Num(e.button ? 1 : 0).Ref(kRectangle, kEventRectangle);
  Fire(rt, *this, kOnDrawCell, a);
  // The handler may have made the canvas larger, never smaller.
  v = p.View();
  answer.resize(rowBytes * static_cast<size_t>(e.h));
  for (int32_t y = 0; y < e.h; ++y) {
    uint32_t* to = reinterpret_cast<uint32_t*>(answer.data() + rowBytes * static_cast<size_t>(y));
    const uint32_t* from = v.Row(e.y + y) + e.x;
    // Only the bits in kPixelMask go back to the layer, clearing what the canvas keeps beyond
    // them.
    for (int32_t x = 0; x < e.w; ++x) to[x] = from[x] & kPixelMask;
  }
  // Answering with e.answer 1 hands back the cell as the handler left it, row by row, from
  // `answer`.
  e.text = Bytes(answer);
  e.answer = 1;
}

// The user dragged a line between cells: the column or row takes the size
// the layer shows.
void StringGrid::UserSized(const BasilEvent& e) {
  // A nonzero e.button means a row height was dragged; zero means a column width.
  std::vector<int32_t>& sizes = e.button ? rowHeights : colWidths;
  if (e.key < 0 || static_cast<size_t>(e.key) >= sizes.size()) return;
  // An index outside the vector is ignored, and a negative dragged size is stored as 0.
  sizes[static_cast<size_t>(e.key)] = std::max(e.w, 0);
}

// The position an index takes when the line at `from` moves to `to`.
int32_t AfterMove(int32_t i, int32_t from, int32_t to) {
  // Moving 2 to 5: index 2 becomes 5, indices 3 to 5 become 2 to 4 and the rest stay; moving 5 to
  // 2 turns 2 to 4 into 3 to 5.
  if (i == from) return to;
  if (from < i && i <= to) return i - 1;
  if (to <= i && i < from) return i + 1;
  return i;
}

template <class T>
void MoveEntry(std::vector<T>& v, int32_t from, int32_t to) {
  const auto f = v.begin() + from, t = v.begin() + to;
  // Forward moves rotate [from, to] left by one, so {A, B, C, D} with 1 to 3 gives {A, C, D, B};
  // backward moves rotate [to, from] right by one.
  if (from < to) std::rotate(f, f + 1, t + 1);
  else std::rotate(t, f, f + 1);
}

// The user dragged a column or row to another place among the scrolling
// ones: its cells, its size (and a column its button style, pick list and
// tab stop) go with it, and the current cell stays on the cell it was on.
void StringGrid::UserMoved(const BasilEvent& e) {
  const bool rows = e.button != 0;
  const int32_t count = rows ? Rows() : Cols(), fixed = rows ? fixedRows : fixedCols;
  const int32_t from = e.x, to = e.y;
  // Moves that start or end inside the fixed lines or outside the grid are ignored, and so is a
  // move onto itself.
  if (from == to || from < fixed || to < fixed || from >= count || to >= count) return;
  const int32_t step = from < to ? 1 : -1;
  // Adjacent exchanges walk the line one step at a time: 1 to 3 swaps 1 with 2, then 2 with 3, the
  // same order that MoveEntry gives the sizes.
  for (int32_t i = from; i != to; i += step) {
    if (rows) cells.ExchangeRows(i, i + step);
    else cells.ExchangeCols(i, i + step);
  }
  if (rows) {
    MoveEntry(rowHeights, from, to);
    // Only the current index moves; a drag never asks the select-cell handler.
    row = AfterMove(row, from, to);
  } else {
    MoveEntry(colWidths, from, to);
    MoveEntry(columns, from, to);
    col = AfterMove(col, from, to);
  }
  if (const BasilGui* gui = Gui()) {
    // Only lines between `from` and `to` changed, so only their sizes and column settings are sent
    // again.
    for (int32_t i = std::min(from, to); i <= std::max(from, to); ++i) {
      const auto at = static_cast<size_t>(i);
      if (rows) {
        gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_HEIGHT, rowHeights[at]);
      } else {
        gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_WIDTH, colWidths[at]);
        ShowColumn(i);
      }
    }
  }
  ShowCurrent();
  AllChanged();
}

void StringGrid::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  switch (kind) {
    case BASIL_EV_CELL_TEXT: {
      // The text is copied into `answer` so the pointer handed back stays valid after this call
      // returns.
      const Str& text = cells.Cell(e.x, e.y);
      answer.assign(text.view());
      e.text = Bytes(answer);
      return;
    }
    case BASIL_EV_SELECT_CELL: {
      // Refused unless accepted below: cells outside the grid or in the fixed lines are never
      // selected.
      e.answer = 0;
      if (!cells.Holds(e.x, e.y) || e.x < fixedCols || e.y < fixedRows) return;
      // Reselecting the current cell is accepted without asking the handler.
      if (e.x == col && e.y == row) {
        e.answer = 1;
        return;
      }
      if (!MayMove(rt, e.x, e.y)) return;
      col = e.x, row = e.y;
      e.answer = 1;
      return;
    }
    case BASIL_EV_SET_EDIT_TEXT: {
      // Edits are stored only for scrolling cells while option ordinal 10 is set; the cell already
      // holds the new text when the handler runs.
      if (!cells.Holds(e.x, e.y) || e.x < fixedCols || e.y < fixedRows || !Option(kGoEditing)) return;
      Str text = ToStr(e.text);
      cells.SetCell(e.x, e.y, text);
      if (!handlers[kOnSetEditText]) return;
      EventArgs a(rt);
      a.Num(e.x).Num(e.y).Text(std::move(text));
      Fire(rt, *this, kOnSetEditText, a);
      return;
    }
    case BASIL_EV_ELLIPSIS: {
      if (!handlers[kOnEllipsisClick]) return;
      EventArgs a(rt);
      a.Num(col).Num(row);
      Fire(rt, *this, kOnEllipsisClick, a);
      return;
    }
    case BASIL_EV_PICK_LIST: {
      // A current column outside the grid answers nothing at all.
      if (col < 0 || col >= Cols()) return;
      GridColumn& k = columns[static_cast<size_t>(col)];
      if (handlers[kOnPickListDropDown]) {
        EventArgs a(rt);
        // The handler gets column, row and the current list, and may replace the list in argument
        // slot 2.
        a.Num(col).Num(row).Text(k.pickList);
        const int64_t frame = a.Frame();
        const int slot = 2;
        Fire(rt, *this, kOnPickListDropDown, a);
        // The handler's text is the list from now on (a handler may have
        // shrunk the grid: the column is looked up again).
        if (col < Cols()) columns[static_cast<size_t>(col)].pickList = PickListOf(rt.StrSlot(frame, slot).view());
      }
      // Answers the list as stored, with its trailing CR LF lines, or an empty text when the
      // handler left the column outside the grid.
      answer.assign(col < Cols() ? columns[static_cast<size_t>(col)].pickList.view() : std::string_view());
      e.text = Bytes(answer);
      e.answer = 1;
      return;
    }
    case BASIL_EV_DRAW_CELL: DrawCell(rt, e); return;
    case BASIL_EV_GRID_SIZED: UserSized(e); return;
    case BASIL_EV_GRID_MOVED: UserMoved(e); return;
    // Other events, such as keys and focus, take the path shared by all controls.
    default: DispatchStandard(rt, *this, kind, e);
  }
}

Object* CreateStringGrid(Runtime& rt, int32_t index) {
  auto* g = static_cast<StringGrid*>(MakeControl<StringGrid>(rt, index, BASIL_KIND_STRING_GRID, {320, 120, kClWindow}));
  if (const BasilGui* gui = g->Gui()) {
    gui->controls.set_number(g->handle, BASIL_PROP_BORDER_STYLE, g->borderStyle);
    gui->controls.set_number(g->handle, BASIL_PROP_FIXED_COLOR, ResolveColour(g->fixedColor));
    gui->controls.set_number(g->handle, BASIL_PROP_GRID_LINE_WIDTH, g->gridLineWidth);
    gui->controls.set_number(g->handle, BASIL_PROP_GRID_OPTIONS, g->options);
    gui->controls.set_number(g->handle, BASIL_PROP_SCROLL_BARS, g->scrollBars);
    g->ShowSizes();
    // Every column's settings are sent here, because the Resize below sends only columns beyond
    // the old count, and there are none.
    for (int32_t c = 0; c < g->Cols(); ++c) g->ShowColumn(c);
    // Resizing to the same counts sends counts, fixed counts, scroll position and current cell to
    // the new layer control.
    g->Resize(g->Cols(), g->Rows());
  }
  return g;
}

StringGrid& S(MemberCall& c) { return static_cast<StringGrid&>(c.self); }

// --- Sizes.
void SetColCount(MemberCall& c) {
  // Resize clamps fixed counts and the current cell to the new count before the repaint.
  S(c).Resize(c.Int(0), S(c).Rows());
  S(c).AllChanged();
}
void GetColCount(MemberCall& c) { c.Push(S(c).Cols()); }
void SetRowCount(MemberCall& c) {
  S(c).Resize(S(c).Cols(), c.Int(0));
  S(c).AllChanged();
}
void GetRowCount(MemberCall& c) { c.Push(S(c).Rows()); }

// Fixed counts: negative is the index error, as many as the grid has or
// more the class library's own errors.
void SetFixedCols(MemberCall& c) {
  StringGrid& g = S(c);
  if (c.Int(0) < 0) GridIndexError();
  // One scrolling column must remain: with 5 columns, 0 to 4 fixed are accepted.
  if (c.Int(0) >= g.Cols()) Fail("Fixed column count must be less than column count");
  g.fixedCols = c.Int(0);
  // Resize moves the current cell out of the new fixed area: with col 1, setting 3 fixed columns
  // leaves col at 3.
  g.Resize(g.Cols(), g.Rows());
  g.AllChanged();
}
void GetFixedCols(MemberCall& c) { c.Push(S(c).fixedCols); }
void SetFixedRows(MemberCall& c) {
  StringGrid& g = S(c);
  if (c.Int(0) < 0) GridIndexError();
  if (c.Int(0) >= g.Rows()) Fail("Fixed row count must be less than row count");
  g.fixedRows = c.Int(0);
  g.Resize(g.Cols(), g.Rows());
  g.AllChanged();
}
void GetFixedRows(MemberCall& c) { c.Push(S(c).fixedRows); }

// Going through MoveTo means the select-cell handler can refuse the program's move as well.
void SetCol(MemberCall& c) { S(c).MoveTo(c.rt, c.Int(0), S(c).row); }
void GetCol(MemberCall& c) { c.Push(S(c).col); }
void SetRow(MemberCall& c) { S(c).MoveTo(c.rt, S(c).col, c.Int(0)); }
void GetRow(MemberCall& c) { c.Push(S(c).row); }

// The first scrolling column or row shown: the layer knows where the user
// scrolled to.
void SetLeftCol(MemberCall& c) {
  StringGrid& g = S(c);
  // The value is clamped rather than rejected: with one fixed column, 0 becomes 1.
  g.leftCol = std::clamp(c.Int(0), g.fixedCols, g.Cols() - 1);
  g.SetNumber(BASIL_PROP_LEFT_COL, g.leftCol);
}
void SetTopRow(MemberCall& c) {
  StringGrid& g = S(c);
  g.topRow = std::clamp(c.Int(0), g.fixedRows, g.Rows() - 1);
  g.SetNumber(BASIL_PROP_TOP_ROW, g.topRow);
}
void Refresh(StringGrid& g) {
  if (const BasilGui* gui = g.Gui()) {
    // The layer's scroll position replaces the stored one, clamped the same way a program's
    // setting is.
    g.leftCol = std::clamp(static_cast<int32_t>(gui->controls.get_number(g.handle, BASIL_PROP_LEFT_COL)), g.fixedCols, g.Cols() - 1);
    g.topRow = std::clamp(static_cast<int32_t>(gui->controls.get_number(g.handle, BASIL_PROP_TOP_ROW)), g.fixedRows, g.Rows() - 1);
  }
}
void GetLeftCol(MemberCall& c) {
  Refresh(S(c));
  c.Push(S(c).leftCol);
}
void GetTopRow(MemberCall& c) {
  Refresh(S(c));
  c.Push(S(c).topRow);
}
// Pixel extent of fixed lines plus the scrolling lines shown, at most the client height; see
// Measure.
void GetGridHeight(MemberCall& c) {
  Refresh(S(c));
  c.Push(S(c).Vert().boundary);
}
void GetGridWidth(MemberCall& c) {
  Refresh(S(c));
  c.Push(S(c).Horz().boundary);
}
void GetVisibleColCount(MemberCall& c) {
  Refresh(S(c));
  c.Push(S(c).Horz().fullVisible);
}
void GetVisibleRowCount(MemberCall& c) {
  Refresh(S(c));
  c.Push(S(c).Vert().fullVisible);
}

// A new default size gives every column (or row) that size.
void SetDefaultColWidth(MemberCall& c) {
  StringGrid& g = S(c);
  g.defaultColWidth = c.Int(0);
  // Individual sizes set earlier are all overwritten with the new default.
  std::fill(g.colWidths.begin(), g.colWidths.end(), g.defaultColWidth);
  g.SetNumber(BASIL_PROP_DEFAULT_COL_WIDTH, g.defaultColWidth);
}
void GetDefaultColWidth(MemberCall& c) { c.Push(S(c).defaultColWidth); }
void SetDefaultRowHeight(MemberCall& c) {
  StringGrid& g = S(c);
  g.defaultRowHeight = c.Int(0);
  std::fill(g.rowHeights.begin(), g.rowHeights.end(), g.defaultRowHeight);
  g.SetNumber(BASIL_PROP_DEFAULT_ROW_HEIGHT, g.defaultRowHeight);
}
void GetDefaultRowHeight(MemberCall& c) { c.Push(S(c).defaultRowHeight); }

void SetColWidth(MemberCall& c) {
  StringGrid& g = S(c);
  const int32_t i = c.Int(0);
  if (i < 0 || i >= g.Cols()) GridIndexError();
  g.colWidths[static_cast<size_t>(i)] = c.Int(1);
  if (const BasilGui* gui = g.Gui()) gui->controls.item_set_number(g.handle, i, BASIL_PROP_ITEM_WIDTH, c.Int(1));
}
void GetColWidth(MemberCall& c) {
  StringGrid& g = S(c);
  const int32_t i = c.Int(0);
  // Out of range answers the default size rather than an error.
  c.Push(i >= 0 && i < g.Cols() ? g.colWidths[static_cast<size_t>(i)] : g.defaultColWidth);
}
void SetRowHeight(MemberCall& c) {
  StringGrid& g = S(c);
  const int32_t i = c.Int(0);
  if (i < 0 || i >= g.Rows()) GridIndexError();
  g.rowHeights[static_cast<size_t>(i)] = c.Int(1);
  if (const BasilGui* gui = g.Gui()) gui->controls.item_set_number(g.handle, i, BASIL_PROP_ITEM_HEIGHT, c.Int(1));
}
void GetRowHeight(MemberCall& c) {
  StringGrid& g = S(c);
  const int32_t i = c.Int(0);
  c.Push(i >= 0 && i < g.Rows() ? g.rowHeights[static_cast<size_t>(i)] : g.defaultRowHeight);
}

void SetGridLineWidth(MemberCall& c) {
  // A negative width is stored as 0, and Measure adds it per line.
  S(c).gridLineWidth = std::max(c.Int(0), 0);
  S(c).SetNumber(BASIL_PROP_GRID_LINE_WIDTH, S(c).gridLineWidth);
}
void GetGridLineWidth(MemberCall& c) { c.Push(S(c).gridLineWidth); }
void SetFixedColor(MemberCall& c) {
  S(c).fixedColor = c.Int(0);
  S(c).SetNumber(BASIL_PROP_FIXED_COLOR, ResolveColour(S(c).fixedColor));
}
void GetFixedColor(MemberCall& c) { c.Push(S(c).fixedColor); }
void SetBorder(MemberCall& c) {
  // Any nonzero value stores 1, which FrameInset turns into a 2-pixel frame.
  S(c).borderStyle = c.Int(0) ? 1 : 0;
  S(c).SetNumber(BASIL_PROP_BORDER_STYLE, S(c).borderStyle);
}
void GetBorder(MemberCall& c) { c.Push(S(c).borderStyle); }
void SetScrollBars(MemberCall& c) {
  // Only the low two bits are kept: 0 to 3.
  S(c).scrollBars = static_cast<uint8_t>(c.Int(0) & 3);
  S(c).SetNumber(BASIL_PROP_SCROLL_BARS, S(c).scrollBars);
}
void GetScrollBars(MemberCall& c) { c.Push(S(c).scrollBars); }
// Editor mode can be switched on only while option ordinal 10 is set; otherwise 0 is sent.
void SetEditorMode(MemberCall& c) { S(c).SetNumber(BASIL_PROP_EDITOR_MODE, c.Bool(0) && S(c).Option(kGoEditing)); }
void GetEditorMode(MemberCall& c) {
  const BasilGui* gui = S(c).Gui();
  c.Push(gui && gui->controls.get_number(c.self.handle, BASIL_PROP_EDITOR_MODE) != 0 ? 1 : 0);
}

// Options: ordinals 0-14; others have no place in the set.
void ChangeOptions(MemberCall& c, bool include) {
  StringGrid& g = S(c);
  for (const Operand& item : c.items) {
    // Text items count as ordinal 0; numbers are truncated and reduced to their low byte, so 266
    // acts as 10, and ordinals above 15 are skipped.
    const int32_t o = TruncInt32(item.isText ? 0 : item.num) & 0xFF;
    if (o > 15) continue;
    if (include) g.options |= 1 << o;
    else g.options &= ~(1 << o);
  }
  g.SetNumber(BASIL_PROP_GRID_OPTIONS, g.options);
}
void IncludeOptions(MemberCall& c) { ChangeOptions(c, true); }
void ExcludeOptions(MemberCall& c) { ChangeOptions(c, false); }

// --- Cells.
void SetCell(MemberCall& c) {
  S(c).cells.SetCell(c.Int(0), c.Int(1), c.Text(2));
  // Only the one cell is repainted, as an area (c, r, c, r).
  S(c).Changed(c.Int(0), c.Int(1), c.Int(0), c.Int(1));
}
void GetCell(MemberCall& c) { c.Push(S(c).cells.Cell(c.Int(0), c.Int(1))); }

// Column strings delete: the column's first cell goes, the cells below it
// move up one row and its last cell is emptied; the grid keeps its size.
void DeleteColumnString(MemberCall& c) {
  StringGrid& g = S(c);
  const int32_t col = c.Int(0);
  if (col < 0 || col >= g.Cols()) GridIndexError();
  // Each cell takes the one below it, top row first, so no cell is read after being overwritten.
  for (int32_t r = 0; r + 1 < g.Rows(); ++r) g.cells.SetCell(col, r, g.cells.Cell(col, r + 1));
  g.cells.SetCell(col, g.Rows() - 1, Str());
  g.Changed(col, 0, col, g.Rows() - 1);
}

void DeleteRow(MemberCall& c) {
  S(c).cells.DeleteRow(c.Int(0));
  // rowHeights must lose the same entry as the cells so its length matches Rows() again before
  // AfterEdit clamps.
  S(c).rowHeights.erase(S(c).rowHeights.begin() + c.Int(0));
  S(c).AfterEdit();
}
void InsertRow(MemberCall& c) {
  S(c).cells.InsertRow(c.Int(0));
  S(c).rowHeights.insert(S(c).rowHeights.begin() + c.Int(0), S(c).defaultRowHeight);
  S(c).AfterEdit();
}
void DeleteCol(MemberCall& c) {
  StringGrid& g = S(c);
  g.cells.DeleteCol(c.Int(0));
  g.colWidths.erase(g.colWidths.begin() + c.Int(0));
  g.columns.erase(g.columns.begin() + c.Int(0));
  g.AfterEdit();
  // Columns from the deleted index on now hold different settings, so each is sent to the layer
  // again.
  for (int32_t i = c.Int(0); i < g.Cols(); ++i) g.ShowColumn(i);
}
void InsertCol(MemberCall& c) {
  StringGrid& g = S(c);
  g.cells.InsertCol(c.Int(0));
  g.colWidths.insert(g.colWidths.begin() + c.Int(0), g.defaultColWidth);
  g.columns.insert(g.columns.begin() + c.Int(0), GridColumn{});
  g.AfterEdit();
  // The new column and every column after it are resent, since their settings all shifted one
  // place right.
  for (int32_t i = c.Int(0); i < g.Cols(); ++i) g.ShowColumn(i);
}
void ExchangeRows(MemberCall& c) {
  S(c).cells.ExchangeRows(c.Int(0), c.Int(1));
  S(c).AllChanged();
}
void ExchangeCols(MemberCall& c) {
  S(c).cells.ExchangeCols(c.Int(0), c.Int(1));
  S(c).AllChanged();
}

// --- Text import and export.
void SetSeparator(MemberCall& c) { S(c).separator = c.Text(0); }
void GetSeparator(MemberCall& c) { c.Push(S(c).separator); }

void LoadLines(StringGrid& g, const std::function<bool(std::string&)>& next, int32_t first, int32_t firstCol,
               int32_t last) {
  const int32_t rows = g.Rows();
  // Lines are pulled one at a time through `next` until it returns false; importing can add rows.
  g.cells.Import(g.separator.view(), first, firstCol, last, next);
  // New rows need heights and clamped state, so Resize runs only when the row count changed.
  if (g.Rows() != rows) g.Resize(g.Cols(), g.Rows());
  g.AllChanged();
}

// A file that cannot be opened loads nothing and is no error.
void LoadFile(MemberCall& c) {
  std::string bytes;
  try {
    // Any run-time error while reading, a missing file included, ends the load quietly with the
    // grid unchanged.
    bytes = ReadPictureFile(c.Text(0).view());
  } catch (const RunError&) {
    return;
  }
  const std::vector<std::string> lines = TextLines(bytes);
  size_t at = 0;
  // Hands out the file's lines in order and reports false once they are used up.
  LoadLines(S(c), [&](std::string& line) {
    if (at >= lines.size()) return false;
    line = lines[at++];
    return true;
  }, c.Int(1), c.Int(2), c.Int(3));
}

void SaveFile(MemberCall& c) {
  std::string bytes;
  // Every exported line, the last one included, is followed by CR LF.
  S(c).cells.Export(S(c).separator.view(), c.Int(1), c.Int(2), c.Int(3), [&](std::string_view line) {
    bytes += line;
    bytes += "\r\n";
  });
  WriteWholeFile(c.Text(0).view(), bytes);
}

bool IsStream(const ObjRef& ref) { return ref.cls == kFileStream || ref.cls == kMemoryStream; }

// A stream line: the bytes up to the next LF (the stream is left after
// it), a CR before the LF dropped; at the end what remains.
bool StreamLine(Stream& s, std::string& line) {
  // At or past the end nothing is read and `line` is left as it was.
  if (s.Position() >= s.Size()) return false;
  line.clear();
  // The stream is read in 255-byte chunks until an LF or the end is reached.
  char chunk[255];
  for (;;) {
    const int64_t start = s.Position();
    const int64_t got = s.Read(chunk, sizeof chunk);
    if (got <= 0) break;
    const void* lf = std::memchr(chunk, '\n', static_cast<size_t>(got));
    if (!lf) {
      line.append(chunk, static_cast<size_t>(got));
      continue;
    }
    const auto n = static_cast<size_t>(static_cast<const char*>(lf) - chunk);
    line.append(chunk, n);
    // The chunk read past the LF, so the position goes back to just after it: from 100 with the LF
    // at chunk offset 9, the stream ends at 110.
    s.SetPosition(start + static_cast<int64_t>(n) + 1);
    // Only a CR directly before the LF is dropped; a line ended by the stream's end keeps any
    // final CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    break;
  }
  return true;
}

void LoadStream(MemberCall& c) {
  // An operand that is no stream object loads nothing and raises no error.
  if (!IsStream(c.args[0].ref)) return;
  Stream& s = StreamOf(c.rt, c.args[0].ref);
  // First row, first column and last row are the kNum operands 2, 4 and 6 of the layout.
  LoadLines(S(c), [&](std::string& line) { return StreamLine(s, line); }, c.Int(2), c.Int(4), c.Int(6));
}

void SaveStream(MemberCall& c) {
  if (!IsStream(c.args[0].ref)) return;
  Stream& s = StreamOf(c.rt, c.args[0].ref);
  std::string bytes;
  S(c).cells.Export(S(c).separator.view(), c.Int(2), c.Int(4), c.Int(6), [&](std::string_view line) {
    bytes += line;
    bytes += "\r\n";
  });
  WriteBytes(s, bytes);
}

// --- Columns.
GridColumn& ColumnOf(MemberCall& c) {
  const int32_t i = c.Int(0);
  if (i < 0 || i >= S(c).Cols()) GridIndexError();
  return S(c).columns[static_cast<size_t>(i)];
}
void SetTabStop(MemberCall& c) {
  ColumnOf(c).tabStop = c.Bool(1);
  S(c).ShowColumn(c.Int(0));
}
void GetTabStop(MemberCall& c) { c.Push(ColumnOf(c).tabStop ? 1 : 0); }
void SetButtonStyle(MemberCall& c) {
  // Values above 2 become 2, the no-button style.
  ColumnOf(c).buttonStyle = static_cast<uint8_t>(std::min(c.Int(1), 2));
  S(c).ShowColumn(c.Int(0));
}
void GetButtonStyle(MemberCall& c) { c.Push(ColumnOf(c).buttonStyle); }
void SetPickList(MemberCall& c) {
  ColumnOf(c).pickList = PickListOf(c.Text(1).view());
  S(c).ShowColumn(c.Int(0));
}
void GetPickList(MemberCall& c) { c.Push(ColumnOf(c).pickList); }

// The handlers whose events cost the layer work (a picture per cell
// drawn, a pick-list editor) are bound: the layer raises them only then.
void SetBoundHandler(MemberCall& c) {
  SetHandlerMember(c);
  // Binds the draw-cell or pick-list event on the layer exactly when a handler is set, so the
  // layer raises it only then.
  const int event = c.row.arg == kOnDrawCell ? BASIL_EV_DRAW_CELL : BASIL_EV_PICK_LIST;
  if (const BasilGui* gui = S(c).Gui()) gui->controls.bind(c.self.handle, event, c.Int(0) != 0);
}

void SetCopyMode(MemberCall& c) { S(c).canvas.copyMode = c.Int(0); }
void GetCopyMode(MemberCall& c) { c.Push(S(c).canvas.copyMode); }

// Member rows for class 61: number, name, handlers and operand layouts, with Vocab rows taking
// shared control members.
constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kCursor),
    Vocab(7, V::kEnabled),
    Vocab(8, V::kVisible),
    Vocab(9, V::kShowHint),
    Vocab(10, V::kHint),
    Prop(11, "borderstyle", kEnum, SetBorder, GetBorder),
    Prop(12, "colcount", kNum, SetColCount, GetColCount),
    Prop(13, "col", kNum, SetCol, GetCol),
    Prop(14, "defaultcolwidth", kNum, SetDefaultColWidth, GetDefaultColWidth),
    Prop(15, "defaultrowheight", kNum, SetDefaultRowHeight, GetDefaultRowHeight),
    Prop(16, "fixedcolor", kNum, SetFixedColor, GetFixedColor),
    Prop(17, "fixedcols", kNum, SetFixedCols, GetFixedCols),
    Prop(18, "fixedrows", kNum, SetFixedRows, GetFixedRows),
    Query(19, "gridheight", GetGridHeight),
    Query(20, "gridwidth", GetGridWidth),
    Prop(21, "gridlinewidth", kNum, SetGridLineWidth, GetGridLineWidth),
    Prop(22, "leftcol", kNum, SetLeftCol, GetLeftCol),
    Prop(23, "row", kNum, SetRow, GetRow),
    Prop(24, "rowcount", kNum, SetRowCount, GetRowCount),
    Vocab(25, V::kTabOrder),
    Prop(26, "toprow", kNum, SetTopRow, GetTopRow),
    Query(27, "visiblecolcount", GetVisibleColCount),
    Query(28, "visiblerowcount", GetVisibleRowCount),
    Prop(29, "editormode", kBool, SetEditorMode, GetEditorMode),
    Prop(30, "fixedcolour", kNum, SetFixedColor, GetFixedColor),
    Both(31, "colwidths", SetColWidth, Ops({kNum, kNum}), GetColWidth, Ops({kRound})),
    Both(32, "rowheights", SetRowHeight, Ops({kNum, kNum}), GetRowHeight, Ops({kRound})),
    Prop(33, "scrollbars", kEnum, SetScrollBars, GetScrollBars),
    Both(34, "tabstops", SetTabStop, Ops({kNum, kBool}), GetTabStop, Ops({kRound})),
    Both(35, "cells", SetCell, Ops({kNum, kNum, kText}), GetCell, Ops({kRound, kRound})),
    Vocab(36, V::kFont),
    Vocab(37, V::kPopupMenu),
    Stmt(38, "includeoptions", IncludeOptions, Ops({kItems})),
    Stmt(39, "excludeoptions", ExcludeOptions, Ops({kItems})),
    Stmt(40, "deletecolstring", DeleteColumnString, Ops({kNum})),
    Stmt(41, "deleterow", DeleteRow, Ops({kNum})),
    Stmt(42, EventMemberName(kOnDrawCell), SetBoundHandler, Ops({kHandler}), kOnDrawCell),
    CanvasMember(CanvasOp::kTextOut, 43),
    CanvasMember(CanvasOp::kLine, 44),
    CanvasMember(CanvasOp::kPaint, 45),
    CanvasMember(CanvasOp::kCircle, 46),
    CanvasMember(CanvasOp::kRectangle, 47),
    CanvasMember(CanvasOp::kPset, 48),
    Stmt(49, "pixel", CanvasSetPixel, Ops({kNum, kNum, kNum})),
    CanvasMember(CanvasOp::kFillRect, 50),
    CanvasMember(CanvasOp::kDraw, 51),
    Vocab(52, V::kRepaint),
    Prop(53, "copymode", kNum, SetCopyMode, GetCopyMode),
    CanvasMember(CanvasOp::kCopyRect, 54),
    On(55, kOnSelectCell),
    On(56, kOnSetEditText),
    Prop(57, "separator", kText, SetSeparator, GetSeparator),
    Stmt(58, "loadfromfile", LoadFile, Ops({kText, kNum, kNum, kNum})),
    Stmt(59, "savetofile", SaveFile, Ops({kText, kNum, kNum, kNum})),
    Stmt(60, "loadfromstream", LoadStream, Ops({kListed, kByte, kNum, kByte, kNum, kByte, kNum, kByte})),
    Stmt(61, "savetostream", SaveStream, Ops({kListed, kByte, kNum, kByte, kNum, kByte, kNum, kByte})),
    Stmt(62, "insertrow", InsertRow, Ops({kNum})),
    Stmt(63, "deletecol", DeleteCol, Ops({kNum})),
    Stmt(64, "insertcol", InsertCol, Ops({kNum})),
    Stmt(65, "exchangerows", ExchangeRows, Ops({kNum, kNum})),
    Stmt(66, "exchangecols", ExchangeCols, Ops({kNum, kNum})),
    CanvasMember(CanvasOp::kStretchDraw, 67),
    CanvasMember(CanvasOp::kTextRect, 68),
    Query(69, "textheight", CanvasTextHeight, Ops({kText})),
    Query(70, "textwidth", CanvasTextWidth, Ops({kText})),
    Vocab(71, V::kColor),
    Both(72, "buttonstyle", SetButtonStyle, Ops({kNum, kEnum}), GetButtonStyle, Ops({kNum})),
    Both(73, "picklist", SetPickList, Ops({kNum, kText}), GetPickList, Ops({kNum})),
    On(74, kOnEllipsisClick),
    Stmt(75, EventMemberName(kOnPickListDropDown), SetBoundHandler, Ops({kHandler}), kOnPickListDropDown),
    On(76, kOnKeyDown),
    On(77, kOnKeyPress),
    On(78, kOnKeyUp),
    Vocab(79, V::kHandle),
    Vocab(80, V::kTag),
    CanvasMember(CanvasOp::kRoundRect, 81),
};
const MemberTable kStringGridMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kStringGridBinding{kStringGrid, CreateStringGrid, &kStringGridMembers};

}  // namespace basil
