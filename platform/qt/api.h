// The functions behind each entry of the layer's table (platform/gui_abi.h),
// grouped by the file that implements them. layer.cpp wraps each one so that
// no exception leaves the layer.
#pragma once
#include <QImage>
#include <QPoint>
#include "platform/gui_abi.h"

namespace basil::qtl {

// loop.cpp
int Start();
void Process();
int Wait(int32_t timeoutMs);
void Wake();
int Offscreen();
int Watch(int fd, int events);
// A form's picture inside the classic frame its border style gives
// (frame_picture.cpp).
QImage FramedPicture(const QImage& client, const QString& caption, int borderStyle, bool titleBar, int icons);

// objects.cpp
BasilHandle Create(int32_t kind, BasilBytes debugName);
void SetParent(BasilHandle child, BasilHandle parent);
void SetGeometry(BasilHandle h, int32_t x, int32_t y, int32_t w, int32_t height);
void GetGeometry(BasilHandle h, int32_t* x, int32_t* y, int32_t* w, int32_t* height);
void SetVisible(BasilHandle h, int32_t visible);
void SetNumber(BasilHandle h, int32_t prop, double value);
void SetText(BasilHandle h, int32_t prop, BasilBytes value);
double GetNumber(BasilHandle h, int32_t prop);
BasilBytes GetText(BasilHandle h, int32_t prop);
void SetFont(BasilHandle h, const BasilFont* font);
int32_t Invoke(BasilHandle h, int32_t action, const int32_t* args, int32_t count, BasilBytes text);
void SetTimer(BasilHandle h, int32_t interval, int32_t enabled);
void Bind(BasilHandle h, int32_t event, int32_t on);
int Grab(BasilHandle h, BasilBytes path);
void Attach(BasilHandle h, const BasilSurface* picture);
void Show(BasilHandle h, int32_t l, int32_t t, int32_t r, int32_t b);
void ForgetPicture(const uint32_t* pixels);

// canvas.cpp
void Draw(const BasilSurface* target, const BasilCanvasState* state, int32_t shape, const int32_t* numbers,
          int32_t count, BasilBytes text);
void DrawPicture(const BasilSurface* target, const BasilSurface* source, const int32_t* rects);
int32_t Encode(const BasilSurface* picture, BasilBytes format, BasilBytes* out);

// documents.cpp
BasilHandle BeginDocument(int32_t width, int32_t height, int32_t dpi, BasilBytes title);
void NewPage(BasilHandle document);
int32_t EndDocument(BasilHandle document, BasilBytes path);
void ItemInsert(BasilHandle h, int32_t index, int32_t parent, BasilBytes text);
void ItemRemove(BasilHandle h, int32_t index);
void ItemClear(BasilHandle h);
void ItemSetText(BasilHandle h, int32_t index, BasilBytes text);
void ItemSetNumber(BasilHandle h, int32_t index, int32_t prop, double value);
double ItemNumber(BasilHandle h, int32_t index, int32_t prop);

// simulate.cpp
void Simulate(BasilHandle h, const BasilInput* input);

// raster.cpp
void TextExtent(const BasilFont* font, BasilBytes text, int32_t* w, int32_t* h);
int32_t Decode(BasilBytes data, int32_t* w, int32_t* h, const uint32_t** pixels);

// dialogs.cpp
int32_t Message(const BasilMessage* message);
int32_t FileDialog(const BasilFileDialog* dialog, BasilBytes* chosen, int32_t* filterIndex);
void Popup(BasilHandle menu, int32_t x, int32_t y);

// font_dialog.cpp
int32_t FontDialog(BasilHandle dialog, const BasilFontDialog* settings, BasilFont* font);

// clipboard.cpp
BasilBytes ClipboardText();
void SetClipboardText(BasilBytes text);
void SetClipboardPicture(int32_t w, int32_t h, const uint32_t* pixels);
int32_t ClipboardPicture(int32_t* w, int32_t* h, const uint32_t** pixels);
int32_t ClipboardContent();
void ClearClipboard();

// desktop.cpp
void ScreenSize(int32_t* w, int32_t* h);
void MousePos(int32_t* x, int32_t* y);
// Offscreen: where simulated input last put the pointer (screen coordinates).
void SetSimulatedPointer(QPoint at);
void SetAppCursor(int32_t cursor);
int32_t FontCount();
BasilBytes FontName(int32_t index);
void SetTitle(BasilBytes title);
void SetAppIcon(BasilBytes icon);
void MinimizeApp();
void SetHints(int32_t color, int32_t pause, int32_t shortPause, int32_t hidePause, int32_t show);
// Whether the user works in this application (see app_active); simulated
// input can switch the user away and back, as no other application is
// there to take the focus offscreen.
int32_t AppActive();
void SetSwitchedAway(bool away);

}  // namespace basil::qtl
