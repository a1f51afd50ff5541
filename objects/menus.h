// The menu tree: main menus, popup menus and menu items, each holding its
// items in order.
#pragma once
#include <vector>

#include "objects/classes.h"
#include "objects/object.h"

namespace basil {

struct MenuItem;

struct MenuNode : Object {
  using Object::Object;
  std::vector<MenuItem*> items;
};

struct MenuItem : MenuNode {
  explicit MenuItem(int32_t index) : MenuNode(kMenuItem, index) {}
  MenuNode* container = nullptr;  // the menu or item it is in
  bool enabled = true, visible = true, radio = false, checked = false;
  int32_t shortcut = 0;
};

struct PopupMenu : MenuNode {
  explicit PopupMenu(int32_t index) : MenuNode(kPopupMenu, index) {}
  uint8_t alignment = 0;
  bool autoPopup = true;
  int32_t window = 0;
};

void SetChecked(Runtime& rt, MenuItem& item, bool on);
// Shows a popup menu at a screen point (or takes the dialog script's
// choice); returns once it closed.
void ShowPopupMenu(Runtime& rt, MenuNode& menu, int32_t x, int32_t y);

}  // namespace basil
