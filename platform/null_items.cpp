// The null layer's item collections: list and combo box items, header
// sections, tree nodes (in display order, each with its level), kept as
// the engine sets them, with the selection the user makes.
#include <algorithm>

#include "platform/null_layer.h"

namespace basil::nulll {
namespace {

// Only trees give `level` any meaning; every other kind treats its rows as a flat list, so subtree
// spans and child counting apply to trees alone.
bool IsTree(const Node& n) { return n.kind == BASIL_KIND_TREE_VIEW; }

// One past the last node of the subtree at `i`.
size_t SubtreeEnd(const std::vector<Item>& rows, size_t i) {
  // Scans forward while rows are deeper than row i. For levels 0,1,2,1,0 this gives 4 for i=0 and
  // 3 for i=1. It relies on display order, where a node's descendants directly follow it.
  size_t end = i + 1;
  while (end < rows.size() && rows[end].level > rows[i].level) ++end;
  return end;
}

// A list's current item moves with the items around it; it is lost when
// its own item goes.
void Shift(Node& n, int32_t at, int32_t by) {
  // The current item is kept as a double among the node's numbers. A negative value means there is
  // none, and that is left untouched.
  double& current = n.numbers[BASIL_PROP_ITEM_INDEX];
  if (current < 0) return;
  // A removal passes a negative `by` that covers rows [at, at-by). Removing 3 rows at 2 (by=-3)
  // clears a current item of 2..4 and moves 7 to 4. An insertion (by=1) moves a current item at or
  // after `at` down by one.
  if (by < 0 && current >= at && current < at - by) current = -1;
  else if (current >= at) current += by;
}

// Returns null for an unknown handle or an index outside the rows, and callers then do nothing.
Item* Row(BasilHandle h, int32_t index) {
  Node* n = At(h);
  if (!n || index < 0 || index >= static_cast<int32_t>(n->rows.size())) return nullptr;
  return &n->rows[static_cast<size_t>(index)];
}

}  // namespace

// For a tree, `index` counts the children of `parent`, which is a row index; any out-of-range
// parent means the top level. Other kinds insert at `index`, or append when it is out of range.
void ItemInsert(BasilHandle h, int32_t index, int32_t parent, BasilBytes text) {
  Node* n = At(h);
  if (!n) return;
  Item item;
  item.text.assign(text.data ? text.data : "", text.size);
  auto& rows = n->rows;
  size_t at = rows.size();
  if (IsTree(*n)) {
    // Without a valid parent, the whole list is searched and the new node stays at level 0.
    size_t first = 0, end = rows.size();
    if (parent >= 0 && parent < static_cast<int32_t>(rows.size())) {
      first = static_cast<size_t>(parent) + 1;
      end = SubtreeEnd(rows, static_cast<size_t>(parent));
      item.level = rows[static_cast<size_t>(parent)].level + 1;
    }
    // The index-th child of the parent, or after its last one.
    at = end;
    int32_t child = 0;
    // Stepping by SubtreeEnd visits only direct children. With the parent at 0 and levels 0,1,2,1,
    // the children are rows 1 and 3: index 1 gives at=3, and index 5 falls through to at=end=4.
    for (size_t i = first; i < end; i = SubtreeEnd(rows, i), ++child)
      if (child == index) {
        at = i;
        break;
      }
  } else if (index >= 0 && index < static_cast<int32_t>(rows.size())) {
    at = static_cast<size_t>(index);
  }
  if (n->kind == BASIL_KIND_HEADER) item.width = 50;
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), item);
  // Keeps the current item on the same row after the rows below it move.
  Shift(*n, static_cast<int32_t>(at), 1);
}

void ItemRemove(BasilHandle h, int32_t index) {
  Node* n = At(h);
  if (!n || index < 0 || index >= static_cast<int32_t>(n->rows.size())) return;
  // Removing a tree node removes its whole subtree, and the current item's shift covers every row
  // removed.
  const size_t end = IsTree(*n) ? SubtreeEnd(n->rows, static_cast<size_t>(index)) : static_cast<size_t>(index) + 1;
  n->rows.erase(n->rows.begin() + index, n->rows.begin() + static_cast<std::ptrdiff_t>(end));
  Shift(*n, index, -static_cast<int32_t>(end - static_cast<size_t>(index)));
}

// Also resets the current item to none and the first shown row to 0, since both pointed at rows
// that are gone.
void ItemClear(BasilHandle h) {
  Node* n = At(h);
  if (!n) return;
  n->rows.clear();
  n->numbers[BASIL_PROP_ITEM_INDEX] = -1;
  n->numbers[BASIL_PROP_TOP_INDEX] = 0;
}

void ItemSetText(BasilHandle h, int32_t index, BasilBytes text) {
  // String grids keep their cells apart from `rows`, so text and numbers for them go to the grid
  // code.
  if (Node* n = At(h); n && n->kind == BASIL_KIND_STRING_GRID) return GridSetItemText(*n, index, text);
  if (Item* item = Row(h, index)) item->text.assign(text.data ? text.data : "", text.size);
}

void ItemSetNumber(BasilHandle h, int32_t index, int32_t prop, double value) {
  if (Node* n = At(h); n && n->kind == BASIL_KIND_STRING_GRID) return GridSetItemNumber(*n, index, prop, value);
  Item* item = Row(h, index);
  if (!item) return;
  switch (prop) {
    case BASIL_PROP_ITEM_SELECTED: {
      // Row succeeded, so the node exists here.
      Node& n = *At(h);
      // One selection at a time unless the list selects several.
      if (value != 0 && n.numbers[BASIL_PROP_MULTI_SELECT] == 0)
        for (Item& other : n.rows) other.selected = false;
      item->selected = value != 0;
      // Selecting also makes the item current; deselecting leaves the current index as it was.
      if (value != 0) n.numbers[BASIL_PROP_ITEM_INDEX] = index;
      break;
    }
    case BASIL_PROP_ITEM_EXPANDED: item->expanded = value != 0; break;
    case BASIL_PROP_ITEM_HAS_CHILDREN: item->hasChildren = value != 0; break;
    case BASIL_PROP_ITEM_IMAGE: item->image = value; break;
    case BASIL_PROP_ITEM_SELECTED_IMAGE: item->selectedImage = value; break;
    case BASIL_PROP_ITEM_STATE_IMAGE: item->stateImage = value; break;
    case BASIL_PROP_ITEM_WIDTH: item->width = value; break;
    case BASIL_PROP_ITEM_HEIGHT: item->height = value; break;
    case BASIL_PROP_STYLE: item->style = value; break;
    case BASIL_PROP_ALIGNMENT: item->alignment = value; break;
    case BASIL_PROP_ITEM_CHECKED: item->checked = value != 0; break;
    default: break;
  }
}

// Unknown properties and missing rows read as 0, and flags read as 0 or 1.
double ItemNumber(BasilHandle h, int32_t index, int32_t prop) {
  const Item* item = Row(h, index);
  if (!item) return 0;
  switch (prop) {
    case BASIL_PROP_ITEM_SELECTED: return item->selected;
    case BASIL_PROP_ITEM_EXPANDED: return item->expanded;
    case BASIL_PROP_ITEM_HAS_CHILDREN: return item->hasChildren;
    case BASIL_PROP_ITEM_IMAGE: return item->image;
    case BASIL_PROP_ITEM_SELECTED_IMAGE: return item->selectedImage;
    case BASIL_PROP_ITEM_STATE_IMAGE: return item->stateImage;
    case BASIL_PROP_ITEM_WIDTH: return item->width;
    case BASIL_PROP_ITEM_HEIGHT: return item->height;
    case BASIL_PROP_STYLE: return item->style;
    case BASIL_PROP_ALIGNMENT: return item->alignment;
    case BASIL_PROP_ITEM_CHECKED: return item->checked;
    default: return 0;
  }
}

// Counts selected rows whether or not the control selects several.
int32_t SelectedCount(const Node& n) {
  return static_cast<int32_t>(std::count_if(n.rows.begin(), n.rows.end(), [](const Item& i) { return i.selected; }));
}

// Builds the whole visible sequence first, then drops the rows before the top index. If the top
// index is not a shown row, for instance hidden under a collapsed node or out of range, the list
// starts from its first row.
std::vector<int32_t> ShownRows(const Node& n) {
  std::vector<int32_t> shown;
  const auto& rows = n.rows;
  for (size_t i = 0; i < rows.size();) {
    shown.push_back(static_cast<int32_t>(i));
    // A collapsed node hides its subtree.
    i = IsTree(n) && !rows[i].expanded ? SubtreeEnd(rows, i) : i + 1;
  }
  const auto top = static_cast<int32_t>(n.numbers[BASIL_PROP_TOP_INDEX]);
  auto from = std::find(shown.begin(), shown.end(), top);
  if (from != shown.end()) shown.erase(shown.begin(), from);
  return shown;
}

namespace {

// Trees use the node's item height, or else kTreeRowHeight. List views always use kTreeRowHeight.
// Other lists use the item's own height under style 2, else the node's height, else 13.
int32_t RowHeight(const Node& n, int32_t item) {
  if (IsTree(n)) {
    // A tree's rows are one height: its own when it was given one.
    const auto h = static_cast<int32_t>(n.numbers[BASIL_PROP_ITEM_HEIGHT]);
    return h > 0 ? h : kTreeRowHeight;
  }
  if (n.kind == BASIL_KIND_LIST_VIEW) return kTreeRowHeight;
  const Item& it = n.rows[static_cast<size_t>(item)];
  if (n.numbers[BASIL_PROP_STYLE] == 2 && it.height > 0) return static_cast<int32_t>(it.height);
  const auto h = static_cast<int32_t>(n.numbers[BASIL_PROP_ITEM_HEIGHT]);
  return h > 0 ? h : 13;
}

}  // namespace

// Headers are hit-tested left to right across their section widths. Other kinds are hit-tested top
// to bottom over the shown rows, below a list view's header strip.
int32_t ItemAt(const Node& n, int32_t x, int32_t y) {
  if (n.kind == BASIL_KIND_HEADER) {
    int32_t left = 0;
    for (size_t i = 0; i < n.rows.size(); ++i) {
      left += static_cast<int32_t>(n.rows[i].width);
      // Widths accumulate: with sections 50 and 80 wide, x=60 gives 1 and x=130 gives -1. A
      // negative x is rejected even though it is left of the first edge.
      if (x < left) return x >= 0 ? static_cast<int32_t>(i) : -1;
    }
    return -1;
  }
  // Makes y relative to the first row, so a point in the column header finds no item.
  if (n.kind == BASIL_KIND_LIST_VIEW) y -= ListViewHeaderHeight(n);
  if (y < 0) return -1;
  int32_t top = 0;
  for (int32_t item : ShownRows(n)) {
    top += RowHeight(n, item);
    if (y < top) return item;
  }
  return -1;
}

// Resizing keeps existing widths and gives new columns 50. A column outside the resulting size is
// ignored, so -1 changes only the count.
void SetColumn(Node& n, int32_t column, int32_t width, int32_t count) {
  n.columns.resize(static_cast<size_t>(std::clamp(count, 0, 0x10000)), 50);
  if (column >= 0 && column < static_cast<int32_t>(n.columns.size())) n.columns[static_cast<size_t>(column)] = width;
}

int32_t ListViewHeaderHeight(const Node& n) {
  // Only the report view style (3) with column headers shown reserves the header strip.
  const bool report = n.numbers[BASIL_PROP_VIEW_STYLE] == 3;
  return report && n.numbers[BASIL_PROP_SHOW_COLUMN_HEADERS] != 0 ? kListViewHeaderHeight : 0;
}

// Uses the same cumulative-width scan as header sections, over the list view's column widths.
int32_t ColumnAt(const Node& n, int32_t x) {
  int32_t left = 0;
  for (size_t i = 0; i < n.columns.size(); ++i) {
    left += n.columns[i];
    if (x < left) return x >= 0 ? static_cast<int32_t>(i) : -1;
  }
  return -1;
}

// Headers raise one draw-section event for each owner-drawn section, carrying its x and width.
// Owner-drawn list and combo boxes raise one draw-item event for each shown row until the rows
// pass the control's height.
void DrawItems(BasilHandle h) {
  Node* n = At(h);
  if (!n) return;
  if (n->kind == BASIL_KIND_STRING_GRID) return GridDrawCells(h);
  if (n->kind == BASIL_KIND_HEADER) {
    int32_t left = 0;
    for (size_t i = 0; i < n->rows.size(); ++i) {
      BasilEvent e{};
      e.key = static_cast<int32_t>(i);
      e.x = left, e.w = static_cast<int32_t>(n->rows[i].width), e.h = n->h;
      // `left` advances for every section, drawn or not, so event positions match ItemAt.
      left += e.w;
      if (n->rows[i].style == 1) Raise(h, BASIL_EV_DRAW_SECTION, e);  // an owner-drawn section
      // The handler may have made objects (the node table moves) or changed the sections.
      if (!(n = At(h)) || L.stop) return;
    }
    return;
  }
  // List boxes are owner-drawn from style 1 and combo boxes from style 3; other kinds raise
  // nothing.
  const bool ownerDraw = (n->kind == BASIL_KIND_LIST_BOX && n->numbers[BASIL_PROP_STYLE] >= 1) ||
                         (n->kind == BASIL_KIND_COMBO_BOX && n->numbers[BASIL_PROP_STYLE] >= 3);
  if (!ownerDraw) return;
  int32_t top = 0;
  for (int32_t item : ShownRows(*n)) {
    // The size check matters because a handler may have removed rows after ShownRows was taken.
    if (top >= n->h || item >= static_cast<int32_t>(n->rows.size())) break;
    BasilEvent e{};
    e.key = item;
    e.y = top, e.w = n->w, e.h = RowHeight(*n, item);
    // `button` carries whether the row is selected.
    e.button = n->rows[static_cast<size_t>(item)].selected;
    top += e.h;
    Raise(h, BASIL_EV_DRAW_ITEM, e);
    if (!(n = At(h)) || L.stop) return;
  }
}

}  // namespace basil::nulll
