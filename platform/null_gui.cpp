// The null window layer: every object keeps its properties, nothing is
// shown, simulated input raises the events a toolkit would, and timers run
// on a virtual clock. Registry, member and event tests run on it without a
// toolkit, and so does fuzzing.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bmp.h"
#include "platform/gui.h"
#include "platform/null_layer.h"
#include "platform/null_raster.h"

namespace basil {
namespace nulll {

NullLayer L;

Node* At(BasilHandle h) { return h && h < L.nodes.size() ? &L.nodes[h] : nullptr; }

BasilEvent Raise(BasilHandle h, int kind, BasilEvent ev) {
  if (L.host && L.host->raise(h, kind, &ev)) L.stop = true;
  return ev;
}

}  // namespace nulll

namespace {

using namespace nulll;

constexpr int32_t kMenuBarHeight = 19;

int Start() { return 0; }

// Fires every timer that is due at the current virtual time.
void FireDue() {
  for (BasilHandle h = 1; h < L.nodes.size() && !L.stop; ++h) {
    Node& n = L.nodes[h];
    if (n.kind != BASIL_KIND_TIMER || !n.running || n.due > L.now) continue;
    n.due = L.now + n.interval;
    Raise(h, BASIL_EV_TIMER);
  }
}

int64_t NextDue() {
  int64_t next = INT64_MAX;
  for (const Node& n : L.nodes)
    if (n.kind == BASIL_KIND_TIMER && n.running) next = std::min(next, n.due);
  return next;
}

// Each pass over the queue lets a millisecond of virtual time go by, so a
// program that pumps in a loop sees its timers come due.
void Process() {
  L.stop = false;
  ++L.now;
  FireDue();
}

int Wait(int32_t timeout) {
  L.stop = false;
  if (L.woken) {
    L.woken = false;
    return 1;
  }
  const int64_t due = NextDue();
  if (due == INT64_MAX && timeout < 0) return 0;  // nothing will ever happen
  if (timeout >= 0 && L.now + timeout < due) {
    L.now += timeout;
    return 0;
  }
  L.now = std::max(L.now, due);
  FireDue();
  return 1;
}

void Wake() { L.woken = true; }
int Offscreen() { return 1; }
// Time here is virtual: the engine polls descriptors itself.
int Watch(int, int) { return 0; }

BasilHandle Create(int32_t kind, BasilBytes) {
  Node n;
  n.kind = kind;
  n.numbers[BASIL_PROP_ENABLED] = 1;
  n.numbers[BASIL_PROP_MENU_VISIBLE] = 1;
  n.numbers[BASIL_PROP_BORDER_STYLE] = 2;
  n.numbers[BASIL_PROP_BORDER_ICONS] = 7;
  n.numbers[BASIL_PROP_TITLE_BAR] = 1;
  n.numbers[BASIL_PROP_AUTO_POPUP] = 1;
  n.numbers[BASIL_PROP_COLOR] = -1;
  n.numbers[BASIL_PROP_ITEM_INDEX] = -1;
  n.numbers[BASIL_PROP_SHOW_BUTTONS] = 1;
  n.numbers[BASIL_PROP_SHOW_LINES] = 1;
  n.numbers[BASIL_PROP_SHOW_ROOT] = 1;
  n.numbers[BASIL_PROP_H_VISIBLE] = 1;
  n.numbers[BASIL_PROP_V_VISIBLE] = 1;
  if (kind >= BASIL_KIND_LABEL) n.numbers[BASIL_PROP_BORDER_STYLE] = 0;
  L.nodes.push_back(std::move(n));
  return static_cast<BasilHandle>(L.nodes.size() - 1);
}

void SetParent(BasilHandle child, BasilHandle parent) {
  if (Node* n = At(child)) n->parent = parent;
}

void SetGeometry(BasilHandle h, int32_t x, int32_t y, int32_t w, int32_t hh) {
  if (Node* n = At(h)) n->x = x, n->y = y, n->w = w, n->h = hh;
}

void GetGeometry(BasilHandle h, int32_t* x, int32_t* y, int32_t* w, int32_t* hh) {
  const Node* n = At(h);
  *x = n ? n->x : 0, *y = n ? n->y : 0, *w = n ? n->w : 0, *hh = n ? n->h : 0;
}

// Images and paint boxes: the engine draws what they show when they paint.
bool ShowsPicture(int32_t kind) { return kind == BASIL_KIND_IMAGE || kind == BASIL_KIND_PAINT_BOX; }

// Whether `h` is shown on form `form` (0: on any form): it and every
// parent up to the form visible.
bool ShownOn(BasilHandle h, BasilHandle form) {
  for (int depth = 0; h && depth < 64; ++depth) {
    const Node* n = At(h);
    if (!n || !n->visible) return false;
    if (form ? h == form : n->kind == BASIL_KIND_FORM) return true;
    h = n->parent;
  }
  return false;
}

// A form paints, then the images and paint boxes shown on it paint over
// it, as a toolkit paints a window's children after the window.
void PaintForm(BasilHandle form) {
  Raise(form, BASIL_EV_PAINT);
  // A handler may make objects (the table grows): walk it by position.
  for (size_t i = 1; i < L.nodes.size() && !L.stop; ++i) {
    const auto h = static_cast<BasilHandle>(i);
    if (ShowsPicture(L.nodes[i].kind) && ShownOn(h, form)) Raise(h, BASIL_EV_PAINT);
  }
}

void SetVisible(BasilHandle h, int32_t visible) {
  Node* n = At(h);
  if (!n || n->visible == (visible != 0)) return;
  n->visible = visible != 0;
  if (n->visible && n->kind == BASIL_KIND_FORM) {
    Raise(h, BASIL_EV_SHOW);
    PaintForm(h);
  }
}

bool InRange(int32_t prop) { return prop > 0 && prop < BASIL_PROP_COUNT; }

double MenuHeight(const Node& form) {
  const Node* bar = At(form.menu);
  if (!bar) return 0;
  for (BasilHandle item : bar->items)
    if (const Node* i = At(item); i && i->numbers[BASIL_PROP_MENU_VISIBLE]) return kMenuBarHeight;
  return 0;
}

void SetNumber(BasilHandle h, int32_t prop, double value) {
  Node* n = At(h);
  if (!n || !InRange(prop) || prop == BASIL_PROP_SEL_COUNT) return;
  if (RichSetNumber(*n, prop, value)) return;
  if (prop == BASIL_PROP_ITEM_INDEX && (n->kind == BASIL_KIND_LIST_BOX || n->kind == BASIL_KIND_COMBO_BOX)) {
    // A list selects nothing for a position it does not have; a combo box
    // shows the chosen item as its text.
    const int32_t i = static_cast<int32_t>(value);
    value = i >= 0 && i < static_cast<int32_t>(n->rows.size()) ? i : -1;
    if (n->numbers[BASIL_PROP_MULTI_SELECT] == 0)
      for (size_t r = 0; r < n->rows.size(); ++r) n->rows[r].selected = static_cast<int32_t>(r) == value;
    if (n->kind == BASIL_KIND_COMBO_BOX) n->texts[BASIL_PROP_TEXT] = value >= 0 ? n->rows[static_cast<size_t>(value)].text : "";
  }
  if (prop == BASIL_PROP_STYLE && n->kind == BASIL_KIND_COMBO_BOX && value >= 2) {
    // A combo box that only chooses shows its chosen item, or nothing.
    const auto i = static_cast<int32_t>(n->numbers[BASIL_PROP_ITEM_INDEX]);
    n->texts[BASIL_PROP_TEXT] = i >= 0 && i < static_cast<int32_t>(n->rows.size()) ? n->rows[static_cast<size_t>(i)].text : "";
  }
  if (n->kind == BASIL_KIND_STRING_GRID) GridSetNumber(*n, prop, value);
  n->numbers[prop] = value;
  if (n->kind == BASIL_KIND_TAB_CONTROL) TabsChanged(*n);
}

void SetText(BasilHandle h, int32_t prop, BasilBytes value) {
  Node* n = At(h);
  if (!n || !InRange(prop)) return;
  std::string text(value.data ? value.data : "", value.size);
  if (RichSetText(h, *n, prop, text)) return;
  if (prop == BASIL_PROP_TEXT && n->kind == BASIL_KIND_EDIT) {
    // An edit's text as the engine sets it: limited to MaxLength; a change
    // is reported as one by the user would be.
    const auto max = static_cast<size_t>(n->numbers[BASIL_PROP_MAX_LENGTH]);
    if (max > 0 && text.size() > max) text.resize(max);
    if (text == n->texts[prop]) return;
    n->texts[prop] = std::move(text);
    n->numbers[BASIL_PROP_MODIFIED] = 0;
    Raise(h, BASIL_EV_CHANGE);
    return;
  }
  if (prop == BASIL_PROP_SEL_TEXT) {
    // The selection of an edit's text is replaced; the caret follows.
    std::string& all = n->texts[BASIL_PROP_TEXT];
    const size_t start = std::min(all.size(), static_cast<size_t>(std::max(0.0, n->numbers[BASIL_PROP_SEL_START])));
    const size_t length = std::min(all.size() - start, static_cast<size_t>(std::max(0.0, n->numbers[BASIL_PROP_SEL_LENGTH])));
    all.replace(start, length, text);
    n->numbers[BASIL_PROP_SEL_START] = static_cast<double>(start + text.size());
    n->numbers[BASIL_PROP_SEL_LENGTH] = 0;
    n->numbers[BASIL_PROP_MODIFIED] = 1;
    Raise(h, BASIL_EV_CHANGE);
    return;
  }
  n->texts[prop] = std::move(text);
}

double GetNumber(BasilHandle h, int32_t prop) {
  Node* n = At(h);
  if (!n || !InRange(prop)) return 0;
  if (prop == BASIL_PROP_MENU_HEIGHT) return MenuHeight(*n);
  if (prop == BASIL_PROP_SEL_COUNT) return SelectedCount(*n);
  if (double rich = 0; RichGetNumber(*n, prop, rich)) return rich;
  return n->numbers[prop];
}

BasilBytes GetText(BasilHandle h, int32_t prop) {
  Node* n = At(h);
  L.out = n && InRange(prop) ? n->texts[prop] : std::string();
  if (n && RichGetText(*n, prop, L.out)) return {L.out.data(), L.out.size()};
  if (n && prop == BASIL_PROP_SEL_TEXT) {
    const std::string& all = n->texts[BASIL_PROP_TEXT];
    const size_t start = std::min(all.size(), static_cast<size_t>(std::max(0.0, n->numbers[BASIL_PROP_SEL_START])));
    L.out = all.substr(start, static_cast<size_t>(std::max(0.0, n->numbers[BASIL_PROP_SEL_LENGTH])));
  }
  return {L.out.data(), L.out.size()};
}

// Only the height is kept: what the layer measures text by.
void SetFont(BasilHandle h, const BasilFont* font) {
  if (Node* n = At(h); n && font) n->fontHeight = font->height;
}

int32_t Invoke(BasilHandle h, int32_t action, const int32_t* a, int32_t count, BasilBytes text) {
  Node* n = At(h);
  if (!n) return 0;
  const int32_t a0 = count > 0 ? a[0] : 0;
  switch (action) {
    case BASIL_ACT_SHOW: SetVisible(h, 1); break;
    case BASIL_ACT_HIDE: SetVisible(h, 0); break;
    case BASIL_ACT_REPAINT:
      if (n->kind == BASIL_KIND_FORM) PaintForm(h);
      else if (ShowsPicture(n->kind)) {
        if (ShownOn(h, 0)) Raise(h, BASIL_EV_PAINT);  // hidden ones do not paint
      }
      else DrawItems(h);
      break;
    case BASIL_ACT_ITEM_AT: return count > 1 ? ItemAt(*n, a[0], a[1]) : -1;
    case BASIL_ACT_DRAG_MOVE:
      // Recorded: the window follows the next scripted moves (null_input.cpp).
      L.dragged = h;
      L.grabX = L.pressX - n->x, L.grabY = L.pressY - n->y;
      break;
    case BASIL_ACT_SEL_FONT: RichSelFont(*n, a, count, text); break;
    case BASIL_ACT_SET_MENU: n->menu = static_cast<BasilHandle>(a0); break;
    case BASIL_ACT_MENU_INSERT: {
      auto& items = n->items;
      const int32_t at = count > 1 ? a[1] : -1;
      items.erase(std::remove(items.begin(), items.end(), static_cast<BasilHandle>(a0)), items.end());
      if (at < 0 || at > static_cast<int32_t>(items.size())) items.push_back(static_cast<BasilHandle>(a0));
      else items.insert(items.begin() + at, static_cast<BasilHandle>(a0));
      break;
    }
    case BASIL_ACT_MENU_REMOVE:
      n->items.erase(std::remove(n->items.begin(), n->items.end(), static_cast<BasilHandle>(a0)), n->items.end());
      break;
    case BASIL_ACT_SET_COLUMN:
      if (count > 2) SetColumn(*n, a[0], a[1], a[2]);
      break;
    default: break;
  }
  return 0;
}

void SetTimer(BasilHandle h, int32_t interval, int32_t enabled) {
  Node* n = At(h);
  if (!n) return;
  const bool run = enabled && interval > 0;
  if (run && (!n->running || n->interval != interval)) n->due = L.now + interval;
  n->interval = interval;
  n->running = run;
}

void Bind(BasilHandle, int32_t, int32_t) {}

int Grab(BasilHandle, BasilBytes) { return 1; }

// The null layer reads uncompressed 24- and 32-bit BMP and icon files,
// enough for tests of what the engine does with pictures.
int32_t Decode(BasilBytes data, int32_t* w, int32_t* h, const uint32_t** pixels) {
  static std::vector<uint32_t> decoded;
  const std::string_view file(data.data ? data.data : "", data.size);
  if (!DecodeBmp(file, decoded, w, h) && !DecodeIco(file, decoded, w, h)) return 1;
  *pixels = decoded.data();
  return 0;
}

// Dialogs answer at once: the default button, no file, no popup choice.
int32_t Message(const BasilMessage* m) {
  if (m->count <= 0) return 1;
  const int32_t i = std::clamp(m->default_button, 0, m->count - 1);
  return m->buttons[i].result;
}
int32_t File(const BasilFileDialog*, BasilBytes* chosen, int32_t*) {
  *chosen = {nullptr, 0};
  return 0;
}
void Popup(BasilHandle, int32_t, int32_t) {}
int32_t FontDialog(BasilHandle, const BasilFontDialog*, BasilFont*) { return 0; }

void ScreenSize(int32_t* w, int32_t* h) { *w = 1024, *h = 768; }
void MousePos(int32_t* x, int32_t* y) { *x = L.mouseX, *y = L.mouseY; }
void SetAppCursor(int32_t) {}

constexpr const char* kFonts[] = {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"};
int32_t FontCount() { return 4; }
BasilBytes FontName(int32_t i) {
  if (i < 0 || i >= 4) return {"", 0};
  return {kFonts[i], std::strlen(kFonts[i])};
}
void SetTitle(BasilBytes) {}

BasilBytes ClipboardText() {
  L.out = L.clipContent & 1 ? L.clipText : std::string();
  return {L.out.data(), L.out.size()};
}
void SetClipboardText(BasilBytes text) {
  L.clipText.assign(text.data ? text.data : "", text.size);
  L.clipContent = 1;
}
void SetClipboardPicture(int32_t w, int32_t h, const uint32_t* pixels) {
  if (w <= 0 || h <= 0 || !pixels) return;
  L.clipW = w, L.clipH = h;
  L.clipPixels.assign(pixels, pixels + static_cast<size_t>(w) * h);
  L.clipContent = 2;
}
int32_t ClipboardPicture(int32_t* w, int32_t* h, const uint32_t** pixels) {
  if (!(L.clipContent & 2)) return 1;
  L.clipOut = L.clipPixels;
  *w = L.clipW, *h = L.clipH, *pixels = L.clipOut.data();
  return 0;
}
int32_t ClipboardContent() { return L.clipContent; }
void ClearClipboard() { L.clipContent = 0; }
void SetAppIcon(BasilBytes) {}
void MinimizeApp() {}
void SetHints(int32_t, int32_t, int32_t, int32_t, int32_t) {}
// Active unless scripted input switched to another application.
int32_t AppActive() { return L.away ? 0 : 1; }

BasilGui MakeTable() {
  BasilGui g{};
  g.version = BASIL_GUI_ABI_VERSION;
  g.loop = {Start, Process, Wait, Wake, Offscreen, Watch};
  g.controls = {Create, SetParent, SetGeometry, GetGeometry, SetVisible, SetNumber, SetText, GetNumber,
                GetText, SetFont, Invoke, SetTimer, Bind, Simulate, Grab,
                ItemInsert, ItemRemove, ItemClear, ItemSetText, ItemSetNumber, ItemNumber};
  g.raster = {null_raster::TextExtent, Decode, null_raster::Draw, null_raster::DrawPicture,
              null_raster::Encode, null_raster::Forget, null_raster::Attach, null_raster::Show,
              null_raster::BeginDocument, null_raster::NewPage, null_raster::EndDocument};
  g.dialogs = {Message, File, Popup, FontDialog};
  g.desktop = {ScreenSize,     MousePos,           SetAppCursor,     FontCount,      FontName,
               SetTitle,       ClipboardText,      SetClipboardText, SetClipboardPicture,
               ClipboardPicture, ClipboardContent, ClearClipboard,   SetAppIcon,     MinimizeApp,
               SetHints,       AppActive};
  return g;
}

}  // namespace

const BasilGui* NullGui(const BasilHost* host, bool reset) {
  static const BasilGui table = MakeTable();
  if (reset) {
    L = NullLayer{};
    L.host = host;
  }
  return &table;
}

void NullGuiAdvance(int32_t ms) {
  const int64_t until = L.now + std::max<int32_t>(ms, 0);
  L.stop = false;
  for (int64_t due = NextDue(); due <= until && !L.stop; due = NextDue()) {
    L.now = std::max(L.now, due);
    FireDue();
  }
  L.now = std::max(L.now, until);
}

}  // namespace basil
