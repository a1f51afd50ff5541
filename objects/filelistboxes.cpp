// File list boxes (class 56): the files of a folder that match a mask,
// read from the disk by the engine at once (objects/file_lists.h). Paths
// are the program's Windows-style names; the folder is kept as the host
// path they resolve to. The list reads its folder when it is first given
// a parent or first asked about its items; Update reads it again.
#include <cstring>

#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/controls.h"
#include "objects/file_lists.h"
#include "objects/font_members.h"
#include "objects/list_controls.h"
#include "platform/files.h"

namespace basil {
namespace {

using enum Opd;

struct FileListBox : ItemsControl {
  explicit FileListBox(int32_t index) : ItemsControl(kFileListBox, index) { sorted = true, itemHeight = 16; }
  std::string folder;  // host path; "" until first read
  std::string mask = "*.*";
  uint8_t fileType = kFtNormal;
  bool read = false;
  int32_t lastSelection = -1;

  int32_t FrameInset() const override { return 2; }
  void Parented() override {
    if (!read && run) Read(*run);
  }
  void Read(Runtime& rt);
  void Ensure(Runtime& rt) {
    if (!read) Read(rt);
  }
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

void FileListBox::Read(Runtime& rt) {
  if (folder.empty()) folder = ResolveName(".");
  read = true;
  std::vector<Str> names;
  for (std::string& n : FileListNames(folder, mask, fileType)) names.emplace_back(n);
  Clear();
  for (Str& n : names) Insert(rt, static_cast<int32_t>(items.size()), std::move(n));
}

// A click that chooses another file is a change of the file name too.
void FileListBox::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  ItemsControl::OnLayerEvent(rt, kind, e);
  if (kind != BASIL_EV_CLICK) return;
  const int32_t now = Current();
  if (now != lastSelection) {
    lastSelection = now;
    FireNotify(rt, *this, kOnChange);
  }
}

Object* CreateFileListBox(Runtime& rt, int32_t index) {
  Object* f = MakeControl<FileListBox>(rt, index, BASIL_KIND_LIST_BOX, {145, 97, kClWindow});
  Layer(rt).controls.set_number(f->handle, BASIL_PROP_BORDER_STYLE, 1);
  Layer(rt).controls.set_number(f->handle, BASIL_PROP_ITEM_HEIGHT, 16);
  return f;
}

FileListBox& F(MemberCall& c) {
  auto& f = static_cast<FileListBox&>(c.self);
  f.Ensure(c.rt);
  return f;
}

// The list shows another folder, mask or file type: read it again; the
// file name has changed.
void Reread(MemberCall& c) {
  FileListBox& f = F(c);
  f.Read(c.rt);
  f.lastSelection = -1;
  FireNotify(c.rt, f, kOnChange);
}

// A relative name is taken from the list's folder, as the class library
// changes to that folder before it changes to the new one.
std::string InFolder(MemberCall& c, std::string_view name) {
  const bool absolute = (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
  if (absolute) return std::string(name);
  std::string folder = WindowsName(F(c).folder);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + std::string(name);
}

void ChangeFolder(MemberCall& c, std::string_view name) {
  const std::string full = InFolder(c, name);
  const std::string host = ResolveName(full);
  if (host.empty() || !DirectoryExists(full))
    Fail("I/O error: cannot change the file list's folder to '%.*s'", static_cast<int>(name.size()), name.data());
  F(c).folder = host;
}

// Names of files match without regard to ASCII case.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | (a[i] >= 'A' && a[i] <= 'Z' ? 32 : 0)) != (b[i] | (b[i] >= 'A' && b[i] <= 'Z' ? 32 : 0))) return false;
  return true;
}

bool Wild(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// A path names a folder, a drive, a mask or a file, whichever it is: its
// folder part becomes the list's folder, a mask the list's mask, and a
// file name selects that file.
void ApplyPath(MemberCall& c, std::string_view path) {
  FileListBox& f = F(c);
  if (!path.empty() && !Wild(path) && DirectoryExists(InFolder(c, path))) {
    ChangeFolder(c, path);
    return Reread(c);
  }
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string_view::npos && path.size() >= 2 && path[1] == ':') cut = 1;
  const std::string_view folder = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
  const std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  if (!folder.empty()) ChangeFolder(c, folder);
  if (Wild(name)) f.mask = std::string(name);
  if (!folder.empty() || Wild(name)) Reread(c);
  if (name.empty() || Wild(name)) return;
  for (size_t i = 0; i < f.items.size(); ++i)
    if (SameText(f.items[i].view(), name)) {
      Layer(c.rt).controls.set_number(f.handle, BASIL_PROP_ITEM_INDEX, static_cast<double>(i));
      f.lastSelection = static_cast<int32_t>(i);
      return;
    }
}

std::string Folder(MemberCall& c) { return WindowsName(F(c).folder); }

void SetFileName(MemberCall& c) { ApplyPath(c, c.Text(0).view()); }
void GetFileName(MemberCall& c) {
  FileListBox& f = F(c);
  const int32_t at = f.Current();
  if (at < 0 || at >= static_cast<int32_t>(f.items.size())) return c.Push(Str());
  std::string folder = Folder(c);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  c.Push(Str(folder + f.items[static_cast<size_t>(at)].str()));
}

// A folder name with no folder part and no mask is a folder, which must
// exist; anything else applies as a path.
void SetDirectory(MemberCall& c) {
  const std::string_view path = c.Text(0).view();
  if (!Wild(path) && path.find_first_of("\\/:") == std::string_view::npos) {
    ChangeFolder(c, path);
    return Reread(c);
  }
  ApplyPath(c, path);
}
void GetDirectory(MemberCall& c) { c.Push(Str(Folder(c))); }

// A drive letter moves the list to that drive's current folder.
void SetDrive(MemberCall& c) {
  if (c.Text(0).size() == 0) return;
  const std::string drive{c.Text(0).view()[0], ':'};
  ChangeFolder(c, drive);
  Reread(c);
}
void GetDrive(MemberCall& c) { c.Push(Str(Folder(c).substr(0, 1))); }

void SetMask(MemberCall& c) {
  F(c).mask = c.Text(0).str();
  Reread(c);
}
void GetMask(MemberCall& c) { c.Push(Str(F(c).mask)); }

// Each listed attribute ordinal joins or leaves the file type.
void FileType(MemberCall& c) {
  FileListBox& f = F(c);
  for (const Operand& item : c.items) {
    const int32_t ordinal = TruncInt32(item.num) & 0xFF;
    if (ordinal > 6) continue;
    const auto bit = static_cast<uint8_t>(1 << ordinal);
    f.fileType = static_cast<uint8_t>(c.row.arg ? f.fileType | bit : f.fileType & ~bit);
  }
  Reread(c);
}
void GetFileType(MemberCall& c) { c.Push(F(c).fileType); }

void Update(MemberCall& c) { F(c).Read(c.rt); }

// The item members read the folder first.
template <void (*Member)(MemberCall&)>
void Read(MemberCall& c) {
  F(c);
  Member(c);
}

constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kCursor),
    Both(7, "addfiletype", FileType, Ops({kItems}), GetFileType, {}, 1),
    LayerNumber(8, "extendedselect", kBool, BASIL_PROP_EXTENDED_SELECT),
    LayerNumber(9, "multiselect", kBool, BASIL_PROP_MULTI_SELECT),
    Vocab(10, V::kEnabled),
    Vocab(11, V::kVisible),
    Vocab(12, V::kShowHint),
    Vocab(13, V::kHint),
    Vocab(14, V::kColor),
    Prop(15, "itemheight", kNum, SetItemHeight, GetItemHeight),
    Prop(16, "itemindex", kNum, Read<SetItemIndex>, Read<GetItemIndex>),
    Vocab(17, V::kFont),
    Prop(18, "filename", kText, SetFileName, GetFileName),
    Both(19, "item", Read<SetItem>, Ops({kNum, kText}), Read<GetItem>, Ops({kRound})),
    Prop(20, "mask", kText, SetMask, GetMask),
    Prop(21, "drive", kText, SetDrive, GetDrive),
    Prop(22, "directory", kText, SetDirectory, GetDirectory),
    LayerNumber(23, "topindex", kNum, BASIL_PROP_TOP_INDEX),
    Vocab(24, V::kTabOrder),
    Query(25, "itemcount", Read<ItemCount>),
    Both(26, "selected", Read<SetSelected>, Ops({kNum, kBool}), Read<GetSelected>, Ops({kRound})),
    On(27, kOnChange),
    On(28, kOnClick),
    On(29, kOnDblClick),
    Stmt(30, "ignoredhandler", Nothing, Ops({kHandler})),
    Vocab(31, V::kPopupMenu),
    LayerNumber(32, "showglyphs", kBool, BASIL_PROP_SHOW_GLYPHS),
    Stmt(33, "delfiletype", FileType, Ops({kItems}), 0),
    Vocab(34, V::kTag),
    Stmt(35, "update", Update),
    Query(36, "selcount", Read<SelCount>),
};
const MemberTable kFileListBoxMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kFileListBoxBinding{kFileListBox, CreateFileListBox, &kFileListBoxMembers};

}  // namespace basil
