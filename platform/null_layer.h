// The null window layer's own state, shared by its files: null_gui.cpp (the
// loop, objects, properties, the table), null_items.cpp (item collections)
// and null_input.cpp (simulated input). Nothing outside the null layer
// includes this.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui_abi.h"
#include "platform/rich_text.h"

namespace basil::nulll {

// One item of a list, a header section or a tree node (trees keep their
// nodes in display order with each node's level, so an absolute index is
// a position).
struct Item {
  std::string text;
  int32_t level = 0;
  bool selected = false, expanded = false, hasChildren = false;
  double image = -1, selectedImage = -1, stateImage = -1, width = 50, height = 0, style = 0, alignment = 0;
  bool checked = false;
};

struct Node {
  int32_t kind = 0;
  std::array<double, BASIL_PROP_COUNT> numbers{};
  std::array<std::string, BASIL_PROP_COUNT> texts;
  BasilHandle parent = 0;
  BasilHandle menu = 0;             // a form's menu bar
  std::vector<BasilHandle> items;   // a menu's items
  std::vector<Item> rows;           // a control's items
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool visible = false;
  int32_t interval = 0;
  bool running = false;
  int64_t due = 0;
  int32_t pressed = -1;             // a header section being resized
  rich::Document doc;               // a rich edit's text
  rich::Format typing;              // a rich edit's format for what is typed next
  bool typingSet = false;           // ... given since the caret last moved
  std::vector<int32_t> columns;     // a list view's column widths
  // A string grid's columns and rows: sizes (-1 the default), buttons, pick lists.
  std::vector<int32_t> colWidths;
  std::vector<int32_t> rowHeights;
  std::vector<int32_t> buttonStyles;
  std::vector<std::string> pickLists;
  int32_t fontHeight = 0;           // pixels of the control's font, 0 the default
  // A grid's drag begun on its fixed cells: 0 none, 1 sizing a column,
  // 2 a row, 3 moving a column, 4 a row; the line dragged and the pointer's
  // distance from the line's far edge when pressed.
  int32_t gridDrag = 0, gridDragged = -1, gridGrip = 0;
};

struct NullLayer {
  const BasilHost* host = nullptr;
  std::vector<Node> nodes{1};  // handle 0 is no object
  int64_t now = 0;             // the virtual clock, in milliseconds
  bool woken = false;
  bool stop = false;           // the engine asked to stop pumping
  int32_t mouseX = 0, mouseY = 0;
  int32_t held = 0;            // buttons pressed and not released (BASIL_LEFT ...)
  std::string out;             // bytes handed back until the next call
  // The clipboard of the process: text or a picture, or nothing.
  int32_t clipContent = 0;     // bit 1 text, bit 2 a picture
  std::string clipText;
  int32_t clipW = 0, clipH = 0;
  std::vector<uint32_t> clipPixels, clipOut;
  // A window the engine asked to follow the mouse (a caption or control
  // drag): it moves with the scripted moves until the button goes up.
  int32_t pressX = 0, pressY = 0;  // the pointer at the last press
  BasilHandle dragged = 0;
  int32_t grabX = 0, grabY = 0;    // the pointer relative to the dragged window
  bool away = false;               // the user works in another application
};

extern NullLayer L;

Node* At(BasilHandle h);
// Sends an event to the engine; returns the event as the engine left it.
BasilEvent Raise(BasilHandle h, int kind, BasilEvent ev = {});

// Items (null_items.cpp).
void ItemInsert(BasilHandle h, int32_t index, int32_t parent, BasilBytes text);
void ItemRemove(BasilHandle h, int32_t index);
void ItemClear(BasilHandle h);
void ItemSetText(BasilHandle h, int32_t index, BasilBytes text);
void ItemSetNumber(BasilHandle h, int32_t index, int32_t prop, double value);
double ItemNumber(BasilHandle h, int32_t index, int32_t prop);
// The rows a list or tree shows, top to bottom (a tree's nodes whose
// parents are all expanded), from the first row shown.
std::vector<int32_t> ShownRows(const Node& n);
// The item at a point of a list, tree or header; -1 none.
int32_t ItemAt(const Node& n, int32_t x, int32_t y);
// Draw-item events for every item an owner-drawn list shows.
void DrawItems(BasilHandle h);
int32_t SelectedCount(const Node& n);
// A list view's columns: column `column` (-1 none) gets `width`, and
// `count` columns stay.
void SetColumn(Node& n, int32_t column, int32_t width, int32_t count);
// A list view's layout: the column header (in the report style) above
// rows of kTreeRowHeight. The column header under x, -1 none.
int32_t ListViewHeaderHeight(const Node& n);
int32_t ColumnAt(const Node& n, int32_t x);

// Simulated input (null_input.cpp).
void Simulate(BasilHandle h, const BasilInput* in);

// Rich edits (null_rich.cpp): their text, selection and formats. Each
// returns false for what is not a rich edit's own.
bool RichSetText(BasilHandle h, Node& n, int32_t prop, const std::string& text);
bool RichGetText(Node& n, int32_t prop, std::string& out);
bool RichSetNumber(Node& n, int32_t prop, double value);
bool RichGetNumber(const Node& n, int32_t prop, double& out);
void RichSelFont(Node& n, const int32_t* a, int32_t count, BasilBytes name);
// A key typed into a rich edit: the character replaces the selection.
void RichKey(BasilHandle h, Node& n, const BasilInput& in);
// String grids (null_grid.cpp).
void GridSetItemNumber(Node& n, int32_t index, int32_t prop, double value);
void GridSetItemText(Node& n, int32_t index, BasilBytes text);
void GridSetNumber(Node& n, int32_t prop, double value);
void GridDrawCells(BasilHandle h);
void GridPress(BasilHandle h, int32_t x, int32_t y);
// The release of a drag begun on the fixed cells: the line's new size or
// place is reported. Returns whether a drag ended.
bool GridRelease(BasilHandle h, int32_t x, int32_t y);
void GridKey(BasilHandle h, const BasilInput& in);
// Simulated input on scroll bars, track bars and tab controls
// (null_bars.cpp).
void BarPress(BasilHandle h, int32_t x, int32_t y);
void BarMove(BasilHandle h, int32_t x, int32_t y);
void BarRelease(BasilHandle h, int32_t x, int32_t y);
void BarKey(BasilHandle h, int32_t key);
// A tab control's tabs or options changed: a scrolled row of tabs shows
// the current tab.
void TabsChanged(Node& n);

// Row heights the null layer lays lists and trees out with.
inline constexpr int32_t kTreeRowHeight = 16;
inline constexpr int32_t kListViewHeaderHeight = 20;

}  // namespace basil::nulll
