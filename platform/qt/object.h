// The objects the engine creates: one C++ object per handle, each kind a
// subclass. Handles are small integers (1, 2, 3, ...) from the layer's own
// table; objects live until the process ends (the engine never frees them).
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <span>

#include "platform/gui_abi.h"

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

namespace basil::qtl {

class Object {
 public:
  explicit Object(BasilHandle handle) : handle_(handle) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  BasilHandle handle() const { return handle_; }

  // The widget that shows the object (grabbed, parented); null for timers
  // and menu items.
  virtual QWidget* widget() { return nullptr; }
  // Where the object's children go: a form's client area.
  virtual QWidget* container() { return widget(); }
  // A menu item's action, a main menu's bar, a popup menu's menu.
  virtual QAction* action() { return nullptr; }
  virtual QMenuBar* menuBar() { return nullptr; }
  virtual QMenu* popupMenu() { return nullptr; }

  virtual void setParent(Object* parent) {}
  virtual void setGeometry(const QRect& rect) {}
  virtual QRect geometry() { return {}; }
  virtual void setVisible(bool visible) {}
  virtual void setNumber(int prop, double value) {}
  virtual double number(int prop) { return 0; }
  virtual void setText(int prop, const QString& value) {}
  virtual QString text(int prop) { return {}; }
  virtual void setFont(const QFont& font, const QColor& color) {}
  virtual int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) { return 0; }
  virtual void setTimer(int32_t interval, bool enabled) {}
  // Shows the engine's picture as its contents from now on (null or empty:
  // none); the picture changed in `area`; the engine frees `pixels`.
  virtual void attachPicture(const BasilSurface* picture) {}
  virtual void showPicture(const QRect& area) {}
  virtual void forgetPicture(const uint32_t* pixels) {}
  // What the object shows, as a picture; a null image for objects that show
  // nothing.
  virtual QImage picture();
  // Events are reported whether bound or not (the engine ignores what it
  // does not want); binding the mouse move turns on mouse tracking, which
  // Qt needs for moves without a button held.
  virtual void bind(int event, bool on);

 private:
  BasilHandle handle_;
};

// The object of a handle; null for 0 and for handles never given out.
Object* Find(BasilHandle handle);

// Makers of each kind, in objects of their own files.
Object* MakeForm(BasilHandle handle);
Object* MakeMainMenu(BasilHandle handle);
Object* MakeMenuItem(BasilHandle handle);
Object* MakePopupMenu(BasilHandle handle);
Object* MakeTimer(BasilHandle handle);
Object* MakeFontDialog(BasilHandle handle);

// Runs a menu at a screen point until it closes (dialogs.cpp); the engine
// hears of the chosen item before it returns.
void ExecMenu(QMenu* menu, const QPoint& at);

}  // namespace basil::qtl
