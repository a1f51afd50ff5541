// Tree views (class 83): the nodes (objects/tree_nodes.h) are the
// engine's, named by absolute index. The engine runs the class library's
// vetoes: a selection, an expansion or a collapse, whether the program or
// the user asks for it, first asks the changing, expanding or collapsing
// handler, and happens only when it allows; then the changed, expanded or
// collapsed handler runs. What the user did the layer already shows; a
// vetoed change is set back.
#include <cerrno>
#include <cstring>

#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/image_lists.h"
#include "objects/item_lists.h"
#include "objects/picture.h"
#include "objects/tree_nodes.h"
#include "platform/files.h"

namespace basil {
namespace {

using enum Opd;

enum SortType : uint8_t { kStNone, kStData, kStText, kStBoth };

struct TreeView : Control {
  explicit TreeView(int32_t index) : Control(kTreeView, index) {}
  TreeNodes nodes;
  int32_t selected = -1;
  uint8_t sortType = kStNone;
  std::string editedText;  // the text an edited event hands back to the layer
  // The image lists given to Images and StateImages; null for none.
  Object* imageLists[2] = {nullptr, nullptr};

  int32_t FrameInset() const override { return 2; }
  bool Sorted() const { return sortType == kStText || sortType == kStBoth; }
  const BasilGui* Gui() const { return handle ? OpenLayer() : nullptr; }

  // Tells the layer of node `i`, just made.
  void ShowNew(Runtime& rt, int32_t i);
  // The layer shows every node again (after sorting or loading).
  void ShowAll();
  void ShowSelection();
  // The layer shows list `which` (0 Images, 1 StateImages) as it is now.
  void ShowImageList(int which);
  // The layer shows node `i`'s image indexes (when there is a list to
  // show them from).
  void ShowNodeImages(int32_t i);
  // A handler of (node, allow, sender) that may veto; true when allowed.
  bool Allows(Runtime& rt, EventSlot slot, int32_t node);
  void Notify(Runtime& rt, EventSlot slot, int32_t node);

  void Select(Runtime& rt, int32_t node);
  void Expand(Runtime& rt, int32_t node, bool open, bool recurse);
  void DeleteNode(Runtime& rt, int32_t node);

  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

void TreeView::ShowNew(Runtime& rt, int32_t i) {
  if (const BasilGui* gui = Gui()) {
    gui->controls.item_insert(handle, nodes.SiblingPosition(i), nodes.Parent(i), Bytes(nodes[i].text));
    const int32_t parent = nodes.Parent(i);
    if (parent >= 0) gui->controls.item_set_number(handle, parent, BASIL_PROP_ITEM_HAS_CHILDREN, 1);
  }
  if (selected >= i) ++selected;
  ShowNodeImages(i);
  Notify(rt, kOnGetImageIndex, i);
}

void TreeView::ShowImageList(int which) {
  const BasilGui* gui = Gui();
  if (!gui) return;
  const LayerImages images = imageLists[which] ? ImagesForLayer(*imageLists[which]) : LayerImages{};
  const int32_t args[] = {which, images.width, images.height, images.count};
  gui->controls.invoke(handle, BASIL_ACT_SET_IMAGES, args, 4, BasilBytes{images.pixels.data(), images.pixels.size()});
}

void TreeView::ShowNodeImages(int32_t i) {
  const BasilGui* gui = Gui();
  if (!gui || !nodes.Valid(i) || (!imageLists[0] && !imageLists[1])) return;
  const TreeNode& node = nodes[i];
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_IMAGE, node.imageIndex);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_SELECTED_IMAGE, node.selectedIndex);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_STATE_IMAGE, node.stateIndex);
}

void TreeView::ShowAll() {
  const BasilGui* gui = Gui();
  if (!gui) return;
  gui->controls.item_clear(handle);
  for (int32_t i = 0; i < nodes.Count(); ++i)
    gui->controls.item_insert(handle, -1, nodes.Parent(i), Bytes(nodes[i].text));
  for (int32_t i = 0; i < nodes.Count(); ++i) {
    if (nodes[i].hasChildren) gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_HAS_CHILDREN, 1);
    if (nodes[i].expanded) gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_EXPANDED, 1);
    ShowNodeImages(i);
  }
  ShowSelection();
}

void TreeView::ShowSelection() {
  if (const BasilGui* gui = Gui()) gui->controls.set_number(handle, BASIL_PROP_ITEM_INDEX, selected);
}

bool TreeView::Allows(Runtime& rt, EventSlot slot, int32_t node) {
  if (!handlers[slot]) return true;
  EventArgs a(rt);
  a.Num(node).Num(1);
  Fire(rt, *this, slot, a);
  try {
    return (TruncInt32(rt.NumSlot(a.Frame(), 1)) & 0xFF) != 0;
  } catch (const RunError&) {
    return true;
  }
}

void TreeView::Notify(Runtime& rt, EventSlot slot, int32_t node) {
  if (!handlers[slot]) return;
  EventArgs a(rt);
  a.Num(node);
  Fire(rt, *this, slot, a);
}

void TreeView::Select(Runtime& rt, int32_t node) {
  if (node == selected) return;
  if (!Allows(rt, kOnChanging, node)) return ShowSelection();
  selected = node;
  ShowSelection();
  Notify(rt, kOnChange, node);
  if (node >= 0) Notify(rt, kOnGetSelectedIndex, node);
}

// Only a node with children (or with its expand button shown) opens and
// closes; with `recurse` its whole subtree does.
void TreeView::Expand(Runtime& rt, int32_t node, bool open, bool recurse) {
  if (!nodes.Valid(node)) return;
  const bool parent = nodes[node].hasChildren || nodes.ChildCount(node) > 0;
  if (parent && nodes[node].expanded != open) {
    if (!Allows(rt, open ? kOnExpanding : kOnCollapsing, node)) {
      if (const BasilGui* gui = Gui()) gui->controls.item_set_number(handle, node, BASIL_PROP_ITEM_EXPANDED, nodes[node].expanded);
      return;
    }
    if (!nodes.Valid(node)) return;  // the handler changed the tree
    nodes[node].expanded = open;
    if (const BasilGui* gui = Gui()) gui->controls.item_set_number(handle, node, BASIL_PROP_ITEM_EXPANDED, open);
    Notify(rt, open ? kOnExpanded : kOnCollapsed, node);
  }
  if (!recurse) return;
  // The whole subtree, in display order (handlers may change the tree
  // meanwhile: the bounds are taken again each time).
  for (int32_t c = node + 1; nodes.Valid(node) && c < nodes.SubtreeEnd(node); ++c) Expand(rt, c, open, false);
}

// The deletion handler runs for the node and each of its descendants, with
// the indexes they have before any of them goes.
void TreeView::DeleteNode(Runtime& rt, int32_t node) {
  const int32_t end = nodes.SubtreeEnd(node);
  for (int32_t i = node; i < end; ++i) Notify(rt, kOnDeletion, i);
  if (!nodes.Valid(node) || nodes.SubtreeEnd(node) != end) return;  // the handlers changed the tree
  const int32_t parent = nodes.Parent(node);
  const int32_t gone = nodes.Delete(node);
  const BasilGui* gui = Gui();
  if (gui) gui->controls.item_remove(handle, node);
  if (gui && parent >= 0 && !nodes[parent].hasChildren)
    gui->controls.item_set_number(handle, parent, BASIL_PROP_ITEM_HAS_CHILDREN, 0);
  if (selected >= node + gone) selected -= gone;
  else if (selected >= node) selected = -1;
}

void TreeView::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  switch (kind) {
    case BASIL_EV_SELECT:
      if (e.key == -1 || nodes.Valid(e.key)) Select(rt, e.key);
      return;
    case BASIL_EV_EXPAND:
      if (nodes.Valid(e.key)) Expand(rt, e.key, e.button != 0, false);
      return;
    case BASIL_EV_EDITING:
      e.answer = nodes.Valid(e.key) && Allows(rt, kOnEditing, e.key);
      return;
    case BASIL_EV_EDITED: {
      if (!nodes.Valid(e.key)) return;
      Str text = ToStr(e.text);
      if (handlers[kOnEdited]) {
        EventArgs a(rt);
        a.Num(e.key).Text(text);
        Fire(rt, *this, kOnEdited, a);
        text = rt.StrSlot(a.Frame(), 1);
      }
      if (!nodes.Valid(e.key)) return;
      nodes[e.key].text = text;
      editedText = text.str();
      e.text = Bytes(editedText);
      return;
    }
    default: DispatchStandard(rt, *this, kind, e);
  }
}

Object* CreateTreeView(Runtime& rt, int32_t index) {
  Object* t = MakeControl<TreeView>(rt, index, BASIL_KIND_TREE_VIEW, {121, 97, kClWindow});
  const BasilGui& gui = Layer(rt);
  gui.controls.set_number(t->handle, BASIL_PROP_BORDER_STYLE, 1);
  gui.controls.set_number(t->handle, BASIL_PROP_HIDE_SELECTION, 0);
  return t;
}

TreeView& T(MemberCall& c) { return static_cast<TreeView&>(c.self); }

// A node the index names, or the platform's list index error.
int32_t Node(MemberCall& c, int32_t index) {
  if (!T(c).nodes.Valid(index)) ListIndexError(index);
  return index;
}

Str TextOf(const Operand& o) { return o.isText ? o.text : Str(); }

void AddNodes(MemberCall& c) {
  TreeView& t = T(c);
  for (const Operand& item : c.items) t.ShowNew(c.rt, t.nodes.AddTop(TextOf(item), t.Sorted()));
}

// Operands: an ignored byte, the parent, the texts.
void AddChildren(MemberCall& c) {
  TreeView& t = T(c);
  const int32_t parent = Node(c, c.Int(1));
  for (const Operand& item : c.items) t.ShowNew(c.rt, t.nodes.AddChild(parent, TextOf(item), t.Sorted()));
}

void InsertNode(MemberCall& c) {
  TreeView& t = T(c);
  t.ShowNew(c.rt, t.nodes.InsertBefore(Node(c, c.Int(0)), c.Text(1)));
}

void Sort(MemberCall& c) {
  TreeView& t = T(c);
  const uint32_t selectedId = t.nodes.Valid(t.selected) ? t.nodes[t.selected].id : 0;
  t.nodes.Sort();
  t.selected = -1;
  for (int32_t i = 0; i < t.nodes.Count(); ++i)
    if (selectedId && t.nodes[i].id == selectedId) t.selected = i;
  t.ShowAll();
}

// Element k deletes the node at its number less k; numbers that name no
// node then are skipped.
void DeleteNodes(MemberCall& c) {
  TreeView& t = T(c);
  int32_t k = 0;
  for (const Operand& item : c.items) {
    const int64_t at = static_cast<int64_t>(item.isText ? 0 : TruncInt32(item.num)) - k++;
    if (at >= 0 && at < t.nodes.Count()) t.DeleteNode(c.rt, static_cast<int32_t>(at));
  }
}

void NodeCount(MemberCall& c) { c.Push(T(c).nodes.Count()); }

void ExpandNode(MemberCall& c) { T(c).Expand(c.rt, Node(c, c.Int(0)), c.row.arg != 0, c.Bool(1)); }

void ExpandAll(MemberCall& c) {
  TreeView& t = T(c);
  for (int32_t i = 0; i < t.nodes.Count(); i = t.nodes.SubtreeEnd(i)) t.Expand(c.rt, i, c.row.arg != 0, true);
}

enum NodeProperty : uint8_t {
  kNodeText, kNodeImage, kNodeState, kNodeSelectedImage, kNodeChildren, kNodeLevel, kNodeShown, kNodeHasChildren,
  kNodeSelected, kNodeHandle,
};

// Operands: node, sub-code, value. A node that does not exist changes
// nothing.
void SetNode(MemberCall& c) {
  TreeView& t = T(c);
  const int32_t i = c.Int(0);
  if (!t.nodes.Valid(i)) return;
  const Operand& v = c.args[2];
  const int32_t n = v.isText ? 0 : TruncInt32(v.num);
  TreeNode& node = t.nodes[i];
  const BasilGui* gui = t.Gui();
  switch (c.Int(1)) {
    case kNodeText:
      node.text = TextOf(v);
      if (gui) gui->controls.item_set_text(t.handle, i, Bytes(node.text));
      break;
    case kNodeImage: node.imageIndex = n, t.ShowNodeImages(i); break;
    case kNodeState: node.stateIndex = n, t.ShowNodeImages(i); break;
    case kNodeSelectedImage: node.selectedIndex = n, t.ShowNodeImages(i); break;
    case kNodeHasChildren:
      node.hasChildren = (n & 0xFF) != 0;
      if (gui) gui->controls.item_set_number(t.handle, i, BASIL_PROP_ITEM_HAS_CHILDREN, node.hasChildren);
      break;
    case kNodeSelected:
      if (n & 0xFF) t.Select(c.rt, i);
      else if (t.selected == i) t.Select(c.rt, -1);
      break;
    default: break;
  }
}

// The item handle of a node: a number of its own while it lives.
constexpr int32_t kFirstNodeHandle = 0x00600000;

void GetNode(MemberCall& c) {
  TreeView& t = T(c);
  const int32_t i = Node(c, c.Int(0));
  const TreeNode& node = t.nodes[i];
  switch (c.Int(1)) {
    case kNodeText: return c.Push(node.text);
    case kNodeImage: return c.Push(node.imageIndex);
    case kNodeState: return c.Push(node.stateIndex);
    case kNodeSelectedImage: return c.Push(node.selectedIndex);
    case kNodeChildren: return c.Push(t.nodes.ChildCount(i));
    case kNodeLevel: return c.Push(node.level);
    case kNodeShown: return c.Push(t.nodes.Shown(i) ? 1 : 0);
    case kNodeHasChildren: return c.Push(node.hasChildren ? 1 : 0);
    case kNodeSelected: return c.Push(t.selected == i ? 1 : 0);
    case kNodeHandle: return c.Push(kFirstNodeHandle + static_cast<double>(node.id) * 4);
    default: return c.Push(0);
  }
}

void NodeAt(MemberCall& c) {
  const int32_t at[2] = {c.Int(0), c.Int(1)};
  c.Push(Layer(c.rt).controls.invoke(c.self.handle, BASIL_ACT_ITEM_AT, at, 2, {}));
}

void LoadNodes(MemberCall& c) {
  TreeView& t = T(c);
  const std::string text = ReadPictureFile(c.Text(0).view());
  TreeNodes::LoadError error;
  if (!TreeNodes::Load(text, t.nodes, &error))
    Fail("Invalid level (%d) for item \"%s\"", error.level, error.text.c_str());
  t.selected = -1;
  t.ShowAll();
}

void SaveNodes(MemberCall& c) {
  if (!WriteWholeFile(c.Text(0).view(), T(c).nodes.Save()))
    Fail("Cannot create file \"%s\". %s", c.Text(0).str().c_str(), std::strerror(errno ? errno : ENOENT));
}

void SetTop(MemberCall& c) {
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_TOP_INDEX, Node(c, c.Int(0)));
}
void GetTop(MemberCall& c) {
  if (T(c).nodes.Count() == 0) return c.Push(-1);
  c.Push(Layer(c.rt).controls.get_number(c.self.handle, BASIL_PROP_TOP_INDEX));
}

void ClearNodes(MemberCall& c) {
  TreeView& t = T(c);
  for (int32_t i = 0; i < t.nodes.Count(); ++i) t.Notify(c.rt, kOnDeletion, i);
  t.nodes.Clear();
  t.selected = -1;
  if (const BasilGui* gui = t.Gui()) gui->controls.item_clear(t.handle);
}

void SelectNode(MemberCall& c) { T(c).Select(c.rt, Node(c, c.Int(0))); }
void GetSelectedNode(MemberCall& c) { c.Push(T(c).selected); }

// Sorting by text sorts the nodes there are, and new nodes go in order.
void SetSortType(MemberCall& c) {
  TreeView& t = T(c);
  t.sortType = static_cast<uint8_t>(c.Int(0));
  if (t.Sorted()) Sort(c);
}
void GetSortType(MemberCall& c) { c.Push(T(c).sortType); }

// The tree shows the list's pictures beside its nodes, and follows every
// change of the list.
void SetImages(MemberCall& c) {
  Object& list = c.Obj(0);
  if (list.cls != kImageList) Fail("Invalid class typecast");
  TreeView& t = T(c);
  const int which = c.row.arg;
  if (t.imageLists[which] == &list) return;
  if (t.imageLists[which]) UnwatchImageList(*t.imageLists[which], t, which);
  t.imageLists[which] = &list;
  WatchImageList(list, t, which, [&t, which] { t.ShowImageList(which); });
  t.ShowImageList(which);
  for (int32_t i = 0; i < t.nodes.Count(); ++i) t.ShowNodeImages(i);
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
    Vocab(13, V::kFont),
    LayerNumber(14, "hideselection", kBool, BASIL_PROP_HIDE_SELECTION),
    LayerNumber(15, "indent", kNum, BASIL_PROP_INDENT),
    LayerNumber(16, "readonly", kBool, BASIL_PROP_READ_ONLY),
    LayerNumber(17, "showbuttons", kBool, BASIL_PROP_SHOW_BUTTONS),
    LayerNumber(18, "showlines", kBool, BASIL_PROP_SHOW_LINES),
    LayerNumber(19, "showroot", kBool, BASIL_PROP_SHOW_ROOT),
    Prop(20, "sorttype", kEnum, SetSortType, GetSortType),
    Vocab(21, V::kTabOrder),
    Stmt(22, "images", SetImages, Ops({kObject}), 0),
    Stmt(23, "stateimages", SetImages, Ops({kObject}), 1),
    Vocab(24, V::kPopupMenu),
    Stmt(25, "addnodes", AddNodes, Ops({kItems})),
    Stmt(26, "addchildren", AddChildren, Ops({kByte, kNum, kItems})),
    Stmt(27, "insertnode", InsertNode, Ops({kNum, kText})),
    Stmt(28, "sort", Sort),
    Stmt(29, "deletenodes", DeleteNodes, Ops({kItems})),
    Query(30, "nodecount", NodeCount),
    Stmt(31, "expand", ExpandNode, Ops({kNum, kBool}), 1),
    Stmt(32, "collapse", ExpandNode, Ops({kNum, kBool}), 0),
    Both(33, "node", SetNode, Ops({kNum, kByte, kValue}), GetNode, Ops({kNum, kByte})),
    On(34, kOnChange),
    On(35, kOnChanging),
    On(36, kOnCollapsed),
    On(37, kOnCollapsing),
    On(38, kOnDeletion),
    On(39, kOnEdited),
    On(40, kOnEditing),
    On(41, kOnExpanded),
    On(42, kOnExpanding),
    On(43, kOnGetImageIndex),
    On(44, kOnGetSelectedIndex),
    On(45, kOnClick),
    On(46, kOnDblClick),
    On(47, kOnMouseDown),
    On(48, kOnMouseMove),
    On(49, kOnMouseUp),
    On(50, kOnKeyDown),
    On(51, kOnKeyPress),
    On(52, kOnKeyUp),
    Both(53, "nodeat", Nothing, Ops({kDiscard, kDiscard}), NodeAt, Ops({kNum, kNum})),
    Stmt(54, "collapseall", ExpandAll, {}, 0),
    Stmt(55, "expandall", ExpandAll, {}, 1),
    Stmt(56, "loadfromfile", LoadNodes, Ops({kText})),
    Stmt(57, "savetofile", SaveNodes, Ops({kText})),
    Both(58, "topitem", SetTop, Ops({kNum}), GetTop),
    Stmt(59, "clear", ClearNodes),
    Both(60, "select", SelectNode, Ops({kNum}), GetSelectedNode),
    Vocab(61, V::kHandle),
    Vocab(62, V::kTag),
};
const MemberTable kTreeViewMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kTreeViewBinding{kTreeView, CreateTreeView, &kTreeViewMembers};

}  // namespace basil
