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
  uint8_t align = 0;  // 0 none, 1 top, 2 bottom, 3 left, 4 right, 5 client
  int32_t color = 0;
  int16_t cursor = 0;
  Control* parent = nullptr;
  std::vector<Control*> children;  // in the order they were given this parent
  FontValue font;

  FontValue* Font() override { return &font; }
  void FontChanged() override;

  // The client area's size: where children are placed.
  virtual int32_t ClientWidth() const { return width; }
  virtual int32_t ClientHeight() const { return height; }
  // Tells the window layer where the object is now.
  virtual void SyncGeometry();
  void SetBounds(int32_t l, int32_t t, int32_t w, int32_t h);
  // Attaches to a new parent (nullptr: none), keeping its own Visible flag.
  void SetParent(Control* newParent);
};

}  // namespace basil
