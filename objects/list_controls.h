// What list boxes, combo boxes and file list boxes share: the items, kept
// by the engine and shown by the window layer (which keeps the selection),
// the item members of the three classes, and owner drawing (measure-item
// and draw-item).
#pragma once
#include <vector>

#include "objects/control_members.h"
#include "objects/item_lists.h"
#include "objects/lent_canvas.h"

namespace basil {

struct ItemsControl : Control {
  using Control::Control;
  std::vector<Str> items;
  bool sorted = false;
  uint8_t style = 0;
  int32_t itemHeight = 13;
  LentCanvas canvas{*this};

  Canvas* GetCanvas() override { return canvas.Current(); }

  // Whether each item gets its own height from the measure-item handler.
  virtual bool VariableHeights() const { return false; }
  // Combo boxes guard their owner-draw handlers against nesting.
  virtual bool GuardsOwnerDraw() const { return false; }

  // Changes of the items, told to the layer as they happen.
  void Insert(Runtime& rt, int32_t at, Str text);
  void Add(Runtime& rt, Str text);  // at the end, or in sorted place
  void Remove(int32_t at);
  void Replace(int32_t at, Str text);
  void Clear();
  // Every item again (after sorting or loading), the current one kept.
  void ResetItems(Runtime& rt, std::vector<Str> fresh);
  // Asks the measure-item handler for item `at`'s height.
  void Measure(Runtime& rt, int32_t at);
  // The current item (-1 none), as the layer keeps it.
  int32_t Current() const;

  // The draw-item event of the layer; the other events go the usual way.
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

// Item members (the rows of the three classes name them).
void AddItems(MemberCall& c);
void DelItems(MemberCall& c);
void SetItem(MemberCall& c);      // index (truncated), text
void GetItem(MemberCall& c);      // index (rounded)
void InsertItem(MemberCall& c);   // index, text
void ItemCount(MemberCall& c);
void ClearItems(MemberCall& c);
void SetItemIndex(MemberCall& c);
void GetItemIndex(MemberCall& c);
void SetSelected(MemberCall& c);  // index, Boolean
void GetSelected(MemberCall& c);  // index (rounded)
void SelCount(MemberCall& c);
void SetSorted(MemberCall& c);
void GetSorted(MemberCall& c);
void SetItemsText(MemberCall& c);
void GetItemsText(MemberCall& c);
void LoadItems(MemberCall& c);
void SaveItems(MemberCall& c);
void SetStyle(MemberCall& c);
void GetStyle(MemberCall& c);
void SetItemHeight(MemberCall& c);
void GetItemHeight(MemberCall& c);

inline ItemsControl& Items(MemberCall& c) { return static_cast<ItemsControl&>(c.self); }

}  // namespace basil
