// Simulated input on the null layer: the events a toolkit raises for a
// user's clicks, moves and keys. Input to a window goes to the control
// under the point (the deepest shown child, windowed controls above the
// ones without a window), and each kind of control reacts as a user would
// see it: a list selects the row clicked, an edit takes the character
// typed, a header's divider resizes its section.
#include <algorithm>
#include <cctype>

#include "platform/ellipse_hit.h"
#include "platform/null_layer.h"

namespace basil::nulll {
namespace {

bool Windowless(int32_t kind) {
  return kind == BASIL_KIND_LABEL || kind == BASIL_KIND_SPEED_BUTTON || kind == BASIL_KIND_SPLITTER ||
         kind == BASIL_KIND_IMAGE ||
         kind == BASIL_KIND_PAINT_BOX;
}

// The shown control at (x, y) of `h`'s client area, with the point made
// relative to it; `h` itself when no child is there.
BasilHandle Target(BasilHandle h, int32_t& x, int32_t& y) {
  for (;;) {
    const Node* n = At(h);
    int32_t dx = 0, dy = 0;
    if (n->kind == BASIL_KIND_SCROLL_BOX) {
      dx = static_cast<int32_t>(n->numbers[BASIL_PROP_H_POSITION]);
      dy = static_cast<int32_t>(n->numbers[BASIL_PROP_V_POSITION]);
    }
    BasilHandle found = 0;
    for (BasilHandle c = static_cast<BasilHandle>(L.nodes.size() - 1); c > 0; --c) {
      const Node& k = L.nodes[c];
      if (k.parent != h || !k.visible || k.kind == BASIL_KIND_FORM) continue;
      const int32_t px = x + dx - k.x, py = y + dy - k.y;
      if (px < 0 || py < 0 || px >= k.w || py >= k.h) continue;
      // An oval button takes the mouse only inside its ellipse.
      if (k.kind == BASIL_KIND_OVAL_BUTTON && !InsideEllipse(k.w, k.h, px, py)) continue;
      // The last made is on top, but a control with a window always lies
      // above one without.
      if (!found || (Windowless(L.nodes[found].kind) && !Windowless(k.kind))) found = c;
    }
    if (!found) return h;
    const Node& k = L.nodes[found];
    x += dx - k.x, y += dy - k.y;
    h = found;
  }
}

int32_t ButtonBit(int32_t button) { return button == 1 ? BASIL_RIGHT : button == 2 ? BASIL_MIDDLE : BASIL_LEFT; }

// Mouse events carry the buttons held after them, as the layer's do.
BasilEvent MouseEvent(const BasilInput& in, int32_t x, int32_t y) {
  BasilEvent ev{};
  ev.x = x, ev.y = y, ev.button = in.button, ev.shift = in.shift | L.held;
  return ev;
}

void SetText(Node& n, std::string text) { n.texts[BASIL_PROP_TEXT] = std::move(text); }

// A list row chosen by the user: the selection moves (or toggles in a list
// that selects several) and the list reports a click.
void ChooseRow(BasilHandle h, int32_t row) {
  Node* n = At(h);
  if (!n || row < 0 || row >= static_cast<int32_t>(n->rows.size())) return;
  if (n->numbers[BASIL_PROP_MULTI_SELECT] != 0) {
    n->rows[static_cast<size_t>(row)].selected = !n->rows[static_cast<size_t>(row)].selected;
  } else {
    for (Item& i : n->rows) i.selected = false;
    n->rows[static_cast<size_t>(row)].selected = true;
  }
  n->numbers[BASIL_PROP_ITEM_INDEX] = row;
  if (n->kind == BASIL_KIND_COMBO_BOX) {
    SetText(*n, n->rows[static_cast<size_t>(row)].text);
    Raise(h, BASIL_EV_CHANGE);
  } else {
    Raise(h, BASIL_EV_CLICK);
  }
}

// A tree node the user selects or opens: the engine hears of it and sets
// what it decides.
void SelectNode(BasilHandle h, int32_t node) {
  const Node* n = At(h);
  if (node < 0 || node == static_cast<int32_t>(n->numbers[BASIL_PROP_ITEM_INDEX])) return;
  BasilEvent e{};
  e.key = node;
  Raise(h, BASIL_EV_SELECT, e);
}

void ToggleNode(BasilHandle h, int32_t node, int expand) {
  Node* n = At(h);
  if (node < 0 || node >= static_cast<int32_t>(n->rows.size())) return;
  Item& item = n->rows[static_cast<size_t>(node)];
  const bool open = expand < 0 ? !item.expanded : expand != 0;
  const bool children = node + 1 < static_cast<int32_t>(n->rows.size()) &&
                        n->rows[static_cast<size_t>(node) + 1].level > item.level;
  if (open == item.expanded || !(item.hasChildren || children)) return;
  item.expanded = open;
  BasilEvent e{};
  e.key = node, e.button = open;
  Raise(h, BASIL_EV_EXPAND, e);
}

void ListViewSelect(BasilHandle h, int32_t row, bool toggle);

bool OnCheckBox(const Node& n, int32_t x, int32_t y) {
  return n.numbers[BASIL_PROP_CHECKBOXES] != 0 && x < kTreeRowHeight && ItemAt(n, x, y) >= 0;
}

// A release on an item's check box clicks, then toggles the check (as the
// toolkit's item views do).
void ListViewCheck(BasilHandle h, int32_t x, int32_t y) {
  Raise(h, BASIL_EV_CLICK);
  const Node* n = At(h);
  if (L.stop || !n) return;
  const int32_t row = ItemAt(*n, x, y);
  if (row < 0) return;
  BasilEvent e{};
  e.key = row, e.button = !n->rows[static_cast<size_t>(row)].checked;
  Raise(h, BASIL_EV_ITEM_CHECK, e);
}

// A press on a list view: on the column header it clicks the column (when
// headers act as buttons); on an item it selects it alone, or with Ctrl in
// a list that selects several toggles it (a press on the item's check box
// selects nothing). The engine hears of each change and sets it.
void ListViewPress(BasilHandle h, int32_t x, int32_t y, int32_t shift) {
  const Node* n = At(h);
  if (y < ListViewHeaderHeight(*n)) {
    BasilEvent e{};
    e.key = ColumnAt(*n, x);
    if (e.key >= 0 && n->numbers[BASIL_PROP_COLUMN_CLICK] != 0) Raise(h, BASIL_EV_COLUMN_CLICK, e);
    return;
  }
  const int32_t row = ItemAt(*n, x, y);
  if (row < 0 || OnCheckBox(*n, x, y)) return;  // the release checks
  ListViewSelect(h, row, n->numbers[BASIL_PROP_MULTI_SELECT] != 0 && (shift & BASIL_CTRL));
}

// Selects `row` alone, or toggles it: each item whose selection changes
// is reported, deselections first.
void ListViewSelect(BasilHandle h, int32_t row, bool toggle) {
  const Node* n = At(h);
  std::vector<BasilEvent> changes;
  for (size_t i = 0; i < n->rows.size(); ++i) {
    const bool want = toggle ? (static_cast<int32_t>(i) == row) != n->rows[i].selected : static_cast<int32_t>(i) == row;
    if (want == n->rows[i].selected) continue;
    BasilEvent e{};
    e.key = static_cast<int32_t>(i), e.button = want;
    changes.push_back(e);
  }
  std::stable_partition(changes.begin(), changes.end(), [](const BasilEvent& e) { return e.button == 0; });
  for (BasilEvent& e : changes) {
    Raise(h, BASIL_EV_ITEM_SELECT, e);
    if (L.stop) return;
  }
}

int32_t SectionLeft(const Node& n, int32_t section) {
  int32_t left = 0;
  for (int32_t i = 0; i < section; ++i) left += static_cast<int32_t>(n.rows[static_cast<size_t>(i)].width);
  return left;
}

// The section whose right edge lies within two pixels of x; -1 none.
int32_t DividerAt(const Node& n, int32_t x) {
  for (int32_t i = 0; i < static_cast<int32_t>(n.rows.size()); ++i) {
    const int32_t edge = SectionLeft(n, i + 1);
    if (x >= edge - 2 && x <= edge + 2) return i;
  }
  return -1;
}

void Track(BasilHandle h, int32_t section, int32_t state) {
  const Node* n = At(h);
  BasilEvent e{};
  e.key = section, e.button = state;
  e.w = static_cast<int32_t>(n->rows[static_cast<size_t>(section)].width);
  Raise(h, BASIL_EV_SECTION_TRACK, e);
}

void Press(BasilHandle h, const BasilInput& in, int32_t x, int32_t y, bool twice) {
  L.held |= ButtonBit(in.button);
  BasilEvent ev = MouseEvent(in, x, y);
  if (twice) ev.shift |= BASIL_DOUBLE;
  Raise(h, BASIL_EV_MOUSE_DOWN, ev);
  Node* n = At(h);
  if (!n || L.stop) return;
  // The right button's press asks for a control's context menu, as it
  // does in the Qt layer.
  if (in.button == 1 && n->kind >= BASIL_KIND_LABEL && !twice) {
    BasilEvent menu{};
    menu.x = L.mouseX, menu.y = L.mouseY;
    Raise(h, BASIL_EV_CONTEXT_POPUP, menu);
    return;
  }
  if (in.button != 0) return;
  switch (n->kind) {
    case BASIL_KIND_LIST_BOX:
      if (!twice) ChooseRow(h, ItemAt(*n, x, y));
      break;
    case BASIL_KIND_TREE_VIEW: SelectNode(h, ItemAt(*n, x, y)); break;
    case BASIL_KIND_COMBO_BOX:
      // The simple style's list lies below its edit (the item height and
      // the edit's frame) inside a frame of two pixels.
      if (n->numbers[BASIL_PROP_STYLE] == 1 && !twice) {
        const auto itemHeight = static_cast<int64_t>(n->numbers[BASIL_PROP_ITEM_HEIGHT]);
        const int64_t listTop = itemHeight + 8 + 2;
        if (y >= listTop && itemHeight > 0) ChooseRow(h, ItemAt(*n, x, static_cast<int32_t>(y - listTop)));
      }
      break;
    case BASIL_KIND_LIST_VIEW:
      if (!twice) ListViewPress(h, x, y, in.shift);
      break;
    case BASIL_KIND_STRING_GRID: GridPress(h, x, y); break;
    case BASIL_KIND_HEADER:
      n->pressed = DividerAt(*n, x);
      if (n->pressed >= 0) Track(h, n->pressed, 0);
      break;
    default: BarPress(h, x, y); break;
  }
}

// Returns whether the release makes a click.
bool Release(BasilHandle h, const BasilInput& in, int32_t x, int32_t y) {
  L.held &= ~ButtonBit(in.button);
  Node* n = At(h);
  bool tracked = false;
  if (n->kind == BASIL_KIND_HEADER && n->pressed >= 0) {
    const int32_t section = n->pressed;
    n->pressed = -1;
    Track(h, section, 2);
    tracked = true;
  }
  if (in.button == 0 && n->kind == BASIL_KIND_STRING_GRID) tracked = GridRelease(h, x, y);
  if (in.button == 0) BarRelease(h, x, y);
  if (L.stop) return false;
  Raise(h, BASIL_EV_MOUSE_UP, MouseEvent(in, x, y));
  if (!(n = At(h)) || L.stop || in.button != 0 || tracked) return false;
  switch (n->kind) {
    case BASIL_KIND_LIST_BOX:   // the press chose the row
    case BASIL_KIND_COMBO_BOX:
    case BASIL_KIND_EDIT:
    case BASIL_KIND_RICH_EDIT: return false;
    case BASIL_KIND_LIST_VIEW:
      if (!OnCheckBox(*n, x, y)) return y >= ListViewHeaderHeight(*n);
      ListViewCheck(h, x, y);
      return false;
    case BASIL_KIND_HEADER: {
      BasilEvent e{};
      e.key = ItemAt(*n, x, y);
      if (e.key >= 0) Raise(h, BASIL_EV_SECTION_CLICK, e);
      return false;
    }
    default: return true;
  }
}

void Move(BasilHandle h, const BasilInput& in, int32_t x, int32_t y) {
  Node* n = At(h);
  if (n->kind == BASIL_KIND_HEADER && n->pressed >= 0) {
    n->rows[static_cast<size_t>(n->pressed)].width = std::max(0, x - SectionLeft(*n, n->pressed));
    Track(h, n->pressed, 1);
  }
  BarMove(h, x, y);
  BasilEvent ev = MouseEvent(in, x, y);
  ev.button = 0;
  Raise(h, BASIL_EV_MOUSE_MOVE, ev);
}

// What a key does to the control that has it, between its key-down and
// key-up: an edit takes the character, lists and trees move, buttons click.
void KeyEffect(BasilHandle h, const BasilInput& in) {
  Node* n = At(h);
  const char c = in.text.size == 1 ? in.text.data[0] : 0;
  auto typed = [&](std::string& text) {
    if (n->numbers[BASIL_PROP_READ_ONLY] != 0) return false;
    if (in.key == 0x08) {
      if (text.empty()) return false;
      text.pop_back();
      return true;
    }
    if (static_cast<unsigned char>(c) < 32) return false;
    const int charCase = static_cast<int>(n->numbers[BASIL_PROP_CHAR_CASE]);
    const char cased = charCase == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                       : charCase == 2 ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                       : c;
    // Through an input mask ("...;_"), a character fills the first blank.
    const std::string& mask = n->texts[BASIL_PROP_EDIT_MASK];
    if (!mask.empty()) {
      const size_t blank = text.find(mask.back());
      if (blank == std::string::npos) return false;
      text[blank] = cased;
      return true;
    }
    const auto max = static_cast<size_t>(n->numbers[BASIL_PROP_MAX_LENGTH]);
    if (max > 0 && text.size() >= max) return false;
    text += cased;
    return true;
  };
  const auto index = static_cast<int32_t>(n->numbers[BASIL_PROP_ITEM_INDEX]);
  const int32_t step = in.key == 0x28 ? 1 : in.key == 0x26 ? -1 : 0;
  switch (n->kind) {
    case BASIL_KIND_STRING_GRID: GridKey(h, in); break;
    case BASIL_KIND_EDIT:
      if (typed(n->texts[BASIL_PROP_TEXT])) {
        n->numbers[BASIL_PROP_MODIFIED] = 1;
        Raise(h, BASIL_EV_CHANGE);
      }
      break;
    case BASIL_KIND_COMBO_BOX: {
      const bool editable = n->numbers[BASIL_PROP_STYLE] <= 1;
      if (step) {
        ChooseRow(h, std::clamp(index + step, 0, static_cast<int32_t>(n->rows.size()) - 1));
      } else if (editable && typed(n->texts[BASIL_PROP_TEXT])) {
        Raise(h, BASIL_EV_CHANGE);
      }
      break;
    }
    case BASIL_KIND_LIST_BOX:
      if (step) ChooseRow(h, std::clamp(index + step, 0, static_cast<int32_t>(n->rows.size()) - 1));
      break;
    case BASIL_KIND_LIST_VIEW: {
      // Up and down move the selection from the first selected item.
      const auto rows = static_cast<int32_t>(n->rows.size());
      int32_t first = -1;
      for (int32_t i = 0; i < rows && first < 0; ++i)
        if (n->rows[static_cast<size_t>(i)].selected) first = i;
      if (step && rows > 0) ListViewSelect(h, std::clamp(first < 0 ? 0 : first + step, 0, rows - 1), false);
      break;
    }
    case BASIL_KIND_TREE_VIEW: {
      const std::vector<int32_t> shown = ShownRows(*n);
      auto at = std::find(shown.begin(), shown.end(), index);
      if (step && !shown.empty()) {
        const auto pos = at == shown.end() ? 0 : std::clamp<std::ptrdiff_t>(at - shown.begin() + step, 0, shown.size() - 1);
        SelectNode(h, shown[static_cast<size_t>(pos)]);
      } else if (in.key == 0x27 || in.key == 0x25) {
        ToggleNode(h, index, in.key == 0x27);
      }
      break;
    }
    case BASIL_KIND_RICH_EDIT: RichKey(h, *n, in); break;
    case BASIL_KIND_BUTTON:
    case BASIL_KIND_CHECK_BOX:
    case BASIL_KIND_RADIO_BUTTON:
      if (c == ' ') Raise(h, BASIL_EV_CLICK);
      break;
    default: BarKey(h, in.key); break;
  }
}

void Key(BasilHandle h, const BasilInput& in) {
  BasilEvent ev{};
  ev.key = in.key, ev.shift = in.shift;
  const bool used = Raise(h, BASIL_EV_KEY_DOWN, ev).answer == 1;  // Enter or Esc pressed a button
  if (L.stop) return;
  if (used) {
    if (At(h)) Raise(h, BASIL_EV_KEY_UP, ev);
    return;
  }
  if (in.text.size == 1) {
    BasilEvent press = ev;
    press.key = static_cast<uint8_t>(in.text.data[0]);
    Raise(h, BASIL_EV_KEY_PRESS, press);
    if (L.stop) return;
  }
  KeyEffect(h, in);
  if (L.stop) return;
  Raise(h, BASIL_EV_KEY_UP, ev);
}

// A move carries the dragged window along; the release ends the drag where
// the last move left the window and tells the engine where that is.
// Neither reaches the program.
void FollowDrag(const Node& from, const BasilInput& in) {
  const BasilHandle h = L.dragged;
  Node* d = At(h);
  if (!d) {
    L.dragged = 0;
    return;
  }
  if (in.kind != BASIL_IN_RELEASE) {
    L.mouseX = from.x + in.x, L.mouseY = from.y + in.y;
    d->x = L.mouseX - L.grabX, d->y = L.mouseY - L.grabY;
    return;
  }
  L.held &= ~ButtonBit(in.button);
  L.dragged = 0;
  BasilEvent e{};
  e.x = d->x, e.y = d->y;
  Raise(h, BASIL_EV_MOVE, e);
}

}  // namespace

void Simulate(BasilHandle h, const BasilInput* in) {
  // Switching applications concerns no window of this one.
  if (in->kind == BASIL_IN_DEACTIVATE || in->kind == BASIL_IN_ACTIVATE) {
    L.away = in->kind == BASIL_IN_DEACTIVATE;
    return;
  }
  Node* n = At(h);
  if (!n) return;
  L.stop = false;
  int32_t x = in->x, y = in->y;
  const bool mouse = in->kind >= BASIL_IN_CLICK && in->kind <= BASIL_IN_MOVE;
  BasilHandle target = mouse ? Target(h, x, y) : h;
  if (in->kind == BASIL_IN_PRESS || in->kind == BASIL_IN_CLICK || in->kind == BASIL_IN_DBLCLICK)
    L.pressX = n->x + in->x, L.pressY = n->y + in->y;
  if (L.dragged && (in->kind == BASIL_IN_MOVE || in->kind == BASIL_IN_RELEASE)) {
    FollowDrag(*n, *in);
    return;
  }
  switch (in->kind) {
    case BASIL_IN_CLICK:
      Press(target, *in, x, y, false);
      if (!L.stop && Release(target, *in, x, y)) Raise(target, BASIL_EV_CLICK, MouseEvent(*in, x, y));
      break;
    case BASIL_IN_DBLCLICK: {
      Press(target, *in, x, y, false);
      if (L.stop) break;
      if (Release(target, *in, x, y)) Raise(target, BASIL_EV_CLICK, MouseEvent(*in, x, y));
      if (L.stop) break;
      if (in->button == 0) Raise(target, BASIL_EV_DBLCLICK, MouseEvent(*in, x, y));
      if (L.stop) break;
      if (At(target)->kind == BASIL_KIND_TREE_VIEW && in->button == 0) ToggleNode(target, ItemAt(*At(target), x, y), -1);
      if (L.stop) break;
      Press(target, *in, x, y, true);
      if (!L.stop) Release(target, *in, x, y);
      break;
    }
    case BASIL_IN_PRESS: Press(target, *in, x, y, false); break;
    case BASIL_IN_RELEASE: Release(target, *in, x, y); break;
    case BASIL_IN_MOVE:
      L.mouseX = n->x + in->x, L.mouseY = n->y + in->y;
      Move(target, *in, x, y);
      break;
    case BASIL_IN_KEY: Key(h, *in); break;
    case BASIL_IN_TRIGGER: Raise(h, BASIL_EV_CLICK); break;
    case BASIL_IN_CLOSE: Raise(h, BASIL_EV_CLOSE); break;
    case BASIL_IN_RESIZE: {
      n->x = in->x, n->y = in->y, n->w = in->button, n->h = in->key;
      BasilEvent ev{};
      ev.w = n->w, ev.h = n->h;
      Raise(h, BASIL_EV_RESIZE, ev);
      break;
    }
    default: break;
  }
}

}  // namespace basil::nulll
