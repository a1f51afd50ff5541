// Outlines (class 62): lines in levels, kept by the engine as tree nodes
// (objects/tree_nodes.h) and shown by the layer's tree kind, read-only.
// Two numberings meet here, each the class library's own: lines count from
// 0 (line text, line count, delete lines, Row), items from 1 (Add,
// AddChild, the selected item; item 0 is the root above the first level).
// Leading tabs of an added line give its level; a line never lies more than
// one level below the line before it (a deeper one is taken one level
// below). Every item with children shows them. The outline style and the
// options choose what a row shows besides its text (tree lines, plus and
// minus buttons, the open, closed and leaf pictures); the pictures are
// given to the layer as picture lists (objects/outline_pictures.h).
#include <algorithm>

#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/outline_pictures.h"
#include "objects/picture.h"
#include "objects/tree_nodes.h"

namespace basil {
namespace {

using enum Opd;

struct Outline : Control {
  explicit Outline(int32_t index) : Control(kOutline, index) {}
  TreeNodes lines;
  int32_t selected = -1;  // the selected line, -1 none
  int32_t itemHeight = 16;
  Str itemSeparator = Str("\\");
  uint8_t outlineStyle = 5;  // tree lines with pictures
  uint8_t scrollBars = 3;
  int32_t options = 3;        // draw the tree root, the focus rectangle
  OutlinePicture pictures[kOutlinePictureCount];

  int32_t FrameInset() const override { return 2; }
  const BasilGui* Gui() const { return handle ? OpenLayer() : nullptr; }

  void ShowAll();
  void ShowSelection() const {
    if (const BasilGui* gui = Gui()) gui->controls.set_number(handle, BASIL_PROP_ITEM_INDEX, selected);
  }
  // A new line at `i`: its parent opens.
  void ShowNew(int32_t i);
  int32_t Append(std::string_view text);
  void DeleteLine(int32_t i);
  // The style, options, item height and pictures, as the layer shows them.
  void ShowLook() const;
  void ShowPictures() const;
  // The picture beside line i: open, closed or leaf, by whether it has
  // children and shows them.
  void ShowNodePicture(int32_t i) const;
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

void Outline::ShowAll() {
  const BasilGui* gui = Gui();
  if (!gui) return;
  gui->controls.item_clear(handle);
  for (int32_t i = 0; i < lines.Count(); ++i) gui->controls.item_insert(handle, -1, lines.Parent(i), Bytes(lines[i].text));
  for (int32_t i = 0; i < lines.Count(); ++i) {
    ShowNodePicture(i);
    if (lines.ChildCount(i) == 0) continue;
    gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_HAS_CHILDREN, 1);
    gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_EXPANDED, lines[i].expanded);
  }
  ShowSelection();
}

void Outline::ShowLook() const {
  const BasilGui* gui = Gui();
  if (!gui) return;
  const OutlineParts parts = PartsOfStyle(outlineStyle);
  gui->controls.set_number(handle, BASIL_PROP_SHOW_LINES, parts.lines);
  gui->controls.set_number(handle, BASIL_PROP_SHOW_BUTTONS, parts.buttons);
  gui->controls.set_number(handle, BASIL_PROP_SHOW_ROOT, (options & 1) != 0);
  gui->controls.set_number(handle, BASIL_PROP_FOCUS_RECT, (options & 2) != 0);
  gui->controls.set_number(handle, BASIL_PROP_ITEM_HEIGHT, itemHeight);
  ShowPictures();
}

void Outline::ShowPictures() const {
  const BasilGui* gui = Gui();
  if (!gui) return;
  const OutlineParts parts = PartsOfStyle(outlineStyle);
  const bool stretch = (options & 4) != 0;
  auto give = [&](int32_t list, bool shown, std::initializer_list<int32_t> which) {
    PictureCell cell;
    if (shown) cell = PictureList(pictures, which, stretch ? itemHeight : 0);
    const int32_t a[] = {list, cell.width, cell.height, cell.count};
    gui->controls.invoke(handle, BASIL_ACT_SET_IMAGES, a, 4, Bytes(cell.pixels));
  };
  give(0, parts.pictures, {kPictureClosed, kPictureOpen, kPictureLeaf});
  give(2, parts.buttons, {kPicturePlus, kPictureMinus});
  for (int32_t i = 0; i < lines.Count(); ++i) ShowNodePicture(i);
}

void Outline::ShowNodePicture(int32_t i) const {
  const BasilGui* gui = Gui();
  if (!gui || !lines.Valid(i)) return;
  // The node list holds closed, open and leaf, in that order.
  const int32_t picture = lines.ChildCount(i) == 0 ? 2 : (lines[i].expanded ? 1 : 0);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_IMAGE, picture);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_SELECTED_IMAGE, picture);
}

void Outline::ShowNew(int32_t i) {
  const int32_t parent = lines.Parent(i);
  if (parent >= 0) lines[parent].expanded = true;
  if (selected >= i) ++selected;
  const BasilGui* gui = Gui();
  if (!gui) return;
  gui->controls.item_insert(handle, lines.SiblingPosition(i), parent, Bytes(lines[i].text));
  ShowNodePicture(i);
  if (parent >= 0) {
    gui->controls.item_set_number(handle, parent, BASIL_PROP_ITEM_HAS_CHILDREN, 1);
    gui->controls.item_set_number(handle, parent, BASIL_PROP_ITEM_EXPANDED, 1);
    ShowNodePicture(parent);
  }
}

// A line of the text form: its leading tabs are its level.
int32_t Outline::Append(std::string_view text) {
  int32_t level = 0;
  while (static_cast<size_t>(level) < text.size() && text[static_cast<size_t>(level)] == '\t') ++level;
  text.remove_prefix(static_cast<size_t>(level));
  const int32_t last = lines.Count() - 1;
  level = std::min(level, last < 0 ? 0 : lines[last].level + 1);
  int32_t parent = last;
  while (parent >= 0 && lines[parent].level >= level) --parent;
  const int32_t at = parent < 0 ? lines.AddTop(Str(text), false) : lines.AddChild(parent, Str(text), false);
  ShowNew(at);
  return at;
}

// One line goes; its children move up one level, so every other line keeps
// its place and its text.
void Outline::DeleteLine(int32_t i) {
  const int32_t end = lines.SubtreeEnd(i);
  for (int32_t k = i + 1; k < end; ++k) --lines[k].level;
  lines.Delete(i);
  if (selected == i) selected = -1;
  else if (selected > i) --selected;
  ShowAll();
}

void Outline::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  switch (kind) {
    case BASIL_EV_SELECT:
      selected = lines.Valid(e.key) ? e.key : -1;
      ShowSelection();
      return;
    case BASIL_EV_EXPAND:
      if (lines.Valid(e.key)) lines[e.key].expanded = e.button != 0;
      ShowNodePicture(e.key);
      return;
    case BASIL_EV_EDITING: e.answer = 0; return;  // lines change only through the program
    default: DispatchStandard(rt, *this, kind, e);
  }
}

Object* CreateOutline(Runtime& rt, int32_t index) {
  auto* o = static_cast<Outline*>(MakeControl<Outline>(rt, index, BASIL_KIND_TREE_VIEW, {121, 97, kClWindow}));
  if (const BasilGui* gui = o->Gui()) {
    gui->controls.set_number(o->handle, BASIL_PROP_READ_ONLY, 1);
    gui->controls.set_number(o->handle, BASIL_PROP_BORDER_STYLE, 1);
  }
  o->ShowLook();
  return o;
}

Outline& O(MemberCall& c) { return static_cast<Outline&>(c.self); }

[[noreturn]] void InvalidIndex() { Fail("Invalid outline index"); }

// Item numbers: 1 the first line; 0 the root.
int32_t LineOfItem(Outline& o, int32_t item) {
  if (item < 0 || item > o.lines.Count()) InvalidIndex();
  return item - 1;
}

void AddLines(MemberCall& c) {
  for (const Operand& item : c.items) O(c).Append(item.isText ? item.text.view() : std::string_view());
}

void Clear(MemberCall& c) {
  O(c).lines.Clear();
  O(c).selected = -1;
  O(c).ShowAll();
}

void LineCount(MemberCall& c) { c.Push(O(c).lines.Count()); }

// Element k deletes line (number - k): every number names a line as it
// was before the statement. A number naming no line is passed over.
void DeleteLines(MemberCall& c) {
  for (size_t k = 0; k < c.items.size(); ++k) {
    const Operand& item = c.items[k];
    const int64_t line = static_cast<int64_t>(TruncInt32(item.isText ? 0 : item.num)) - static_cast<int64_t>(k);
    if (line >= 0 && line < O(c).lines.Count()) O(c).DeleteLine(static_cast<int32_t>(line));
  }
}

// AddChild: the last child of the item; Add: the last item at the item's
// level (item 0 adds at the first level either way).
void AddChild(MemberCall& c) {
  Outline& o = O(c);
  const int32_t parent = LineOfItem(o, c.Int(0));
  o.ShowNew(parent < 0 ? o.lines.AddTop(c.Text(1), false) : o.lines.AddChild(parent, c.Text(1), false));
}
void Add(MemberCall& c) {
  Outline& o = O(c);
  const int32_t line = LineOfItem(o, c.Int(0));
  const int32_t parent = line < 0 ? -1 : o.lines.Parent(line);
  o.ShowNew(parent < 0 ? o.lines.AddTop(c.Text(1), false) : o.lines.AddChild(parent, c.Text(1), false));
}

// Line text. The query gives the line in the text form, its level's tabs
// before its text; the statement keeps the line's level and takes the text
// after any leading tabs. A line that does not exist is passed over by the
// statement and the list index error of the query.
void SetLine(MemberCall& c) {
  Outline& o = O(c);
  const int32_t i = c.Int(0);
  if (!o.lines.Valid(i)) return;
  std::string_view text = c.Text(1).view();
  while (!text.empty() && text.front() == '\t') text.remove_prefix(1);
  o.lines[i].text = Str(text);
  if (const BasilGui* gui = o.Gui()) gui->controls.item_set_text(o.handle, i, Bytes(text));
}
void GetLine(MemberCall& c) {
  Outline& o = O(c);
  if (!o.lines.Valid(c.Int(0))) Fail("List index out of bounds (%d)", c.Int(0));
  c.Push(Str(std::string(static_cast<size_t>(o.lines[c.Int(0)].level), '\t') + std::string(o.lines[c.Int(0)].text.view())));
}

void SetRow(MemberCall& c) {
  Outline& o = O(c);
  if (!o.lines.Valid(c.Int(0))) Fail("Grid index out of range");
  o.selected = c.Int(0);
  o.ShowSelection();
}
void GetRow(MemberCall& c) { c.Push(O(c).selected < 0 ? 0 : O(c).selected); }
void SetSelectedItem(MemberCall& c) {
  Outline& o = O(c);
  o.selected = LineOfItem(o, c.Int(0));
  o.ShowSelection();
}
void GetSelectedItem(MemberCall& c) { c.Push(O(c).selected + 1); }

void SetItemHeight(MemberCall& c) {
  if (c.Int(0) <= 0) return;
  O(c).itemHeight = std::min(c.Int(0), kMaxItemHeight);
  O(c).ShowLook();
}
void GetItemHeight(MemberCall& c) { c.Push(O(c).itemHeight); }
void SetSeparator(MemberCall& c) { O(c).itemSeparator = c.Text(0); }
void GetSeparator(MemberCall& c) { c.Push(O(c).itemSeparator); }
void SetStyle(MemberCall& c) {
  O(c).outlineStyle = static_cast<uint8_t>(c.Int(0));
  O(c).ShowLook();
}
void GetStyle(MemberCall& c) { c.Push(O(c).outlineStyle); }
void SetScrollBars(MemberCall& c) { O(c).scrollBars = static_cast<uint8_t>(c.Int(0) & 3); }
void GetScrollBars(MemberCall& c) { c.Push(O(c).scrollBars); }

void ChangeOptions(MemberCall& c, bool include) {
  for (const Operand& item : c.items) {
    const int32_t o = TruncInt32(item.isText ? 0 : item.num) & 0xFF;
    if (o > 2) continue;
    if (include) O(c).options |= 1 << o;
    else O(c).options &= ~(1 << o);
  }
  O(c).ShowLook();
}
void IncludeOptions(MemberCall& c) { ChangeOptions(c, true); }
void ExcludeOptions(MemberCall& c) { ChangeOptions(c, false); }

// Pictures: a file that cannot be read is the stream error, one that
// holds no picture the bitmap error; a resource that cannot be loaded is
// passed over.
void PictureFile(MemberCall& c) {
  O(c).pictures[c.row.arg] = DecodeOutlinePicture(Layer(c.rt), ReadPictureFile(c.Text(0).view()));
  O(c).ShowPictures();
}
void PictureResource(MemberCall& c) {
  try {
    O(c).pictures[c.row.arg] = DecodeOutlinePicture(Layer(c.rt), ResourcePicture(c.rt, c.Int(0)));
  } catch (const RunError&) {
    return;
  }
  O(c).ShowPictures();
}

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
    Vocab(11, V::kBorderStyle),
    Vocab(12, V::kColor),
    Prop(13, "itemheight", kNum, SetItemHeight, GetItemHeight),
    Prop(14, "itemseparator", kText, SetSeparator, GetSeparator),
    Prop(15, "outlinestyle", kEnum, SetStyle, GetStyle),
    Stmt(16, "pictureclosed", PictureFile, Ops({kText}), 0),
    Stmt(17, "pictureleaf", PictureFile, Ops({kText}), 1),
    Stmt(18, "pictureminus", PictureFile, Ops({kText}), 2),
    Stmt(19, "pictureopen", PictureFile, Ops({kText}), 3),
    Stmt(20, "pictureplus", PictureFile, Ops({kText}), 4),
    Stmt(21, "pictureclosedres", PictureResource, Ops({kResource}), 0),
    Stmt(22, "pictureleafres", PictureResource, Ops({kResource}), 1),
    Stmt(23, "pictureminusres", PictureResource, Ops({kResource}), 2),
    Stmt(24, "pictureopenres", PictureResource, Ops({kResource}), 3),
    Stmt(25, "pictureplusres", PictureResource, Ops({kResource}), 4),
    Prop(26, "scrollbars", kEnum, SetScrollBars, GetScrollBars),
    Vocab(27, V::kTabOrder),
    Vocab(28, V::kFont),
    Vocab(29, V::kPopupMenu),
    Stmt(30, "addlines", AddLines, Ops({kItems})),
    Stmt(31, "includeoptions", IncludeOptions, Ops({kItems})),
    Query(32, "linecount", LineCount),
    Stmt(33, "clear", Clear),
    Stmt(34, "deletelines", DeleteLines, Ops({kItems})),
    Stmt(35, "excludeoptions", ExcludeOptions, Ops({kItems})),
    On(36, kOnClick),
    On(37, kOnDblClick),
    Prop(38, "row", kNum, SetRow, GetRow),
    Prop(39, "selecteditem", kNum, SetSelectedItem, GetSelectedItem),
    Stmt(40, "addchild", AddChild, Ops({kNum, kText})),
    Stmt(41, "add", Add, Ops({kNum, kText})),
    Both(42, "lines", SetLine, Ops({kNum, kText}), GetLine, Ops({kRound})),
    Vocab(43, V::kHandle),
    Vocab(44, V::kTag),
};
const MemberTable kOutlineMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kOutlineBinding{kOutline, CreateOutline, &kOutlineMembers};

}  // namespace basil
