// The handle table and the object entries of the layer's table: each finds
// the object of its handle and hands over to the object's kind.
#include <QFile>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/qt/api.h"
#include "platform/qt/control.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"
#include "platform/qt/object.h"
#include "platform/qt/painting.h"

namespace basil::qtl {
namespace {

// Index = handle - 1. Objects are never freed, not even at exit: Qt may be
// gone by the time static destructors run.
std::vector<std::unique_ptr<Object>>& Table() {
  // The table is reached only through this function, so it is built on first use no matter which
  // code asks first; holding it through a raw pointer means no static destructor is ever
  // registered for it.
  static auto* table = new std::vector<std::unique_ptr<Object>>;
  return *table;
}

using Maker = Object* (*)(BasilHandle);

// Index = BasilKind.
constexpr Maker kMakers[BASIL_KIND_COUNT] = {
    nullptr,       MakeForm,          MakeMainMenu,  MakeMenuItem,  MakePopupMenu,  MakeTimer,
    MakeFontDialog,
    MakeLabel,     MakeButton,        MakePanel,     MakeEdit,      MakeCheckBox,   MakeRadioButton,
    MakeSpeedButton, MakeListBox,     MakeComboBox,  MakeGroupBox,  MakeScrollBox,  MakeSplitter,
    MakeHeader,    MakeGlassFrame,    MakeTreeView,
    MakeRichEdit,
    MakeImage,
    MakePaintBox,
    MakeListView,
    MakeStringGrid,
    MakeTabControl,
    MakeScrollBar,
    MakeTrackBar,
    MakeStatusBar,
    MakeGauge,
    MakeOvalButton,
    MakeOleContainer,
};

}  // namespace

// Only the mouse-move event changes anything here, and it switches tracking on the container (a
// form's client area), which can differ from the outer widget; other events, and objects without a
// widget, are left as they are.
void Object::bind(int event, bool on) {
  QWidget* w = container();
  if (w && event == BASIL_EV_MOUSE_MOVE) w->setMouseTracking(on);
}

// Handles are 1-based indices into the table, so handle 3 is table[2]; a handle past the end, such
// as 5 in a table of four objects, gives null.
Object* Find(BasilHandle handle) {
  auto& table = Table();
  if (handle == 0 || handle > table.size()) return nullptr;
  return table[handle - 1].get();
}

// Kind 0, out-of-range kinds and kinds whose maker slot is null are refused with handle 0 before
// EnsureStarted is tried. Slots past the listed makers are value-initialised to null. The handle
// is the size before the push plus one, so the first object gets 1 and handles follow creation
// order with none reused.
BasilHandle Create(int32_t kind, BasilBytes debugName) {
  if (kind <= 0 || kind >= BASIL_KIND_COUNT || !kMakers[kind] || !EnsureStarted()) return 0;
  auto& table = Table();
  const auto handle = static_cast<BasilHandle>(table.size() + 1);
  std::unique_ptr<Object> object(kMakers[kind](handle));
  // The debug name becomes the Qt object name only for kinds that have a widget.
  if (QWidget* w = object->widget()) w->setObjectName(FromCp1252(debugName));
  table.push_back(std::move(object));
  return handle;
}

void SetParent(BasilHandle child, BasilHandle parent) {
  // A parent handle of 0 or one never given out reaches the child's setParent as null.
  if (Object* c = Find(child)) c->setParent(Find(parent));
}

void SetGeometry(BasilHandle h, int32_t x, int32_t y, int32_t w, int32_t height) {
  // Negative sizes are clamped to 0, so a width of -5 gives an empty rectangle at (x, y) rather
  // than an inverted one.
  if (Object* o = Find(h)) o->setGeometry(QRect(x, y, w < 0 ? 0 : w, height < 0 ? 0 : height));
}

// For an unknown handle the default QRect gives 0 for all four outputs; any output pointer may be
// null and is skipped.
void GetGeometry(BasilHandle h, int32_t* x, int32_t* y, int32_t* w, int32_t* height) {
  QRect r;
  if (Object* o = Find(h)) r = o->geometry();
  if (x) *x = r.x();
  if (y) *y = r.y();
  if (w) *w = r.width();
  if (height) *height = r.height();
}

void SetVisible(BasilHandle h, int32_t visible) {
  if (Object* o = Find(h)) o->setVisible(visible != 0);
}

void SetNumber(BasilHandle h, int32_t prop, double value) {
  if (Object* o = Find(h)) o->setNumber(prop, value);
}

void SetText(BasilHandle h, int32_t prop, BasilBytes value) {
  if (Object* o = Find(h)) o->setText(prop, FromCp1252(value));
}

// Unknown handles read as 0 here and as empty text in GetText.
double GetNumber(BasilHandle h, int32_t prop) {
  Object* o = Find(h);
  return o ? o->number(prop) : 0;
}

BasilBytes GetText(BasilHandle h, int32_t prop) {
  Object* o = Find(h);
  return Return(o ? ToCp1252(o->text(prop)) : std::string());
}

// ToFont fills the colour alongside the font, and both reach the object in one call; a null font
// pointer does nothing.
void SetFont(BasilHandle h, const BasilFont* font) {
  Object* o = Find(h);
  if (!o || !font) return;
  QColor color;
  const QFont f = ToFont(*font, &color);
  o->setFont(f, color);
}

int32_t Invoke(BasilHandle h, int32_t action, const int32_t* args, int32_t count, BasilBytes text) {
  Object* o = Find(h);
  if (!o) return 0;
  // The span is empty when args is null or count is zero or negative, so a kind never reads
  // through a null pointer; count 3 covers args[0] to args[2].
  const std::span<const int32_t> span(args, args && count > 0 ? static_cast<size_t>(count) : 0);
  return o->invoke(action, span, text);
}

void SetTimer(BasilHandle h, int32_t interval, int32_t enabled) {
  if (Object* o = Find(h)) o->setTimer(interval, enabled != 0);
}

void Bind(BasilHandle h, int32_t event, int32_t on) {
  if (Object* o = Find(h)) o->bind(event, on != 0);
}

void Attach(BasilHandle h, const BasilSurface* picture) {
  if (Object* o = Find(h)) o->attachPicture(picture);
}

void Show(BasilHandle h, int32_t l, int32_t t, int32_t r, int32_t b) {
  // The engine's right and bottom are exclusive while this QRect constructor takes inclusive
  // corners: l=10, t=20, r=30, b=25 gives a 20 by 5 area from (10,20) to (29,24). Empty or
  // inverted areas are dropped.
  if (Object* o = Find(h); o && l < r && t < b) o->showPicture(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
}

// Nothing may draw on or show memory the engine frees.
void ForgetPicture(const uint32_t* pixels) {
  // The cached painter is ended before any object is told, and every object in the table is asked,
  // so each one showing that memory can drop it.
  if (!pixels) return;
  EndPicturePainter(pixels);
  for (auto& object : Table()) object->forgetPicture(pixels);
}

// Item entries use FindControl, so handles of objects that are not controls are ignored and
// ItemNumber reads 0 for them.
void ItemInsert(BasilHandle h, int32_t index, int32_t parent, BasilBytes text) {
  if (Control* c = FindControl(h)) c->itemInsert(index, parent, FromCp1252(text));
}

void ItemRemove(BasilHandle h, int32_t index) {
  if (Control* c = FindControl(h)) c->itemRemove(index);
}

void ItemClear(BasilHandle h) {
  if (Control* c = FindControl(h)) c->itemClear();
}

void ItemSetText(BasilHandle h, int32_t index, BasilBytes text) {
  if (Control* c = FindControl(h)) c->itemSetText(index, FromCp1252(text));
}

void ItemSetNumber(BasilHandle h, int32_t index, int32_t prop, double value) {
  if (Control* c = FindControl(h)) c->itemSetNumber(index, prop, value);
}

double ItemNumber(BasilHandle h, int32_t index, int32_t prop) {
  Control* c = FindControl(h);
  return c ? c->itemNumber(index, prop) : 0;
}

// Objects without a widget give a null image, which makes Grab fail.
QImage Object::picture() {
  QWidget* w = widget();
  return w ? w->grab().toImage() : QImage();
}

// Returns 0 on success and 1 for an unknown handle, a null picture, an empty path or a failed
// save; the file is written as PNG whatever its extension.
int Grab(BasilHandle h, BasilBytes path) {
  Object* o = Find(h);
  const QImage image = o ? o->picture() : QImage();
  const QString file = FromHostPath(path);
  if (image.isNull() || file.isEmpty()) return 1;
  return image.save(file, "PNG") ? 0 : 1;
}

}  // namespace basil::qtl
