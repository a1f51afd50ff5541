// The items of list, combo and file list boxes (objects/list_controls.h).
#include "objects/list_controls.h"

#include <cerrno>
#include <cstring>

#include "engine/convert.h"
#include "engine/error.h"
#include "eval/numtext.h"
#include "events/dispatch.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/picture.h"
#include "objects/rectangles.h"
#include "objects/registry.h"
#include "platform/files.h"

namespace basil {
namespace {

const BasilGui* Gui(const ItemsControl& c) { return c.handle ? OpenLayer() : nullptr; }

}  // namespace

int32_t ItemsControl::Current() const {
  const BasilGui* gui = Gui(*this);
  return gui ? static_cast<int32_t>(gui->controls.get_number(handle, BASIL_PROP_ITEM_INDEX)) : -1;
}

void ItemsControl::Insert(Runtime& rt, int32_t at, Str text) {
  items.insert(items.begin() + at, text);
  if (const BasilGui* gui = Gui(*this)) gui->controls.item_insert(handle, at, -1, Bytes(text));
  if (VariableHeights()) Measure(rt, at);
}

void ItemsControl::Add(Runtime& rt, Str text) {
  const size_t at = sorted ? SortedPosition(items, text) : items.size();
  Insert(rt, static_cast<int32_t>(at), std::move(text));
}

void ItemsControl::Remove(int32_t at) {
  items.erase(items.begin() + at);
  if (const BasilGui* gui = Gui(*this)) gui->controls.item_remove(handle, at);
}

void ItemsControl::Replace(int32_t at, Str text) {
  items[static_cast<size_t>(at)] = text;
  if (const BasilGui* gui = Gui(*this)) gui->controls.item_set_text(handle, at, Bytes(text));
}

void ItemsControl::Clear() {
  items.clear();
  if (const BasilGui* gui = Gui(*this)) gui->controls.item_clear(handle);
}

void ItemsControl::ResetItems(Runtime& rt, std::vector<Str> fresh) {
  const int32_t current = Current();
  Clear();
  for (Str& s : fresh) Insert(rt, static_cast<int32_t>(items.size()), std::move(s));
  if (const BasilGui* gui = Gui(*this); gui && current >= 0)
    gui->controls.set_number(handle, BASIL_PROP_ITEM_INDEX, current);
}

// The handler gets the item and the control's item height, and leaves the
// item's height in its second parameter.
void ItemsControl::Measure(Runtime& rt, int32_t at) {
  if (!handlers[kOnMeasureItem] || (GuardsOwnerDraw() && rt.ownerDrawBusy)) return;
  if (GuardsOwnerDraw()) rt.ownerDrawBusy = true;
  EventArgs args(rt);
  args.Num(at).Num(itemHeight);
  Fire(rt, *this, kOnMeasureItem, args);
  if (GuardsOwnerDraw()) rt.ownerDrawBusy = false;
  int32_t height = itemHeight;
  try {
    height = TruncInt32(rt.NumSlot(args.Frame(), 1));
  } catch (const RunError&) {
  }
  if (const BasilGui* gui = Gui(*this)) gui->controls.item_set_number(handle, at, BASIL_PROP_ITEM_HEIGHT, height);
}

// Draw-item: the item, 0 when it is selected and 1 otherwise, the event
// rectangle (record 50 holds the item's bounds) and the sender. The
// layer's painter is the canvas meanwhile.
void ItemsControl::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (kind != BASIL_EV_DRAW_ITEM) return DispatchStandard(rt, *this, kind, e);
  if (!handlers[kOnDrawItem] || (GuardsOwnerDraw() && rt.ownerDrawBusy)) return;
  auto& rect = static_cast<Rectangle&>(ObjectAt(rt, kRectangle, kEventRectangle));
  rect.fields[0] = e.x, rect.fields[1] = e.y, rect.fields[2] = e.x + e.w, rect.fields[3] = e.y + e.h;
  if (GuardsOwnerDraw()) rt.ownerDrawBusy = true;
  EventArgs args(rt);
  args.Num(e.key).Num(e.button ? 0 : 1).Ref(kRectangle, kEventRectangle);
  canvas.Prepare(e.button != 0);
  {
    LentCanvas::Lending lend(canvas);
    Fire(rt, *this, kOnDrawItem, args);
  }
  if (GuardsOwnerDraw()) rt.ownerDrawBusy = false;
  e.answer = 1;
}

// ---- Members ----

namespace {

int32_t Count(MemberCall& c) { return static_cast<int32_t>(Items(c).items.size()); }

// An index that names an item, or the platform's list index error.
int32_t Existing(MemberCall& c, int32_t index) {
  if (index < 0 || index >= Count(c)) ListIndexError(index);
  return index;
}

const BasilGui& G(MemberCall& c) { return Layer(c.rt); }

bool MultiSelect(MemberCall& c) { return G(c).controls.get_number(c.self.handle, BASIL_PROP_MULTI_SELECT) != 0; }

}  // namespace

void AddItems(MemberCall& c) {
  for (const Operand& item : c.items) Items(c).Add(c.rt, item.isText ? item.text : Str(GeneralText(item.num)));
}

void DelItems(MemberCall& c) {
  std::vector<double> numbers;
  for (const Operand& item : c.items) numbers.push_back(item.isText ? 0 : item.num);
  for (int32_t at : DeletionPositions(Count(c), numbers)) Items(c).Remove(at);
}

void SetItem(MemberCall& c) { Items(c).Replace(Existing(c, c.Int(0)), c.Text(1)); }
void GetItem(MemberCall& c) { c.Push(Items(c).items[static_cast<size_t>(Existing(c, c.Int(0)))]); }

void InsertItem(MemberCall& c) {
  const int32_t at = c.Int(0);
  if (at < 0 || at > Count(c)) ListIndexError(at);
  Items(c).Insert(c.rt, at, c.Text(1));
}

void ItemCount(MemberCall& c) { c.Push(Count(c)); }
void ClearItems(MemberCall& c) { Items(c).Clear(); }

void SetItemIndex(MemberCall& c) { G(c).controls.set_number(c.self.handle, BASIL_PROP_ITEM_INDEX, c.Int(0)); }
void GetItemIndex(MemberCall& c) { c.Push(Items(c).Current()); }

// A list that selects one item at a time selects by moving its current
// item; one that selects several sets each item's own selection.
void SetSelected(MemberCall& c) {
  const int32_t at = c.Int(0);
  if (MultiSelect(c)) {
    G(c).controls.item_set_number(c.self.handle, Existing(c, at), BASIL_PROP_ITEM_SELECTED, c.Bool(1));
  } else if (c.Bool(1)) {
    G(c).controls.set_number(c.self.handle, BASIL_PROP_ITEM_INDEX, at);
  } else if (Items(c).Current() == at) {
    G(c).controls.set_number(c.self.handle, BASIL_PROP_ITEM_INDEX, -1);
  }
}
void GetSelected(MemberCall& c) {
  const int32_t at = Existing(c, c.Int(0));
  if (!MultiSelect(c)) return c.Push(Items(c).Current() == at ? 1 : 0);
  c.Push(G(c).controls.item_number(c.self.handle, at, BASIL_PROP_ITEM_SELECTED) != 0 ? 1 : 0);
}

// The class library asks the list, which counts selections only when it
// selects several: a list of single selection answers -1.
void SelCount(MemberCall& c) {
  c.Push(MultiSelect(c) ? G(c).controls.get_number(c.self.handle, BASIL_PROP_SEL_COUNT) : -1);
}

void SetSorted(MemberCall& c) {
  ItemsControl& l = Items(c);
  if (l.sorted == c.Bool(0)) return;
  l.sorted = c.Bool(0);
  if (!l.sorted) return;
  std::vector<Str> fresh = l.items;
  SortItems(fresh);
  l.ResetItems(c.rt, std::move(fresh));
}
void GetSorted(MemberCall& c) { c.Push(Items(c).sorted ? 1 : 0); }

// All items from the lines of a text, sorted in when the list is sorted.
void SetLines(MemberCall& c, std::string_view text) {
  ItemsControl& l = Items(c);
  l.Clear();
  for (Str& line : SplitLines(text)) l.Add(c.rt, std::move(line));
}

void SetItemsText(MemberCall& c) { SetLines(c, c.Text(0).view()); }
void GetItemsText(MemberCall& c) { c.Push(Str(JoinLines(Items(c).items))); }

void LoadItems(MemberCall& c) { SetLines(c, ReadPictureFile(c.Text(0).view())); }

void SaveItems(MemberCall& c) {
  if (!WriteWholeFile(c.Text(0).view(), JoinLines(Items(c).items)))
    Fail("Cannot create file \"%s\". %s", c.Text(0).str().c_str(), std::strerror(errno ? errno : ENOENT));
}

// A change of style measures every item again when items have their own
// heights.
void SetStyle(MemberCall& c) {
  ItemsControl& l = Items(c);
  l.style = static_cast<uint8_t>(c.Int(0));
  G(c).controls.set_number(l.handle, BASIL_PROP_STYLE, l.style);
  if (l.VariableHeights())
    for (int32_t i = 0; i < static_cast<int32_t>(l.items.size()); ++i) l.Measure(c.rt, i);
}
void GetStyle(MemberCall& c) { c.Push(Items(c).style); }

// Heights below 1 are ignored, as the class library ignores them.
void SetItemHeight(MemberCall& c) {
  if (c.Int(0) <= 0) return;
  Items(c).itemHeight = c.Int(0);
  G(c).controls.set_number(c.self.handle, BASIL_PROP_ITEM_HEIGHT, c.Int(0));
}
void GetItemHeight(MemberCall& c) { c.Push(Items(c).itemHeight); }

}  // namespace basil
