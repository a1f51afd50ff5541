// Main menus (class 36), menu items (37) and popup menus (38). The engine
// keeps the menu tree (which item is in which menu, in what order, and the
// items' states); the window layer shows it.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/classes.h"
#include "objects/forms.h"
#include "objects/layer.h"
#include "objects/menus.h"
#include "objects/registry.h"
#include "objects/shortcuts.h"
#include "platform/dialog_script.h"

namespace basil {
namespace {

using enum Opd;

MenuNode& N(MemberCall& c) { return static_cast<MenuNode&>(c.self); }
MenuItem& I(MemberCall& c) { return static_cast<MenuItem&>(c.self); }
const BasilGui& G(MemberCall& c) { return Layer(c.rt); }

// The layer control is named from the index, e.g. index 7 gives "menuitem.7", and its handle is
// bound to the new item.
Object* CreateMenuItem(Runtime& rt, int32_t index) {
  auto* item = new MenuItem(index);
  std::string name = "menuitem." + std::to_string(index);
  BindHandle(rt, *item, Layer(rt).controls.create(BASIL_KIND_MENU_ITEM, Bytes(name)));
  return item;
}

Object* CreatePopupMenu(Runtime& rt, int32_t index) {
  auto* menu = new PopupMenu(index);
  std::string name = "popupmenu." + std::to_string(index);
  BindHandle(rt, *menu, Layer(rt).controls.create(BASIL_KIND_POPUP_MENU, Bytes(name)));
  return menu;
}

// A main menu slot starts without a layer control; its handle stays 0 until its create member
// runs, which Created checks.
Object* CreateMainMenuSlot(Runtime&, int32_t index) { return new MenuNode(kMainMenu, index); }

// A main menu's members act on the menu its create member made.
MenuNode& Created(MemberCall& c) {
  if (!c.self.handle) Fail("Main menu %d was not created", c.self.index);
  return N(c);
}

// Any referenced object that is not a menu item fails as a bad typecast, so a popup or a main menu
// cannot become an item.
MenuItem& ItemOf(MemberCall& c, const ObjRef& ref) {
  Object& o = LookupObject(c.rt, ref.cls, ref.index);
  if (o.cls != kMenuItem) Fail("Invalid class typecast");
  return static_cast<MenuItem&>(o);
}

[[noreturn]] void IndexError() { Fail("Menu index out of range"); }

// An item is in at most one menu at a time; it must be removed before it is inserted again. The
// position may equal the count, which appends, e.g. at = 3 in a menu of 3 items.
void Insert(MemberCall& c, MenuNode& menu, MenuItem& item, int32_t at) {
  if (item.container) Fail("Menu inserted twice");
  if (at < 0 || at > static_cast<int32_t>(menu.items.size())) IndexError();
  menu.items.insert(menu.items.begin() + at, &item);
  item.container = &menu;
  const int32_t args[2] = {static_cast<int32_t>(item.handle), at};
  // The engine's list is changed first; the layer gets the item's handle and its new position.
  G(c).controls.invoke(menu.handle, BASIL_ACT_MENU_INSERT, args, 2, {});
}

// Callers pass a position already known to be in range. Clearing container lets the item be
// inserted elsewhere later.
void Remove(MemberCall& c, MenuNode& menu, size_t at) {
  MenuItem* item = menu.items[at];
  menu.items.erase(menu.items.begin() + static_cast<std::ptrdiff_t>(at));
  item->container = nullptr;
  const int32_t h = static_cast<int32_t>(item->handle);
  G(c).controls.invoke(menu.handle, BASIL_ACT_MENU_REMOVE, &h, 1, {});
}

// --- Members shared by the three menu classes: their item lists.

void AddItemsTo(MemberCall& c, MenuNode& menu) {
  // Items are appended in the order listed; a failing reference stops the loop with the earlier
  // items already inserted.
  for (const ObjRef& ref : c.refs) Insert(c, menu, ItemOf(c, ref), static_cast<int32_t>(menu.items.size()));
}
// Operands: ignored byte, index, item, ignored byte; the index is taken
// modulo 256.
void InsertInto(MemberCall& c, MenuNode& menu) { Insert(c, menu, ItemOf(c, c.args[2].ref), c.Int(1) & 0xFF); }

// Each listed item is found by address in this menu and removed at its position; one that is not
// there fails.
void RemoveFrom(MemberCall& c, MenuNode& menu) {
  for (const ObjRef& ref : c.refs) {
    MenuItem& item = ItemOf(c, ref);
    auto it = std::find(menu.items.begin(), menu.items.end(), &item);
    if (it == menu.items.end()) Fail("Sub-menu is not in menu");
    Remove(c, menu, static_cast<size_t>(it - menu.items.begin()));
  }
}

void DeleteFrom(MemberCall& c, MenuNode& menu) {
  const int32_t at = c.Int(0);
  // Unlike Insert, the position must name an existing item: 0 up to count minus one.
  if (at < 0 || at >= static_cast<int32_t>(menu.items.size())) IndexError();
  Remove(c, menu, static_cast<size_t>(at));
}

// Items and popups are their own menus; the main menu forms below go through Created instead.
void AddItems(MemberCall& c) { AddItemsTo(c, N(c)); }
void InsertItem(MemberCall& c) { InsertInto(c, N(c)); }
void RemoveItems(MemberCall& c) { RemoveFrom(c, N(c)); }
void DeleteItem(MemberCall& c) { DeleteFrom(c, N(c)); }

void SetUserTag(MemberCall& c) { c.self.userTag = c.Int(0); }
void GetUserTag(MemberCall& c) { c.Push(c.self.userTag); }

// The row's arg picks the event slot (kOnClick or kOnPopup in the tables) and the operand is the
// handler position, 0 for none.
void SetHandler(MemberCall& c) { c.self.handlers[c.row.arg] = c.Int(0); }

// --- Main menus.

// A form with no menu bar yet shows the new menu as its bar; a later menu
// exists but is not shown.
void CreateMainMenu(MemberCall& c) {
  Object& o = c.Obj(0);
  // The operand must be a form; the menu is made for that form.
  if (o.cls != kForm) Fail("Invalid class typecast");
  Form& form = static_cast<Form&>(o);
  MenuNode& menu = N(c);
  std::string name = "mainmenu." + std::to_string(menu.index);
  // The layer control is made only once per slot; a second create on the same slot reuses its
  // handle.
  if (!menu.handle) BindHandle(c.rt, menu, G(c).controls.create(BASIL_KIND_MAIN_MENU, Bytes(name)));
  // Only a form without a bar takes the menu; its geometry is then sent to the layer again.
  if (!form.menuBar) {
    form.menuBar = menu.handle;
    const int32_t h = static_cast<int32_t>(menu.handle);
    G(c).controls.invoke(form.handle, BASIL_ACT_SET_MENU, &h, 1, {});
    form.SyncGeometry();
  }
}

void MainAddItems(MemberCall& c) { AddItemsTo(c, Created(c)); }
void MainInsertItem(MemberCall& c) { InsertInto(c, Created(c)); }
void MainRemoveItems(MemberCall& c) { RemoveFrom(c, Created(c)); }
void MainDelete(MemberCall& c) { DeleteFrom(c, Created(c)); }

// --- Menu items.

void SetCaption(MemberCall& c) { G(c).controls.set_text(c.self.handle, BASIL_PROP_CAPTION, Bytes(c.Text(0))); }
// The caption is not kept in the engine; it is read back from the layer.
void GetCaption(MemberCall& c) { c.Push(ToStr(G(c).controls.get_text(c.self.handle, BASIL_PROP_CAPTION))); }

// These values are the flag properties' row arg and also index GetFlag's array, so the order here
// must match values[] there.
enum Flag { kEnabled, kVisible, kRadio, kChecked };

void SetFlag(MemberCall& c) {
  MenuItem& item = I(c);
  const bool on = c.Bool(0);
  switch (c.row.arg) {
    case kEnabled: item.enabled = on; G(c).controls.set_number(item.handle, BASIL_PROP_ENABLED, on); break;
    case kVisible: item.visible = on; G(c).controls.set_number(item.handle, BASIL_PROP_MENU_VISIBLE, on); break;
    case kRadio: item.radio = on; G(c).controls.set_number(item.handle, BASIL_PROP_RADIO_ITEM, on); break;
    // Checked goes through SetChecked so that the radio rule applies.
    case kChecked: SetChecked(c.rt, item, on); break;
  }
}

void GetFlag(MemberCall& c) {
  const MenuItem& item = I(c);
  const bool values[] = {item.enabled, item.visible, item.radio, item.checked};
  c.Push(values[c.row.arg] ? 1 : 0);
}

void SetShortCut(MemberCall& c) {
  I(c).shortcut = TextToShortCut(c.Text(0).view());
  // The number is kept and the layer gets its own text for it; GetShortCut rebuilds text from the
  // number, not from the text given.
  G(c).controls.set_text(c.self.handle, BASIL_PROP_SHORTCUT, Bytes(ShortCutToLayerText(I(c).shortcut)));
}
void GetShortCut(MemberCall& c) { c.Push(Str(ShortCutToText(I(c).shortcut))); }

// Menu handles: a number for a menu (an item with sub-items, a popup), 0
// for an item without a sub-menu.
constexpr int32_t kFirstMenuHandle = 0x00020000;
// Only an item with sub-items gets a number, derived from its layer handle: handle 5 gives
// 0x00020000 + 20 = 0x00020014.
void GetItemHandle(MemberCall& c) {
  c.Push(I(c).items.empty() ? 0 : kFirstMenuHandle + static_cast<int32_t>(c.self.handle) * 4);
}
void GetMenuHandle(MemberCall& c) { c.Push(kFirstMenuHandle + static_cast<int32_t>(c.self.handle) * 4); }

void SetHint(MemberCall& c) { G(c).controls.set_text(c.self.handle, BASIL_PROP_HINT, Bytes(c.Text(0))); }
void GetHint(MemberCall& c) { c.Push(ToStr(G(c).controls.get_text(c.self.handle, BASIL_PROP_HINT))); }

// Command identifiers come from a pool in the order items are made.
void GetCommand(MemberCall& c) { c.Push(c.self.index & 0xFFFF); }
// Counts the direct items only, for items and popups alike.
void GetCount(MemberCall& c) { c.Push(static_cast<double>(N(c).items.size())); }

// An item in no menu ignores the new index.
void SetMenuIndex(MemberCall& c) {
  MenuItem& item = I(c);
  MenuNode* menu = item.container;
  if (!menu) return;
  const int32_t last = static_cast<int32_t>(menu->items.size()) - 1;
  // The target is clamped to the existing positions: with 5 items, 9 becomes 4 and -1 becomes 0.
  // After the erase there are last items, so inserting at any clamped value is in range.
  const int32_t to = std::clamp(c.Int(0), 0, last);
  auto& items = menu->items;
  items.erase(std::find(items.begin(), items.end(), &item));
  items.insert(items.begin() + to, &item);
  const int32_t h = static_cast<int32_t>(item.handle);
  const int32_t args[2] = {h, to};
  // The layer is told as two steps, removal then insertion at the new position.
  G(c).controls.invoke(menu->handle, BASIL_ACT_MENU_REMOVE, &h, 1, {});
  G(c).controls.invoke(menu->handle, BASIL_ACT_MENU_INSERT, args, 2, {});
}
void GetMenuIndex(MemberCall& c) {
  const MenuItem& item = I(c);
  // An item in no menu reports -1; otherwise its 0-based position, found by address.
  if (!item.container) return c.Push(-1);
  const auto& items = item.container->items;
  c.Push(static_cast<double>(std::find(items.begin(), items.end(), &item) - items.begin()));
}

// --- Popup menus.

void SetAlignment(MemberCall& c) { static_cast<PopupMenu&>(c.self).alignment = static_cast<uint8_t>(c.Int(0)); }
// Alignment and the window handle live only in the engine; autopopup is also sent to the layer.
void GetAlignment(MemberCall& c) { c.Push(static_cast<PopupMenu&>(c.self).alignment); }
void SetAutoPopup(MemberCall& c) {
  static_cast<PopupMenu&>(c.self).autoPopup = c.Bool(0);
  G(c).controls.set_number(c.self.handle, BASIL_PROP_AUTO_POPUP, c.Bool(0));
}
void GetAutoPopup(MemberCall& c) { c.Push(static_cast<PopupMenu&>(c.self).autoPopup ? 1 : 0); }
void SetWindowHandle(MemberCall& c) { static_cast<PopupMenu&>(c.self).window = c.Int(0); }
void GetWindowHandle(MemberCall& c) { c.Push(static_cast<PopupMenu&>(c.self).window); }

// The two operands are the screen point the popup opens at.
void Popup(MemberCall& c) { ShowPopupMenu(c.rt, N(c), c.Int(0), c.Int(1)); }

// The first number of each row is the member number; insertitem's operands match InsertInto, index
// as operand 1 and item as operand 2.
constexpr Member kMainMenuRows[] = {
    Stmt(0, "create", CreateMainMenu, Ops({kObject})),
    Stmt(1, "additems", MainAddItems, Ops({kListedList})),
    Stmt(2, "insertitem", MainInsertItem, Ops({kByte, kNum, kListed, kByte})),
    Stmt(4, "removeitems", MainRemoveItems, Ops({kListedList})),
    Stmt(5, "delete", MainDelete, Ops({kNum})),
};

constexpr Member kMenuItemRows[] = {
    Prop(0, "caption", kText, SetCaption, GetCaption),
    Stmt(1, "onclick", SetHandler, Ops({kHandler}), kOnClick),
    Stmt(2, "additems", AddItems, Ops({kListedList})),
    Stmt(3, "insertitem", InsertItem, Ops({kByte, kNum, kListed, kByte})),
    Prop(4, "enabled", kBool, SetFlag, GetFlag, kEnabled),
    Prop(5, "visible", kBool, SetFlag, GetFlag, kVisible),
    Prop(6, "radioitem", kBool, SetFlag, GetFlag, kRadio),
    Prop(7, "checked", kBool, SetFlag, GetFlag, kChecked),
    Prop(8, "shortcut", kText, SetShortCut, GetShortCut),
    Query(9, "handle", GetItemHandle),
    Prop(10, "hint", kText, SetHint, GetHint),
    Query(11, "command", GetCommand),
    Query(12, "count", GetCount),
    Prop(13, "menuindex", kNum, SetMenuIndex, GetMenuIndex),
    Prop(14, "tag", kNum, SetUserTag, GetUserTag),
    Stmt(15, "removeitems", RemoveItems, Ops({kListedList})),
    Stmt(16, "delete", DeleteItem, Ops({kNum})),
};

constexpr Member kPopupMenuRows[] = {
    Prop(0, "alignment", kEnum, SetAlignment, GetAlignment),
    Stmt(1, "additems", AddItems, Ops({kListedList})),
    Stmt(2, "insertitem", InsertItem, Ops({kByte, kNum, kListed, kByte})),
    Stmt(3, "popup", Popup, Ops({kNum, kNum})),
    Query(4, "handle", GetMenuHandle),
    Stmt(5, "onpopup", SetHandler, Ops({kHandler}), kOnPopup),
    Prop(6, "autopopup", kBool, SetAutoPopup, GetAutoPopup),
    Prop(7, "windowhandle", kNum, SetWindowHandle, GetWindowHandle),
    Prop(8, "tag", kNum, SetUserTag, GetUserTag),
    Stmt(9, "removeitems", RemoveItems, Ops({kListedList})),
    Stmt(10, "delete", DeleteItem, Ops({kNum})),
};

// Each table is built from its row array and bound to its class code at the end of the file.
const MemberTable kMainMenuMembers{StoredRowsOf<kMainMenuRows>};
const MemberTable kMenuItemMembers{StoredRowsOf<kMenuItemRows>};
const MemberTable kPopupMenuMembers{StoredRowsOf<kPopupMenuRows>};

}  // namespace

// The radio rule applies only when checking a radio item that is in a menu; unchecking, or
// checking a non-radio item, leaves the others alone. Each change is made in the engine and sent
// to the layer.
void SetChecked(Runtime& rt, MenuItem& item, bool on) {
  const BasilGui& gui = Layer(rt);
  // Checking a radio item unchecks the other radio items of its menu.
  if (on && item.radio && item.container)
    for (MenuItem* other : item.container->items)
      if (other != &item && other->radio && other->checked) {
        other->checked = false;
        gui.controls.set_number(other->handle, BASIL_PROP_CHECKED, 0);
      }
  item.checked = on;
  gui.controls.set_number(item.handle, BASIL_PROP_CHECKED, on);
}

void ShowPopupMenu(Runtime& rt, MenuNode& menu, int32_t x, int32_t y) {
  const BasilGui& gui = Layer(rt);
  // When the dialog script has an answer for a popup, no menu is shown: the menu gets its popup
  // event with an empty event record, then the chosen item gets a click.
  if (auto answer = NextDialogAnswer("popup", "menu")) {
    // Answered from the script: the popup event, then the chosen item's click.
    BasilEvent e{};
    menu.OnLayerEvent(rt, BASIL_EV_POPUP, e);
    // An empty answer or "none" means nothing was chosen, so only the popup event runs.
    if (answer->empty() || *answer == "none") return;
    // The answer is read as a decimal menu item index, e.g. "3" names menu item 3; text that is
    // not a number reads as 0.
    Object& item = ObjectAt(rt, kMenuItem, static_cast<int32_t>(std::strtol(answer->c_str(), nullptr, 10)));
    item.OnLayerEvent(rt, BASIL_EV_CLICK, e);
    return;
  }
  // Otherwise the layer shows the menu and returns once it closed; a parked error is raised after
  // that, here in the engine.
  gui.dialogs.popup(menu.handle, x, y);
  RethrowParkedError();
}

// Each binding ties a class code to its create function and member table.
extern const ClassBinding kMainMenuBinding{kMainMenu, CreateMainMenuSlot, &kMainMenuMembers};
extern const ClassBinding kMenuItemBinding{kMenuItem, CreateMenuItem, &kMenuItemMembers};
extern const ClassBinding kPopupMenuBinding{kPopupMenu, CreatePopupMenu, &kPopupMenuMembers};

}  // namespace basil
