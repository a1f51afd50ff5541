// Objects of the program: what every class shares.
//
// The registry owns every object from its creation to the end of the run;
// programs name them by class code and index, never by address, so nothing
// they hold can dangle. A class group derives its own struct from Object
// (or from Control for visual classes) and keeps its state there.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "events/event_kinds.h"
#include "objects/font.h"
#include "engine/runtime.h"
#include "platform/gui_abi.h"

namespace basil {

class Canvas;
class Picture;

struct Object {
  Object(uint8_t code, int32_t index) : cls(code), index(index), tag(index) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint8_t cls;             // class code
  int32_t index;           // the index it was created under
  int32_t tag;             // the platform Tag: the index, or 0 for a few classes
  BasilHandle handle = 0;  // its object in the window layer, 0 for none
  int32_t userTag = 0;     // the program's own value (the Tag members)
  std::array<int32_t, kEventSlotCount> handlers{};  // handler positions, 0 none

  // The font that members 200-213 act on; nullptr for classes without one.
  virtual FontValue* Font() { return nullptr; }
  // Called after a font member changed Font().
  virtual void FontChanged() {}
  // The canvas of objects that draw; nullptr for the rest.
  virtual Canvas* GetCanvas() { return nullptr; }
  // The picture a picture operand means when the picture register names
  // this object (a bitmap, an image's picture); nullptr for the rest.
  virtual Picture* PictureBitmap() { return nullptr; }
  // The pixel that picture leaves out when it is drawn, -1 for none.
  virtual int64_t TransparentPixel() { return -1; }
  // The user asked for the object's context menu at a screen point.
  virtual void ContextPopup(Runtime& rt, int32_t x, int32_t y) {}
  // The user moved the object to a new place (dragged by the mouse).
  virtual void Moved(int32_t x, int32_t y) {}
  // An event the window layer reports on this object's handle. Classes
  // with their own rules (forms: close, resize) override it.
  virtual void OnLayerEvent(Runtime& rt, int kind, BasilEvent& event);
};

// A visual object: geometry, visibility and a place among its parent's
// children. Geometry lives here, not in the window layer: the class
// library's own rules (non-client sizes, Align) are computed from it.
struct Control : Object {
  using Object::Object;
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  bool parentFont = true;   // shows its parent's font until given its own
  bool parentColor = false; // takes its parent's colour when parented (labels)
  uint8_t align = 0;  // 0 none, 1 top, 2 bottom, 3 left, 4 right, 5 client
  int32_t color = 0;
  int16_t cursor = 0;
  Control* parent = nullptr;
  std::vector<Control*> children;  // in the order they were given this parent
  std::vector<Control*> tabList;   // the windowed children, in tab order
  FontValue font;
  Object* popupMenu = nullptr;  // the popup menu of the right button, nullptr none
  // The run the object belongs to, for the events its own rules raise
  // (resize, align); null for objects made outside a run (tests).
  Runtime* run = nullptr;

  FontValue* Font() override { return &font; }
  // The program gave the control a font of its own (a font member or the
  // Font member): it no longer follows its parent's.
  void FontChanged() override;
  // The parent's font, while the control follows it.
  void InheritFont(const FontValue& from);

  // Whether other controls can be its children (forms, panels, group and
  // scroll boxes, tab controls).
  virtual bool IsContainer() const { return false; }
  // Whether it has a window of its own: only those take the focus and
  // stand in their parent's tab order.
  virtual bool Windowed() const { return true; }
  // The attached popup menu shows (when it pops up by itself).
  void ContextPopup(Runtime& rt, int32_t x, int32_t y) override;
  // The layer's place is the engine's: the parent's children align again.
  void Moved(int32_t x, int32_t y) override;

  // The client area's size: where children are placed.
  virtual int32_t ClientWidth() const { return width - 2 * FrameInset(); }
  virtual int32_t ClientHeight() const { return height - 2 * FrameInset(); }
  // The border drawn inside the bounds on each side (a sunken edit frame).
  virtual int32_t FrameInset() const { return 0; }
  // Where aligned children go, in client coordinates (a panel's bevels and
  // a group box's caption take their part of the client area).
  struct Area {
    int32_t left, top, right, bottom;
  };
  virtual Area AlignArea() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // Tells the window layer where the object is now.
  virtual void SyncGeometry();
  // Moves and sizes; a new size re-aligns the children (Resized).
  void SetBounds(int32_t l, int32_t t, int32_t w, int32_t h);
  // The size changed: children are aligned again; classes with a resize
  // event raise it.
  virtual void Resized();
  // The caption or the font changed (a label sizes itself to them).
  virtual void CaptionChanged() {}
  // The alignment changed (a splitter turns its cursor).
  virtual void Aligned() {}
  // The control was given a parent (a file list reads its folder then).
  virtual void Parented() {}
  // Enter and Esc (objects/dialog_keys.h): push buttons, the default and
  // cancel buttons among them, pressed from the keyboard as a click would;
  // a control that uses the key itself keeps it.
  virtual bool IsPushButton() const { return false; }
  virtual bool IsDefaultButton() const { return false; }
  virtual bool IsCancelButton() const { return false; }
  virtual void PressByKey(Runtime&) {}
  virtual bool WantsKey(int32_t key) const { return false; }
  // A child moved, resized, came or went (a scroll box's scrolled range).
  virtual void ChildrenChanged() {}
  // Attaches to a new parent (nullptr: none), keeping its own Visible flag.
  void SetParent(Control* newParent);
  // Tells the window layer the order Tab moves the focus among the
  // windowed children.
  void SyncTabOrder();
};

}  // namespace basil
