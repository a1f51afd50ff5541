// Directory trees (class 55, a fixed table of 21): the folders of the
// program's drives as tree nodes (objects/tree_nodes.h), shown by the
// window layer's tree. The engine reads the disk itself, at once: the
// drives when the tree is first given a parent or asked for a folder, a
// folder's sub-folders when it is first opened or a path leads through it.
// A drive's whole tree is never read at once (the root of the host's file
// system would be every folder of the machine), so ExpandAll opens the
// folders read so far, reading one level below them.
#include <set>
#include <string>

#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/dir_tree_folders.h"
#include "objects/font_members.h"
#include "objects/item_lists.h"
#include "objects/tree_nodes.h"
#include "platform/files.h"

namespace basil {
namespace {

using enum Opd;

// Drive types, by the ordinals programs use. The engine's drives are all
// folders of the host's disks: fixed drives.
enum DriveType : uint8_t { kDrtUnknown, kDrtRemovable, kDrtFixed, kDrtRemote, kDrtCDRom, kDrtRamDisk };

constexpr int16_t kCrHourGlass = -11;

struct DirTree : Control {
  explicit DirTree(int32_t index) : Control(kDirTree, index) {}
  TreeNodes nodes;
  int32_t selected = -1;
  std::set<uint32_t> read;  // the nodes whose sub-folders are read
  uint8_t dirTypes = 1 << kDtNormal;
  uint8_t driveTypes = 0x3F;
  bool fastLoad = false, readOnStart = true;
  bool built = false;
  Str initialDirectory;

  int32_t FrameInset() const override { return 2; }
  const BasilGui* Gui() const { return handle ? OpenLayer() : nullptr; }
  void Parented() override {
    if (!built && run) Build(*run, true);
  }

  // The drives again, nothing read below them; with `current` the
  // process's current folder is selected.
  void Build(Runtime& rt, bool current);
  void Ensure(Runtime& rt) {
    if (!built) Build(rt, true);
  }
  std::string HostPath(int32_t i) const;
  std::string WindowsPath(int32_t i) const;
  void ReadChildren(int32_t i);
  void Expand(int32_t i, bool open);
  // Selects node i; the change handler runs when `notify` says.
  void Select(Runtime& rt, int32_t i, bool notify = true);
  // Selects the folder a host path names, reading the folders on the way;
  // false when the tree does not show it.
  bool SelectPath(Runtime& rt, const std::string& hostPath, bool notify = true);
  // Reads the tree again, keeping the selected folder when it still shows
  // (the change handler runs only when it does not).
  void Rebuild(Runtime& rt);
  void ShowSelection() {
    if (const BasilGui* gui = Gui()) gui->controls.set_number(handle, BASIL_PROP_ITEM_INDEX, selected);
  }

  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

void DirTree::Build(Runtime& rt, bool current) {
  built = true;
  nodes.Clear();
  read.clear();
  selected = -1;
  if (const BasilGui* gui = Gui()) gui->controls.item_clear(handle);
  if (driveTypes & (1 << kDrtFixed)) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (DriveRoot(letter).empty()) continue;
      const int32_t i = nodes.AddTop(Str(std::string{letter, ':', '\\'}), false);
      nodes[i].hasChildren = true;
      if (const BasilGui* gui = Gui()) {
        gui->controls.item_insert(handle, -1, -1, Bytes(nodes[i].text.view()));
        gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_HAS_CHILDREN, 1);
      }
    }
  }
  if (current) SelectPath(rt, ResolveName("."));
  ShowSelection();
}

std::string DirTree::HostPath(int32_t i) const {
  std::string path;
  for (; i >= 0; i = nodes.Parent(i)) {
    if (nodes[i].level == 0) return DriveRoot(nodes[i].text.view()[0]) + path;
    path = "/" + nodes[i].text.str() + path;
  }
  return path;
}

std::string DirTree::WindowsPath(int32_t i) const {
  std::string path;
  for (; i >= 0; i = nodes.Parent(i)) {
    if (nodes[i].level == 0) return nodes[i].text.str() + path;
    path = nodes[i].text.str() + (path.empty() ? "" : "\\") + path;
  }
  return path;
}

void DirTree::ReadChildren(int32_t i) {
  if (!nodes.Valid(i) || read.count(nodes[i].id)) return;
  read.insert(nodes[i].id);
  const std::string host = HostPath(i);
  const BasilGui* gui = Gui();
  for (const std::string& name : SubFolders(host, dirTypes)) {
    const int32_t k = nodes.AddChild(i, Str(name), false);
    if (selected >= k) ++selected;
    // Without FastLoad a folder shows its expand button only when it has
    // sub-folders to show.
    nodes[k].hasChildren = fastLoad || !SubFolders(host + (host.back() == '/' ? "" : "/") + name, dirTypes, 1).empty();
    if (gui) {
      gui->controls.item_insert(handle, -1, i, Bytes(nodes[k].text.view()));
      gui->controls.item_set_number(handle, k, BASIL_PROP_ITEM_HAS_CHILDREN, nodes[k].hasChildren);
    }
  }
  nodes[i].hasChildren = nodes.ChildCount(i) > 0;
  if (gui) gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_HAS_CHILDREN, nodes[i].hasChildren);
}

void DirTree::Expand(int32_t i, bool open) {
  if (!nodes.Valid(i)) return;
  if (open) ReadChildren(i);
  nodes[i].expanded = open && nodes.ChildCount(i) > 0;
  if (const BasilGui* gui = Gui()) gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_EXPANDED, nodes[i].expanded);
}

void DirTree::Select(Runtime& rt, int32_t i, bool notify) {
  if (i == selected) return;
  selected = i;
  ShowSelection();
  if (notify) FireNotify(rt, *this, kOnChange);
}

void DirTree::Rebuild(Runtime& rt) {
  const std::string current = nodes.Valid(selected) ? HostPath(selected) : std::string();
  Build(rt, false);
  if (!SelectPath(rt, current, false) && !current.empty()) FireNotify(rt, *this, kOnChange);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if ((a[k] | (a[k] >= 'A' && a[k] <= 'Z' ? 32 : 0)) != (b[k] | (b[k] >= 'A' && b[k] <= 'Z' ? 32 : 0))) return false;
  return true;
}

bool DirTree::SelectPath(Runtime& rt, const std::string& hostPath, bool notify) {
  if (hostPath.empty()) return false;
  const std::string windows = WindowsName(hostPath);
  if (windows.size() < 3 || windows[1] != ':') return false;
  int32_t node = -1;
  for (int32_t i = 0; i < nodes.Count(); i = nodes.SubtreeEnd(i))
    if (SameNameIgnoringCase(nodes[i].text.view().substr(0, 2), std::string_view(windows).substr(0, 2))) node = i;
  if (node < 0) return false;
  size_t at = 3;
  while (at < windows.size()) {
    size_t end = windows.find('\\', at);
    if (end == std::string::npos) end = windows.size();
    const std::string_view part = std::string_view(windows).substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    ReadChildren(node);
    int32_t found = -1;
    for (int32_t c = node + 1; c < nodes.SubtreeEnd(node); c = nodes.SubtreeEnd(c))
      if (nodes[c].text.view() == part || (found < 0 && SameNameIgnoringCase(nodes[c].text.view(), part))) found = c;
    if (found < 0) return false;  // a folder the directory types do not show
    Expand(node, true);
    node = found;
  }
  Select(rt, node, notify);
  return true;
}

void DirTree::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  switch (kind) {
    case BASIL_EV_SELECT:
      if (e.key == -1 || nodes.Valid(e.key)) Select(rt, e.key);
      return;
    case BASIL_EV_EXPAND:
      if (nodes.Valid(e.key)) Expand(e.key, e.button != 0);
      return;
    case BASIL_EV_EDITING:  // folders are not renamed through the tree
      e.answer = 0;
      return;
    default: DispatchStandard(rt, *this, kind, e);
  }
}

Object* CreateDirTree(Runtime& rt, int32_t index) {
  Object* t = MakeControl<DirTree>(rt, index, BASIL_KIND_TREE_VIEW, {145, 97, kClWindow});
  const BasilGui& gui = Layer(rt);
  gui.controls.set_number(t->handle, BASIL_PROP_BORDER_STYLE, 1);
  gui.controls.set_number(t->handle, BASIL_PROP_READ_ONLY, 1);
  return t;
}

DirTree& D(MemberCall& c) { return static_cast<DirTree&>(c.self); }

// Sets or clears the listed ordinals (0-7) in `set`; the tree shows the
// drives and folders of the new sets.
void ChangeSet(MemberCall& c, uint8_t& set, bool add) {
  DirTree& t = D(c);
  for (const Operand& item : c.items) {
    const int32_t ordinal = item.isText ? -1 : TruncInt32(item.num);
    if (ordinal < 0 || ordinal > 7) continue;
    if (add) set |= static_cast<uint8_t>(1 << ordinal);
    else set &= static_cast<uint8_t>(~(1 << ordinal));
  }
  if (t.built) t.Rebuild(c.rt);
}

void AddDirTypes(MemberCall& c) { ChangeSet(c, D(c).dirTypes, true); }
void DelDirTypes(MemberCall& c) { ChangeSet(c, D(c).dirTypes, false); }
void AddDriveTypes(MemberCall& c) { ChangeSet(c, D(c).driveTypes, true); }
void DelDriveTypes(MemberCall& c) { ChangeSet(c, D(c).driveTypes, false); }
// The sets' queries give their bits (1 << ordinal).
void GetDirTypes(MemberCall& c) { c.Push(D(c).dirTypes); }
void GetDriveTypes(MemberCall& c) { c.Push(D(c).driveTypes); }

// The class library keeps floppy drives out of a tree once it has a window.
void SetParent(MemberCall& c) {
  SetParentMember(c);
  D(c).driveTypes &= static_cast<uint8_t>(~(1 << kDrtRemovable));
}

void SetFastLoad(MemberCall& c) { D(c).fastLoad = c.Bool(0); }
void GetFastLoad(MemberCall& c) { c.Push(D(c).fastLoad ? 1 : 0); }
void SetReadOnStart(MemberCall& c) { D(c).readOnStart = c.Bool(0); }
void GetReadOnStart(MemberCall& c) { c.Push(D(c).readOnStart ? 1 : 0); }

void SetDirectory(MemberCall& c) {
  DirTree& t = D(c);
  const Str& path = c.Text(0);
  if (path.size() == 0) Fail("Invalid Path Name");
  t.Ensure(c.rt);
  const std::string host = ResolveName(path.view());
  if (host.empty() || !DirectoryExists(path.view()) || !t.SelectPath(c.rt, host)) Fail("Invalid Path Name");
  t.initialDirectory = path;
}
void GetInitialDirectory(MemberCall& c) { c.Push(D(c).initialDirectory); }
void GetDirectory(MemberCall& c) {
  DirTree& t = D(c);
  t.Ensure(c.rt);
  c.Push(t.nodes.Valid(t.selected) ? Str(t.WindowsPath(t.selected)) : Str("?"));
}

void ExpandAll(MemberCall& c) {
  DirTree& t = D(c);
  t.Ensure(c.rt);
  const BasilGui& gui = Layer(c.rt);
  gui.desktop.set_app_cursor(kCrHourGlass);
  std::vector<uint32_t> ids;
  for (int32_t i = 0; i < t.nodes.Count(); ++i) ids.push_back(t.nodes[i].id);
  for (uint32_t id : ids)
    for (int32_t i = 0; i < t.nodes.Count(); ++i)
      if (t.nodes[i].id == id) {
        t.Expand(i, true);
        break;
      }
  gui.desktop.set_app_cursor(0);
}

void CollapseAll(MemberCall& c) {
  DirTree& t = D(c);
  for (int32_t i = 0; i < t.nodes.Count(); ++i)
    if (t.nodes[i].expanded) t.Expand(i, false);
}

void Refresh(MemberCall& c) { D(c).Rebuild(c.rt); }

constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Stmt(5, "parent", SetParent, Ops({kObject})),
    Vocab(6, V::kCursor),
    Both(7, "adddirtypes", AddDirTypes, Ops({kItems}), GetDirTypes),
    Both(8, "adddrivetypes", AddDriveTypes, Ops({kItems}), GetDriveTypes),
    Prop(9, "fastload", kBool, SetFastLoad, GetFastLoad),
    Vocab(10, V::kBorderStyle),
    Vocab(11, V::kColor),
    Vocab(12, V::kFont),
    LayerNumber(13, "hideselection", kBool, BASIL_PROP_HIDE_SELECTION),
    Both(14, "initialdirectory", SetDirectory, Ops({kText}), GetInitialDirectory),
    LayerNumber(15, "readonly", kBool, BASIL_PROP_READ_ONLY),
    Prop(16, "readonstart", kBool, SetReadOnStart, GetReadOnStart),
    Vocab(17, V::kEnabled),
    Vocab(18, V::kVisible),
    Vocab(19, V::kShowHint),
    Vocab(20, V::kHint),
    Vocab(21, V::kTabOrder),
    Vocab(22, V::kPopupMenu),
    Stmt(23, "expandall", ExpandAll, Ops({kByte})),
    Stmt(24, "collapseall", CollapseAll, Ops({kByte})),
    Stmt(25, "refresh", Refresh, Ops({kByte})),
    Both(26, "directory", SetDirectory, Ops({kText}), GetDirectory),
    On(27, kOnChange),
    Stmt(28, "deldirtypes", DelDirTypes, Ops({kItems})),
    Stmt(29, "deldrivetypes", DelDriveTypes, Ops({kItems})),
};
const MemberTable kDirTreeMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kDirTreeBinding{kDirTree, CreateDirTree, &kDirTreeMembers};

}  // namespace basil
