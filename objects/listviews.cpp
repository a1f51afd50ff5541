// List views (class 58): items with sub-items, columns and pictures from
// image lists, kept by the engine (objects/list_view_items.h) and shown by
// the window layer in any of the four view styles. The selection and the
// checks are the engine's too: what the user selects, checks or edits is
// reported, the engine takes it and runs the change handler with the kind
// of change (0 text, 1 image, 2 state: selection or check).
#include <string>

#include "engine/convert.h"
#include "engine/error.h"
#include "console/dialog.h"
#include "eval/numtext.h"
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/image_lists.h"
#include "objects/item_lists.h"
#include "objects/list_view_items.h"

namespace basil {
namespace {

using enum Opd;

enum SortType : uint8_t { kStNone, kStData, kStText, kStBoth };
enum ChangeKind : int32_t { kChangeText, kChangeImage, kChangeState };
// Indexes images[] and is the first number sent with the image pictures; the largeimages,
// smallimages and stateimages rows pass these values as their arg, and kImageSets is the array's
// size.
enum ImageSet : int32_t { kLargeImages, kSmallImages, kStateImages, kImageSets };

struct ListView : Control {
  explicit ListView(int32_t index) : Control(kListView, index) {}
  ListViewItems items;
  std::vector<ListViewColumn> columns;
  // Holds the low byte SetSortType stores; only kStText and kStBoth make Sorted() true, and any
  // other value leaves the items in the order they were added.
  uint8_t sortType = kStNone;
  bool multiSelect = false;
  // Each set is kept by class and index and looked up again each time ShowImages runs; a class of
  // 0 means no image list was given for that set.
  ObjRef images[kImageSets];
  std::string editedText;  // the text an edited event hands back to the layer

  int32_t FrameInset() const override { return 2; }
  bool Sorted() const { return sortType == kStText || sortType == kStBoth; }
  // Null while the control has no window handle; every Show method then returns at once, so the
  // engine's items still change and the layer gets them later through ShowAll.
  const BasilGui* Gui() const { return handle ? OpenLayer() : nullptr; }

  // The layer shows item `i` as the engine has it.
  void ShowItem(int32_t i);
  void ShowCells(int32_t i);
  void ShowAll();
  void ShowColumns();
  void ShowImages(Runtime& rt, int32_t set);

  void Changed(Runtime& rt, int32_t item, ChangeKind kind);
  // Selects or deselects item `i`; one selection at a time unless several
  // may be selected. Each item whose state changes raises a change.
  void Select(Runtime& rt, int32_t i, bool on);
  void DeselectAll(Runtime& rt);
  void SetCaption(Runtime& rt, int32_t i, Str caption);
  // A new item at its place (sorted, or `at`); returns its index.
  int32_t Add(int32_t at, Str caption);
  void Sort();

  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

// Sends one SET_CELL per cell with (item, cell, cell count): cell 0 is the caption and cell k is
// sub-item k-1, so an item with two sub-items sends cells 0, 1 and 2, each with count 3.
void ListView::ShowCells(int32_t i) {
  const BasilGui* gui = Gui();
  if (!gui) return;
  const ListViewItem& item = items[i];
  const int32_t cells = static_cast<int32_t>(item.subItems.size()) + 1;
  for (int32_t k = 0; k < cells; ++k) {
    const int32_t args[3] = {i, k, cells};
    const Str& text = k == 0 ? item.caption : item.subItems[static_cast<size_t>(k - 1)];
    gui->controls.invoke(handle, BASIL_ACT_SET_CELL, args, 3, Bytes(text.view()));
  }
}

// Only sets the row's contents; the row must already exist in the layer, so Add and ShowAll insert
// it first.
void ListView::ShowItem(int32_t i) {
  const BasilGui* gui = Gui();
  if (!gui) return;
  const ListViewItem& item = items[i];
  gui->controls.item_set_text(handle, i, Bytes(item.caption.view()));
  ShowCells(i);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_IMAGE, item.imageIndex);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_STATE_IMAGE, item.stateIndex);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_CHECKED, item.checked);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_SELECTED, item.selected);
}

// Rebuilds the layer's rows from scratch in engine order, which is needed after a sort because
// every position may have moved.
void ListView::ShowAll() {
  const BasilGui* gui = Gui();
  if (!gui) return;
  gui->controls.item_clear(handle);
  for (int32_t i = 0; i < items.Count(); ++i) {
    gui->controls.item_insert(handle, i, -1, Bytes(items[i].caption.view()));
    ShowItem(i);
  }
}

// Each call resends every column; with none it sends index -1 and count 0 once, so the layer drops
// the columns it still shows.
void ListView::ShowColumns() {
  const BasilGui* gui = Gui();
  if (!gui) return;
  const auto count = static_cast<int32_t>(columns.size());
  if (count == 0) {
    const int32_t args[3] = {-1, 0, 0};
    gui->controls.invoke(handle, BASIL_ACT_SET_COLUMN, args, 3, {});
  }
  for (int32_t k = 0; k < count; ++k) {
    const ListViewColumn& col = columns[static_cast<size_t>(k)];
    const int32_t args[3] = {k, col.width, count};
    gui->controls.invoke(handle, BASIL_ACT_SET_COLUMN, args, 3, Bytes(col.caption.view()));
  }
}

// The pictures of the image list given for `set`, as they are now.
void ListView::ShowImages(Runtime& rt, int32_t set) {
  const BasilGui* gui = Gui();
  if (!gui) return;
  // These stay zero when no list is set or the lookup fails, so the layer gets a count of 0 and
  // the set shows no pictures.
  int32_t width = 0, height = 0, count = 0;
  std::vector<uint32_t> argb;
  if (images[set].cls) {
    try {
      count = ImageListPictures(LookupObject(rt, images[set].cls, images[set].index), width, height, argb);
    } catch (const RunError&) {
      count = 0;  // the list is gone: no pictures
    }
  }
  const int32_t args[4] = {set, width, height, count};
  // The pixels travel as raw bytes, four per pixel, in the order ImageListPictures filled them.
  const std::string_view bytes(reinterpret_cast<const char*>(argb.data()), argb.size() * sizeof(uint32_t));
  gui->controls.invoke(handle, BASIL_ACT_SET_IMAGES, args, 4, Bytes(bytes));
}

// Hands the handler the item index and the kind as two numbers; with no handler set nothing is
// built or run.
void ListView::Changed(Runtime& rt, int32_t item, ChangeKind kind) {
  if (!handlers[kOnChange]) return;
  EventArgs a(rt);
  a.Num(item).Num(kind);
  Fire(rt, *this, kOnChange, a);
}

void ListView::Select(Runtime& rt, int32_t i, bool on) {
  // An invalid index is ignored, not an error.
  if (!items.Valid(i)) return;
  // In single-select mode each other selected item is turned off first through Select itself, so
  // each raises its own change before item i does.
  if (on && !multiSelect)
    for (int32_t k = 0; k < items.Count(); ++k)
      if (k != i && items[k].selected) Select(rt, k, false);
  // A handler may have changed the items meanwhile.
  if (!items.Valid(i) || items[i].selected == on) return;
  // The engine state is set before the layer and the handler hear of it, so a handler that reads
  // the item sees the new state.
  items[i].selected = on;
  if (const BasilGui* gui = Gui()) gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_SELECTED, on);
  Changed(rt, i, kChangeState);
}

// Count is read again on each pass because a change handler run by Select may add or remove items.
void ListView::DeselectAll(Runtime& rt) {
  for (int32_t k = 0; k < items.Count(); ++k)
    if (items[k].selected) Select(rt, k, false);
}

int32_t ListView::Add(int32_t at, Str caption) {
  // In a sorted list `at` is ignored and the caption's sorted position is used instead.
  if (Sorted()) at = items.SortedPosition(caption);
  const int32_t i = items.Insert(at, std::move(caption));
  if (const BasilGui* gui = Gui()) {
    // The layer row is inserted at the index Insert returned, then filled, so layer and engine
    // positions stay the same.
    gui->controls.item_insert(handle, i, -1, Bytes(items[i].caption.view()));
    ShowItem(i);
  }
  return i;
}

void ListView::Sort() {
  items.SortByCaption();
  ShowAll();
}

// A caption changes: the change handler runs, and a sorted list takes its
// order again.
void ListView::SetCaption(Runtime& rt, int32_t i, Str caption) {
  // The index is not checked here; callers check it first (SetItemProp and the edited event).
  items[i].caption = std::move(caption);
  if (const BasilGui* gui = Gui()) gui->controls.item_set_text(handle, i, Bytes(items[i].caption.view()));
  Changed(rt, i, kChangeText);
  // The handler runs before the re-sort with the old index; after it the item may sit at another
  // index.
  if (Sorted()) Sort();
}

void ListView::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  switch (kind) {
    case BASIL_EV_ITEM_SELECT:
      // A non-zero button means the user selected the item, zero that it was deselected.
      if (items.Valid(e.key)) Select(rt, e.key, e.button != 0);
      return;
    case BASIL_EV_ITEM_CHECK:
      if (!items.Valid(e.key)) return;
      // Only a real change raises the change handler; a repeated check event is silent.
      if (items[e.key].checked != (e.button != 0)) {
        items[e.key].checked = e.button != 0;
        Changed(rt, e.key, kChangeState);
      }
      // The check is sent back even when unchanged, after the handler ran and with the index
      // checked again, so the layer's box always shows what the engine kept.
      if (const BasilGui* gui = Gui(); gui && items.Valid(e.key))
        gui->controls.item_set_number(handle, e.key, BASIL_PROP_ITEM_CHECKED, items[e.key].checked);
      return;
    case BASIL_EV_COLUMN_CLICK:
      // A click on a column index outside the engine's columns, or with no handler, is dropped.
      if (e.key >= 0 && e.key < static_cast<int32_t>(columns.size()) && handlers[kOnColumnClick]) {
        EventArgs a(rt);
        a.Num(e.key);
        Fire(rt, *this, kOnColumnClick, a);
      }
      return;
    case BASIL_EV_SECTION_TRACK:  // the user drew a column divider
      // Only the engine's width is updated so that the column query reports the dragged width;
      // nothing is sent back to the layer.
      if (e.key >= 0 && e.key < static_cast<int32_t>(columns.size())) columns[static_cast<size_t>(e.key)].width = e.w;
      return;
    case BASIL_EV_EDITING:
      // Editing is allowed only for a valid item on an open layer whose read-only property is 0.
      e.answer = items.Valid(e.key) && Gui() && Gui()->controls.get_number(handle, BASIL_PROP_READ_ONLY) == 0;
      return;
    case BASIL_EV_EDITED:
      if (!items.Valid(e.key)) return;
      // SetCaption runs the change handler and may re-sort before the text is handed back.
      SetCaption(rt, e.key, ToStr(e.text));
      // The text handed back is read from the engine afterwards, so the layer shows what the
      // engine kept; it is empty when e.key is no longer valid.
      editedText = items.Valid(e.key) ? items[e.key].caption.str() : std::string();
      e.text = Bytes(editedText);
      return;
    // Every other event, such as clicks and keys, goes through the handling all controls share.
    default: DispatchStandard(rt, *this, kind, e);
  }
}

Object* CreateListView(Runtime& rt, int32_t index) {
  Object* v = MakeControl<ListView>(rt, index, BASIL_KIND_LIST_VIEW, {250, 150, kClWindow});
  const BasilGui& gui = Layer(rt);
  // Border style 1, column click, column headers and hidden selection start on in the layer; the
  // engine's own fields start at their defaults (no sorting, single selection).
  gui.controls.set_number(v->handle, BASIL_PROP_BORDER_STYLE, 1);
  gui.controls.set_number(v->handle, BASIL_PROP_COLUMN_CLICK, 1);
  gui.controls.set_number(v->handle, BASIL_PROP_SHOW_COLUMN_HEADERS, 1);
  gui.controls.set_number(v->handle, BASIL_PROP_HIDE_SELECTION, 1);
  return v;
}

// The cast holds because these members are bound only to the list view class.
ListView& LV(MemberCall& c) { return static_cast<ListView&>(c.self); }

// Calls ListIndexError for an index outside the items, so setters that use it reject a bad item
// index, while the getters below answer leniently.
int32_t ValidItem(MemberCall& c, int32_t index) {
  if (!LV(c).items.Valid(index)) ListIndexError(index);
  return index;
}

// A number operand gives an empty text, not its digits.
Str TextOf(const Operand& o) { return o.isText ? o.text : Str(); }
// A text operand gives 0.
int32_t NumberOf(const Operand& o) { return o.isText ? 0 : TruncInt32(o.num); }

void AddItems(MemberCall& c) {
  ListView& v = LV(c);
  // Each item goes to the end, or to its sorted place when the list is sorted.
  for (const Operand& item : c.items) v.Add(v.items.Count(), TextOf(item));
}

void InsertItem(MemberCall& c) {
  ListView& v = LV(c);
  const int32_t at = c.Int(0);
  // Only a negative index is an error; an index past the end is clamped, so with 3 items an insert
  // at 10 lands at 3.
  if (at < 0) ListIndexError(at);
  v.Add(at > v.items.Count() ? v.items.Count() : at, c.Text(1));
}

void DelItems(MemberCall& c) {
  ListView& v = LV(c);
  std::vector<double> numbers;
  // Text items count as position 0; DeletionPositions decides which positions go and in what
  // order.
  for (const Operand& item : c.items) numbers.push_back(item.isText ? 0 : item.num);
  for (int32_t at : DeletionPositions(v.items.Count(), numbers)) {
    // A position no longer valid is skipped, and the layer row is removed right after the engine's
    // so both keep the same indices.
    if (!v.items.Valid(at)) continue;
    v.items.Remove(at);
    if (const BasilGui* gui = v.Gui()) gui->controls.item_remove(v.handle, at);
  }
}

void ClearItems(MemberCall& c) {
  ListView& v = LV(c);
  // No change handler runs for a clear.
  v.items.Clear();
  if (const BasilGui* gui = v.Gui()) gui->controls.item_clear(v.handle);
}

void SelCount(MemberCall& c) { c.Push(LV(c).items.SelectedCount()); }
void ItemCount(MemberCall& c) { c.Push(LV(c).items.Count()); }
// Pushes the first selected item's index as FirstSelected gives it.
void ItemIndex(MemberCall& c) { c.Push(LV(c).items.FirstSelected()); }

// Shared by the itemindex and selected statements: a valid index selects that item (deselecting
// others in single-select mode), and any other index, such as -1, deselects every item.
void SelectItem(MemberCall& c) {
  ListView& v = LV(c);
  const int32_t i = c.Int(0);
  if (v.items.Valid(i)) v.Select(c.rt, i, true);
  else v.DeselectAll(c.rt);
}

void Selected(MemberCall& c) {
  ListView& v = LV(c);
  // The index is rounded, and the answer depends on whether several items may be selected.
  c.Push(v.items.SelectedAnswer(RoundInt32(c.Num(0)), v.multiSelect));
}

// ---- Sub-items ----

std::vector<Str>& SubItemsOf(MemberCall& c, int32_t item) { return LV(c).items[ValidItem(c, item)].subItems; }

void AddSubItem(MemberCall& c) {
  const int32_t item = c.Int(0);
  // ValidItem rejects a bad item before the sub-item is appended; ShowCells then resends all of
  // the item's cells.
  SubItemsOf(c, item).push_back(c.Text(1));
  LV(c).ShowCells(item);
}

void SetSubItem(MemberCall& c) {
  const int32_t item = c.Int(0), sub = c.Int(1);
  std::vector<Str>& subs = SubItemsOf(c, item);
  // Only an existing sub-item may be set: with 2 sub-items, 0 and 1 are allowed and 2 is an error.
  if (sub < 0 || sub >= static_cast<int32_t>(subs.size())) ListIndexError(sub);
  subs[static_cast<size_t>(sub)] = c.Text(2);
  LV(c).ShowCells(item);
}

void GetSubItem(MemberCall& c) {
  const ListView& v = LV(c);
  // Both indices are rounded, and a missing item or sub-item gives an empty text rather than an
  // error.
  const int32_t item = RoundInt32(c.Num(0)), sub = RoundInt32(c.Num(1));
  if (!v.items.Valid(item)) return c.Push(Str());
  const std::vector<Str>& subs = v.items[item].subItems;
  c.Push(sub >= 0 && sub < static_cast<int32_t>(subs.size()) ? subs[static_cast<size_t>(sub)] : Str());
}

void InsertSubItem(MemberCall& c) {
  const int32_t item = c.Int(0), sub = c.Int(1);
  std::vector<Str>& subs = SubItemsOf(c, item);
  // The index may equal the sub-item count, which appends: with 2 sub-items, 2 appends and 3 is an
  // error.
  if (sub < 0 || sub > static_cast<int32_t>(subs.size())) ListIndexError(sub);
  subs.insert(subs.begin() + sub, c.Text(2));
  LV(c).ShowCells(item);
}

// A sub-item that does not exist is no error here.
void DelSubItem(MemberCall& c) {
  ListView& v = LV(c);
  const int32_t item = c.Int(0), sub = c.Int(1);
  if (!v.items.Valid(item)) return;
  std::vector<Str>& subs = v.items[item].subItems;
  if (sub < 0 || sub >= static_cast<int32_t>(subs.size())) return;
  // No change handler runs for a sub-item change.
  subs.erase(subs.begin() + sub);
  v.ShowCells(item);
}

// Exchanging an item with itself changes nothing; otherwise both items
// report a change of their text.
void ExchangeItems(MemberCall& c) {
  ListView& v = LV(c);
  // Both indices are checked before anything moves, so a bad second index leaves the items
  // untouched.
  const int32_t a = ValidItem(c, c.Int(0)), b = ValidItem(c, c.Int(1));
  if (a == b) return;
  v.items.Exchange(a, b);
  // Both rows are redrawn and both report a text change; a sorted list is not re-sorted here.
  v.ShowItem(a);
  v.ShowItem(b);
  v.Changed(c.rt, a, kChangeText);
  v.Changed(c.rt, b, kChangeText);
}

// ---- Columns ----

void AddColumns(MemberCall& c) {
  ListView& v = LV(c);
  // Each new column starts 50 wide; a number item gives an empty caption.
  for (const Operand& item : c.items) v.columns.push_back({TextOf(item), 50});
  v.ShowColumns();
}

void ClearColumns(MemberCall& c) {
  LV(c).columns.clear();
  LV(c).ShowColumns();
}

// The byte operand of the column and itemprop members: columns use caption and width, items use
// the others.
enum Selector : int32_t {
  kSelCaption = 0, kSelImage = 1, kSelState = 2, kSelWidth = 3, kSelChecked = 9, kSelHandle = 10,
  kSelPosition = 11, kSelSelected = 12,
};

// A failing property query shows the class library's message; the query
// then gives an empty value of the property's kind, so that the expression
// it stands in goes on.
void OutOfBounds(MemberCall& c, const char* what, bool text) {
  // The message carries the first operand's number as text, e.g. "ListView.Items(" followed by it
  // and ") index out of bounds!".
  const std::string message = std::string(what) + GeneralText(c.Num(0)) + ") index out of bounds!";
  ShowProgramDialog(c.rt, SimpleMessage(message, ProgramTitle(c.rt)));
  // Caption queries get an empty text and all others 0, matching the kind the caller expects.
  if (text) c.Push(Str());
  else c.Push(0);
}

void SetColumn(MemberCall& c) {
  ListView& v = LV(c);
  const int32_t k = c.Int(0);
  // An out-of-range column is ignored here without the dialog the column query shows.
  if (k < 0 || k >= static_cast<int32_t>(v.columns.size())) return;
  ListViewColumn& col = v.columns[static_cast<size_t>(k)];
  const Operand& value = c.args[2];
  switch (c.Int(1)) {
    case kSelCaption: col.caption = TextOf(value); break;
    case kSelWidth: col.width = NumberOf(value); break;
    // Other selectors change nothing and skip resending the columns.
    default: return;
  }
  v.ShowColumns();
}

void GetColumn(MemberCall& c) {
  const ListView& v = LV(c);
  const int32_t k = RoundInt32(c.Num(0));
  const int32_t selector = c.Int(1);
  if (k < 0 || k >= static_cast<int32_t>(v.columns.size())) return OutOfBounds(c, "ListView.Columns(", selector == kSelCaption);
  const ListViewColumn& col = v.columns[static_cast<size_t>(k)];
  switch (selector) {
    case kSelCaption: return c.Push(col.caption);
    case kSelWidth: return c.Push(col.width);
    default: return c.Push(0);
  }
}

// ---- Item properties ----

void SetItemProp(MemberCall& c) {
  ListView& v = LV(c);
  const int32_t i = c.Int(0);
  if (!v.items.Valid(i)) return;
  const Operand& value = c.args[2];
  // Computed once from the value: a text value gives 0 for every numeric selector.
  const int32_t n = NumberOf(value);
  ListViewItem& item = v.items[i];
  const BasilGui* gui = v.Gui();
  switch (c.Int(1)) {
    case kSelCaption: return v.SetCaption(c.rt, i, TextOf(value));
    case kSelImage:
      item.imageIndex = n;
      if (gui) gui->controls.item_set_number(v.handle, i, BASIL_PROP_ITEM_IMAGE, n);
      // Image and state changes raise the handler even when the value is the same as before.
      return v.Changed(c.rt, i, kChangeImage);
    case kSelState:
      item.stateIndex = n;
      if (gui) gui->controls.item_set_number(v.handle, i, BASIL_PROP_ITEM_STATE_IMAGE, n);
      return v.Changed(c.rt, i, kChangeState);
    case kSelChecked:
      // Only the low 8 bits count, so 256 reads as unchecked; an unchanged check raises nothing.
      if (item.checked == ((n & 0xFF) != 0)) return;
      item.checked = (n & 0xFF) != 0;
      if (gui) gui->controls.item_set_number(v.handle, i, BASIL_PROP_ITEM_CHECKED, item.checked);
      return v.Changed(c.rt, i, kChangeState);
    // Select applies the single-selection rule and raises the changes itself.
    case kSelSelected: return v.Select(c.rt, i, (n & 0xFF) != 0);
    default: return;
  }
}

void GetItemProp(MemberCall& c) {
  const ListView& v = LV(c);
  const int32_t i = RoundInt32(c.Num(0));
  const int32_t selector = c.Int(1);
  // The index is rounded; an invalid one shows the dialog and pushes an empty value instead of
  // failing.
  if (!v.items.Valid(i)) return OutOfBounds(c, "ListView.Items(", selector == kSelCaption);
  const ListViewItem& item = v.items[i];
  switch (selector) {
    case kSelCaption: return c.Push(item.caption);
    case kSelImage: return c.Push(item.imageIndex);
    case kSelState: return c.Push(item.stateIndex);
    case kSelChecked: return c.Push(item.checked ? 1 : 0);
    // The handle selector answers the control's own handle, as the handle member does.
    case kSelHandle: return GetHandleMember(c);
    case kSelPosition: return c.Push(i);
    case kSelSelected: return c.Push(item.selected ? 1 : 0);
    default: return c.Push(0);
  }
}

// ---- Styles ----

void SetMultiSelect(MemberCall& c) {
  LV(c).multiSelect = c.Bool(0);
  // Kept both in the engine, which Select reads, and in the layer.
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_MULTI_SELECT, c.Bool(0));
}
void GetMultiSelect(MemberCall& c) { c.Push(LV(c).multiSelect ? 1 : 0); }

// Sorting by text sorts the items there are, and new items go in order.
void SetSortType(MemberCall& c) {
  ListView& v = LV(c);
  // Choosing no sorting keeps the current order; it does not restore any earlier order.
  v.sortType = static_cast<uint8_t>(c.Int(0));
  if (v.Sorted()) v.Sort();
}
void GetSortType(MemberCall& c) { c.Push(LV(c).sortType); }

void SetImages(MemberCall& c) {
  Object& list = c.Obj(0);
  // Only an image list object may be given; any other class fails before anything is stored.
  if (list.cls != kImageList) Fail("Invalid class typecast");
  // The row's arg picks the set, so the three image rows share this function.
  LV(c).images[c.row.arg] = c.args[0].ref;
  // The pictures are sent once, as the list has them now.
  LV(c).ShowImages(c.rt, c.row.arg);
}

// Row codes are the member codes the program uses; code 37 has no row, so it reads nothing and
// does nothing.
constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kFont),
    Vocab(7, V::kCursor),
    Vocab(8, V::kColor),
    Vocab(9, V::kEnabled),
    Vocab(10, V::kVisible),
    Vocab(11, V::kShowHint),
    Vocab(12, V::kHint),
    Vocab(13, V::kBorderStyle),
    LayerNumber(14, "checkboxes", kBool, BASIL_PROP_CHECKBOXES),
    LayerNumber(15, "columnclick", kBool, BASIL_PROP_COLUMN_CLICK),
    LayerNumber(16, "gridlines", kBool, BASIL_PROP_GRID_LINES),
    LayerNumber(17, "hottrack", kBool, BASIL_PROP_HOT_TRACK),
    Prop(18, "multiselect", kBool, SetMultiSelect, GetMultiSelect),
    LayerNumber(19, "readonly", kBool, BASIL_PROP_READ_ONLY),
    LayerNumber(20, "rowselect", kBool, BASIL_PROP_ROW_SELECT),
    LayerNumber(21, "showcolumnheaders", kBool, BASIL_PROP_SHOW_COLUMN_HEADERS),
    Prop(22, "sorttype", kEnum, SetSortType, GetSortType),
    LayerNumber(23, "viewstyle", kEnum, BASIL_PROP_VIEW_STYLE),
    Vocab(24, V::kTabOrder),
    Stmt(25, "largeimages", SetImages, Ops({kObject}), kLargeImages),
    Stmt(26, "smallimages", SetImages, Ops({kObject}), kSmallImages),
    Stmt(27, "stateimages", SetImages, Ops({kObject}), kStateImages),
    Vocab(28, V::kPopupMenu),
    Stmt(29, "additems", AddItems, Ops({kItems})),
    Stmt(30, "addsubitem", AddSubItem, Ops({kNum, kText})),
    Stmt(31, "insertitem", InsertItem, Ops({kNum, kText})),
    Stmt(32, "delitems", DelItems, Ops({kItems})),
    Stmt(33, "clear", ClearItems),
    Query(34, "selcount", SelCount),
    Stmt(35, "addcolumns", AddColumns, Ops({kItems})),
    Stmt(36, "clearcolumns", ClearColumns),
    Both(38, "column", SetColumn, Ops({kNum, kByte, kValue}), GetColumn, Ops({kReal, kByte})),
    Both(39, "itemprop", SetItemProp, Ops({kNum, kByte, kValue}), GetItemProp, Ops({kReal, kByte})),
    Both(40, "itemindex", SelectItem, Ops({kNum}), ItemIndex),
    Both(41, "subitem", SetSubItem, Ops({kNum, kNum, kText}), GetSubItem, Ops({kReal, kReal})),
    Both(42, "selected", SelectItem, Ops({kNum}), Selected, Ops({kReal})),
    Query(43, "itemcount", ItemCount),
    On(44, kOnColumnClick),
    On(45, kOnClick),
    On(46, kOnDblClick),
    On(47, kOnKeyPress),
    On(48, kOnChange),
    Stmt(49, "insertsubitem", InsertSubItem, Ops({kNum, kNum, kText})),
    Stmt(50, "delsubitem", DelSubItem, Ops({kNum, kNum})),
    Stmt(51, "exchangeitems", ExchangeItems, Ops({kNum, kNum})),
    Vocab(52, V::kHandle),
    Vocab(53, V::kTag),
    LayerNumber(54, "hideselection", kBool, BASIL_PROP_HIDE_SELECTION),
};
// The class's own rows come first, then the font rows shared with other objects.
const MemberTable kListViewMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kListViewBinding{kListView, CreateListView, &kListViewMembers};

}  // namespace basil
