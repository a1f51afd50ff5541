// String grids on the null layer: column widths, row heights and pick
// lists as the engine gives them, cells found by position for clicks, the
// cell-drawn events of the cells shown, and what a user's keys do to the
// current cell (typing into it with editing on, Alt+Down opening its pick
// list, Ctrl+Enter pressing its ellipsis button), and the sizing and
// moving of columns and rows by drags on the fixed cells, by the same
// rules as the Qt layer's.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/null_layer.h"

namespace basil::nulll {
namespace {

int32_t Num(const Node& n, int prop) { return static_cast<int32_t>(n.numbers[prop]); }

int32_t ColWidth(const Node& n, int32_t c) {
  const auto i = static_cast<size_t>(c);
  return std::max(i < n.colWidths.size() && n.colWidths[i] >= 0 ? n.colWidths[i] : Num(n, BASIL_PROP_DEFAULT_COL_WIDTH), 0);
}
int32_t RowHeight(const Node& n, int32_t r) {
  const auto i = static_cast<size_t>(r);
  return std::max(i < n.rowHeights.size() && n.rowHeights[i] >= 0 ? n.rowHeights[i] : Num(n, BASIL_PROP_DEFAULT_ROW_HEIGHT), 0);
}

// The cells along one axis in the order shown: the fixed ones, then the
// scrolling ones from the first shown; each with its start and size.
struct Span {
  int32_t index, start, size;
};
template <class SizeOf>
std::vector<Span> Spans(int32_t count, int32_t fixed, int32_t first, int32_t client, int32_t line, SizeOf size) {
  std::vector<Span> out;
  int64_t at = 0;
  auto add = [&](int32_t i) {
    if (at >= client) return false;
    out.push_back({i, static_cast<int32_t>(at), size(i)});
    at += size(i) + line;
    return true;
  };
  for (int32_t i = 0; i < fixed && i < count; ++i)
    if (!add(i)) return out;
  for (int32_t i = std::max(first, fixed); i < count; ++i)
    if (!add(i)) break;
  return out;
}

std::vector<Span> Columns(const Node& n) {
  const int32_t inset = Num(n, BASIL_PROP_BORDER_STYLE) ? 2 : 0;
  return Spans(Num(n, BASIL_PROP_COL_COUNT), Num(n, BASIL_PROP_FIXED_COLS), Num(n, BASIL_PROP_LEFT_COL), n.w - 2 * inset,
               Num(n, BASIL_PROP_GRID_LINE_WIDTH), [&](int32_t c) { return ColWidth(n, c); });
}
std::vector<Span> GridRows(const Node& n) {
  const int32_t inset = Num(n, BASIL_PROP_BORDER_STYLE) ? 2 : 0;
  return Spans(Num(n, BASIL_PROP_ROW_COUNT), Num(n, BASIL_PROP_FIXED_ROWS), Num(n, BASIL_PROP_TOP_ROW), n.h - 2 * inset,
               Num(n, BASIL_PROP_GRID_LINE_WIDTH), [&](int32_t r) { return RowHeight(n, r); });
}

int32_t Find(const std::vector<Span>& spans, int32_t at) {
  for (const Span& s : spans)
    if (at >= s.start && at < s.start + s.size) return s.index;
  return -1;
}

std::string Text(BasilBytes b) { return std::string(b.data ? b.data : "", b.size); }

enum Drag : int32_t { kNoDrag, kSizeCol, kSizeRow, kMoveCol, kMoveRow };
bool Option(const Node& n, int32_t o) { return (Num(n, BASIL_PROP_GRID_OPTIONS) >> o & 1) != 0; }

// Where the fixed cells end along one axis (the line after the last one
// included).
int32_t FixedExtent(const std::vector<Span>& spans, int32_t fixed, int32_t line) {
  int32_t end = 0;
  for (const Span& s : spans)
    if (s.index < fixed) end = s.start + s.size + line;
  return end;
}

// The line whose far edge (the start of the next line of cells) lies within
// 3 pixels of `at`; -1 none. `grip` gets the edge's distance from `at`.
int32_t EdgeNear(const std::vector<Span>& spans, int32_t line, int32_t at, int32_t& grip) {
  for (const Span& s : spans) {
    const int32_t edge = s.start + s.size + line;
    if (std::abs(at - edge) <= 3) {
      grip = edge - at;
      return s.index;
    }
  }
  return -1;
}

// A press on the fixed cells begins a drag as the options allow: sizing
// by the line at a column's right edge (on a fixed row) or below a row
// (on a fixed column) first, else moving a scrolling column or row by its
// fixed cell.
bool BeginDrag(Node& n, int32_t x, int32_t y) {
  const int32_t line = Num(n, BASIL_PROP_GRID_LINE_WIDTH);
  const std::vector<Span> cols = Columns(n), rows = GridRows(n);
  const bool inFixedRows = y < FixedExtent(rows, Num(n, BASIL_PROP_FIXED_ROWS), line);
  const bool inFixedCols = x < FixedExtent(cols, Num(n, BASIL_PROP_FIXED_COLS), line);
  n.gridDrag = kNoDrag;
  if (inFixedRows && Option(n, 7) && (n.gridDragged = EdgeNear(cols, line, x, n.gridGrip)) >= 0) n.gridDrag = kSizeCol;
  else if (inFixedCols && Option(n, 6) && (n.gridDragged = EdgeNear(rows, line, y, n.gridGrip)) >= 0) n.gridDrag = kSizeRow;
  else if (inFixedRows && !inFixedCols && Option(n, 9) && (n.gridDragged = Find(cols, x)) >= Num(n, BASIL_PROP_FIXED_COLS))
    n.gridDrag = kMoveCol;
  else if (inFixedCols && !inFixedRows && Option(n, 8) && (n.gridDragged = Find(rows, y)) >= Num(n, BASIL_PROP_FIXED_ROWS))
    n.gridDrag = kMoveRow;
  return n.gridDrag != kNoDrag;
}

}  // namespace

void GridSetItemNumber(Node& n, int32_t index, int32_t prop, double value) {
  if (index < 0 || index >= (1 << 20)) return;
  const auto i = static_cast<size_t>(index);
  std::vector<int32_t>* into = prop == BASIL_PROP_ITEM_WIDTH ? &n.colWidths
                               : prop == BASIL_PROP_ITEM_HEIGHT ? &n.rowHeights
                               : prop == BASIL_PROP_STYLE ? &n.buttonStyles
                                                          : nullptr;
  if (!into) return;
  if (into->size() <= i) into->resize(i + 1, prop == BASIL_PROP_STYLE ? 0 : -1);
  (*into)[i] = static_cast<int32_t>(value);
}

void GridSetItemText(Node& n, int32_t index, BasilBytes text) {
  if (index < 0 || index >= (1 << 20)) return;
  if (n.pickLists.size() <= static_cast<size_t>(index)) n.pickLists.resize(static_cast<size_t>(index) + 1);
  n.pickLists[static_cast<size_t>(index)] = Text(text);
}

void GridSetNumber(Node& n, int32_t prop, double) {
  if (prop == BASIL_PROP_DEFAULT_COL_WIDTH) n.colWidths.clear();
  if (prop == BASIL_PROP_DEFAULT_ROW_HEIGHT) n.rowHeights.clear();
}

void GridDrawCells(BasilHandle h) {
  Node* n = At(h);
  if (!n) return;
  const std::vector<Span> cols = Columns(*n), rows = GridRows(*n);
  for (const Span& r : rows) {
    for (const Span& c : cols) {
      BasilEvent e{};
      e.key = c.index, e.shift = r.index;
      e.x = c.start, e.y = r.start, e.w = c.size, e.h = r.size;
      e.button = c.index == Num(*n, BASIL_PROP_CURRENT_COL) && r.index == Num(*n, BASIL_PROP_CURRENT_ROW);
      Raise(h, BASIL_EV_DRAW_CELL, e);
      // The handler may have made objects (the node table moves).
      if (!(n = At(h)) || L.stop) return;
    }
  }
}

void GridPress(BasilHandle h, int32_t x, int32_t y) {
  Node* n = At(h);
  const int32_t inset = Num(*n, BASIL_PROP_BORDER_STYLE) ? 2 : 0;
  if (BeginDrag(*n, x - inset, y - inset)) return;
  BasilEvent e{};
  e.x = Find(Columns(*n), x - inset);
  e.y = Find(GridRows(*n), y - inset);
  if (e.x < 0 || e.y < 0) return;
  e = Raise(h, BASIL_EV_SELECT_CELL, e);
  if (!(n = At(h)) || !e.answer) return;
  n->numbers[BASIL_PROP_CURRENT_COL] = e.x;
  n->numbers[BASIL_PROP_CURRENT_ROW] = e.y;
}

bool GridRelease(BasilHandle h, int32_t x, int32_t y) {
  Node* n = At(h);
  const int32_t drag = std::exchange(n->gridDrag, kNoDrag);
  if (drag == kNoDrag) return false;
  const int32_t inset = Num(*n, BASIL_PROP_BORDER_STYLE) ? 2 : 0;
  const int32_t line = Num(*n, BASIL_PROP_GRID_LINE_WIDTH), dragged = n->gridDragged;
  x -= inset, y -= inset;
  const bool row = drag == kSizeRow || drag == kMoveRow;
  const std::vector<Span> spans = row ? GridRows(*n) : Columns(*n);
  BasilEvent e{};
  e.button = row;
  if (drag == kSizeCol || drag == kSizeRow) {
    // The new size runs from the line's start to the pointer (less the
    // distance it was pressed from the edge), without the grid line.
    int64_t start = -1;
    for (const Span& s : spans)
      if (s.index == dragged) start = s.start;
    if (start < 0) return true;
    e.key = dragged;
    e.w = static_cast<int32_t>(std::clamp<int64_t>(int64_t{row ? y : x} + n->gridGrip - start - line, 0, INT32_MAX));
    GridSetItemNumber(*n, dragged, row ? BASIL_PROP_ITEM_HEIGHT : BASIL_PROP_ITEM_WIDTH, e.w);  // shown so at once
    Raise(h, BASIL_EV_GRID_SIZED, e);
    return true;
  }
  // A move goes to the line under the pointer (beside the fixed ones at
  // the least), the last line past the end.
  const int32_t fixed = Num(*n, row ? BASIL_PROP_FIXED_ROWS : BASIL_PROP_FIXED_COLS);
  const int32_t count = Num(*n, row ? BASIL_PROP_ROW_COUNT : BASIL_PROP_COL_COUNT);
  const int32_t at = std::max(row ? y : x, FixedExtent(spans, fixed, line));
  int32_t to = -1;
  for (const Span& s : spans)  // a line of cells with the grid line after it
    if (at >= s.start && int64_t{at} < int64_t{s.start} + s.size + line) to = s.index;
  if (to < 0) to = count - 1;
  if (to == dragged) return true;
  e.x = dragged, e.y = std::max(to, fixed);
  Raise(h, BASIL_EV_GRID_MOVED, e);
  return true;
}

void GridKey(BasilHandle h, const BasilInput& in) {
  Node* n = At(h);
  const int32_t col = Num(*n, BASIL_PROP_CURRENT_COL), row = Num(*n, BASIL_PROP_CURRENT_ROW);
  const auto style = static_cast<size_t>(col) < n->buttonStyles.size() ? n->buttonStyles[static_cast<size_t>(col)] : 0;
  if (in.key == 0x28 && (in.shift & BASIL_ALT)) {
    if (style != 0) return;
    BasilEvent e{};
    const std::string items = static_cast<size_t>(col) < n->pickLists.size() ? n->pickLists[static_cast<size_t>(col)] : "";
    e.x = col, e.y = row, e.text = {items.data(), items.size()};
    e = Raise(h, BASIL_EV_PICK_LIST, e);
    if ((n = At(h)) && e.answer) GridSetItemText(*n, col, e.text);
    return;
  }
  if (in.key == 0x0D && (in.shift & BASIL_CTRL)) {
    if (style == 1) Raise(h, BASIL_EV_ELLIPSIS);
    return;
  }
  if (in.key == 0x0D || in.key == 0x1B) {
    n->numbers[BASIL_PROP_EDITOR_MODE] = 0;
    return;
  }
  // Typing edits the current cell when the grid allows editing (option 10):
  // the first key replaces the text, as an editor opened by a key does.
  const char c = in.text.size == 1 ? in.text.data[0] : 0;
  if (!(Num(*n, BASIL_PROP_GRID_OPTIONS) >> 10 & 1) || (in.key != 0x08 && static_cast<unsigned char>(c) < 32)) return;
  BasilEvent ask{};
  ask.x = col, ask.y = row;
  std::string text = Text(Raise(h, BASIL_EV_CELL_TEXT, ask).text);
  if (!(n = At(h))) return;
  if (n->numbers[BASIL_PROP_EDITOR_MODE] == 0) text.clear();
  if (in.key == 0x08) {
    if (text.empty()) return;
    text.pop_back();
  } else {
    text += c;
  }
  BasilEvent set{};
  set.x = col, set.y = row, set.text = {text.data(), text.size()};
  n->numbers[BASIL_PROP_EDITOR_MODE] = 1;
  Raise(h, BASIL_EV_SET_EDIT_TEXT, set);
}

}  // namespace basil::nulll
