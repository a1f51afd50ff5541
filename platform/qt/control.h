// What every control kind shares: a widget placed by absolute geometry in
// its parent's container, its own Visible flag, the common properties
// (enabled, colour, cursor, hint, font), and the report of the mouse and
// the keyboard to the engine. Each kind derives from Control in a file of
// its own, with a property table for what only it has (props.h).
#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <vector>

#include "platform/qt/object.h"
#include "platform/qt/props.h"

class QEvent;
class QKeyEvent;
class QMouseEvent;

namespace basil::qtl {

class Control;

// Reports what the user does on a control's input widgets to the engine,
// with the control's handle; the widget then handles the event as usual.
class InputReporter final : public QObject {
 public:
  explicit InputReporter(Control& control) : control_(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Control& control_;
};

class Control : public Object {
 public:
  Control(BasilHandle handle, QWidget* widget);

  QWidget* widget() override { return widget_; }
  void setParent(Object* parent) override;
  void setGeometry(const QRect& rect) override;
  QRect geometry() override;
  void setVisible(bool visible) override;
  void setNumber(int prop, double value) override;
  double number(int prop) override;
  void setText(int prop, const QString& value) override;
  QString text(int prop) override;
  void setFont(const QFont& font, const QColor& color) override;
  int32_t invoke(int action, std::span<const int32_t> args, BasilBytes text) override;
  void bind(int event, bool on) override;

  // Item collections; kinds without items ignore them.
  virtual void itemInsert(int32_t index, int32_t parent, const QString& text) {}
  virtual void itemRemove(int32_t index) {}
  virtual void itemClear() {}
  virtual void itemSetText(int32_t index, const QString& text) {}
  virtual void itemSetNumber(int32_t index, int prop, double value) {}
  virtual double itemNumber(int32_t index, int prop) { return 0; }

  // What the reporter hands over (InputReporter).
  bool reportMouse(QWidget* from, QMouseEvent* event);
  // True when the engine used the key up (the widget must not see it).
  bool reportKey(QKeyEvent* event, bool down);
  void reportEnter();
  void showContextMenu(QWidget* from, const QPoint& at);

  // The common properties, applied to the widget (and its input widgets).
  void applyEnabled(double enabled);
  void applyCursor(double cursor);
  void applyHint(const QString&);
  void applyShowHint(double);
  void applyColor(double);

 protected:
  // A kind's own property table, tried before the common one.
  virtual bool ownNumber(int prop, double value, bool set, double* out) { return false; }
  virtual bool ownText(int prop, const QString& value, bool set, QString* out) { return false; }
  // Where the mouse and the keyboard are watched: the widget itself unless
  // the kind has a viewport or an inner edit. Called again when a kind
  // rebuilds its inner widgets.
  virtual std::vector<QWidget*> inputWidgets() { return {widget_}; }
  void watchInput();
  // The palette role the colour fills (the base of edits and lists).
  virtual void paintColor(const QColor& color);
  // Whether a left press and release on the control make a click (kinds
  // whose widget reports its own clicks say no).
  virtual bool clicksFromMouse() { return true; }
  // Whether the control is drawn without a window of its own, below its
  // windowed siblings.
  virtual bool windowless() { return false; }

  QWidget* widget_;
  Properties<Control> common_;

 private:
  InputReporter reporter_{*this};
  std::vector<QPointer<QWidget>> watched_;
  bool visible_ = true;
  bool hasParent_ = false;
  bool leftPressed_ = false;
  bool tracking_ = false;
  // A drag started by the engine (DRAG_MOVE): where the mouse grabbed it.
  bool dragging_ = false;
  QPoint grab_;
};

// A kind's own properties through its table, for ownNumber and ownText.
template <class T>
bool OwnNumber(Properties<T>& props, T& self, int prop, double value, bool set, double* out) {
  if (!props.hasNumber(prop)) return false;
  if (set) props.setNumber(self, prop, value);
  else *out = props.number(self, prop);
  return true;
}
template <class T>
bool OwnText(Properties<T>& props, T& self, int prop, const QString& value, bool set, QString* out) {
  if (!props.hasText(prop)) return false;
  if (set) props.setText(self, prop, value);
  else *out = props.text(self, prop);
  return true;
}

// The control of a handle; null for other objects.
Control* FindControl(BasilHandle handle);

// Makers of the control kinds, one file each.
Object* MakeLabel(BasilHandle handle);
Object* MakeButton(BasilHandle handle);
Object* MakePanel(BasilHandle handle);
Object* MakeEdit(BasilHandle handle);
Object* MakeCheckBox(BasilHandle handle);
Object* MakeRadioButton(BasilHandle handle);
Object* MakeSpeedButton(BasilHandle handle);
Object* MakeListBox(BasilHandle handle);
Object* MakeComboBox(BasilHandle handle);
Object* MakeGroupBox(BasilHandle handle);
Object* MakeScrollBox(BasilHandle handle);
Object* MakeSplitter(BasilHandle handle);
Object* MakeHeader(BasilHandle handle);
Object* MakeGlassFrame(BasilHandle handle);
Object* MakeTreeView(BasilHandle handle);
Object* MakeRichEdit(BasilHandle handle);
Object* MakeImage(BasilHandle handle);
Object* MakePaintBox(BasilHandle handle);
Object* MakeListView(BasilHandle handle);
Object* MakeStringGrid(BasilHandle handle);
Object* MakeTabControl(BasilHandle handle);
Object* MakeScrollBar(BasilHandle handle);
Object* MakeTrackBar(BasilHandle handle);
Object* MakeStatusBar(BasilHandle handle);
Object* MakeGauge(BasilHandle handle);
Object* MakeOvalButton(BasilHandle handle);
Object* MakeOleContainer(BasilHandle handle);

// The text of a key as the engine's key-press event takes it: one code
// page 1252 byte; false when it is none.
bool KeyPressByte(const QKeyEvent* event, uint8_t* byte);

// Paints `w` now: on the screen when its window is shown there, else into
// a picture, so that what the paint raises (owner drawing) happens before
// the caller returns either way. Hidden widgets do not paint.
void PaintNow(QWidget* w);

// Puts the children's widgets in `order` (handles) into Qt's tab chain.
void ApplyTabOrder(std::span<const int32_t> order);

}  // namespace basil::qtl
