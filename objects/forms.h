// Forms: top-level windows. The frame geometry (Left, Top, Width, Height)
// is the engine's; the client area inside it follows from the class
// library's non-client sizes, which the border style and the window style
// bits decide, so that sizes read back the same on every desktop.
#pragma once
#include <cstdint>
#include <string>

#include "objects/canvas_core.h"
#include "objects/object.h"
#include "objects/pixels.h"

namespace basil {

// Window style bits the title-bar members work on.
inline constexpr uint32_t kWsCaption = 0x00C00000, kWsBorder = 0x00800000, kWsDlgFrame = 0x00400000,
                          kWsThickFrame = 0x00040000, kDsModalFrame = 0x00000080;

enum BorderStyle : uint8_t { kBsNone, kBsSingle, kBsSizeable, kBsDialog, kBsToolWindow, kBsSizeToolWin };
enum CloseAction : int32_t { kCaNone, kCaHide, kCaFree, kCaMinimize };
enum ModalResult : int32_t { kMrCancel = 2 };

struct Form;

// A form draws on its backing picture: the client area's contents, filled
// with the form's colour when a paint starts and drawn on by the paint
// handler. Drawing outside the paint event shows too and lasts until the
// next paint, as on the class library's forms.
class FormCanvas final : public Canvas {
 public:
  explicit FormCanvas(Form& form) : form_(form) {}
  Picture* Pixels(Runtime& rt) override;
  void Changed(Runtime& rt, Rect area) override;
  void OwnerSize(int32_t* width, int32_t* height) override;

 private:
  Form& form_;
};

struct Form : Control {
  Form(int32_t index);

  uint8_t borderStyle = kBsSizeable;
  uint32_t style = 0;          // the window style bits (caption, frames)
  uint8_t borderIcons = 7;     // system menu, minimize, maximize
  uint8_t formStyle = 0;       // normal, MDI child, MDI form, stay on top
  uint8_t windowState = 0;     // normal, minimized, maximized
  uint8_t tileMode = 0;
  bool keyPreview = false;
  bool centered = false;       // Position is the screen centre
  bool modal = false;          // inside ShowModal
  int32_t modalResult = 0;
  std::string icon;            // the icon file's bytes ("" for the default icon)
  BasilHandle menuBar = 0;     // the main menu shown as the menu bar
  bool pictured = false;       // a picture of it was saved (BASIL_SCREENSHOTS)
  FormCanvas canvas{*this};
  Picture picture;             // the client area's contents, made on first use
  bool pictureStale = true;    // the client area may have changed size since
  bool pictureAttached = false;  // the window layer shows it
  bool painting = false;       // inside its paint event

  int32_t Border() const;      // frame width on each side
  int32_t CaptionHeight() const;
  int32_t MenuHeight() const;
  bool IsContainer() const override { return true; }
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  void SyncGeometry() override;
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& event) override;
  void FontChanged() override;
  Canvas* GetCanvas() override { return &canvas; }

  // Sizes the picture to the client area (new parts in the form's colour)
  // and shows it in the window.
  void FitPicture(Runtime& rt);
  // The colour a paint fills with.
  int32_t PaintColour() const;

  // The style bits a border style starts with.
  static uint32_t StyleFor(uint8_t borderStyle);
};

// Showing, closing and the modal loop, shared by the members, the default
// window procedure and the layer's close requests.
void ShowForm(Runtime& rt, Form& form);
void HideForm(Runtime& rt, Form& form);
// Runs the close path: the close handler chooses the action (hide by
// default), and the form hides, minimizes or stays. A modal form only
// gets its modal result, which ends its loop.
void CloseForm(Runtime& rt, Form& form);
int32_t ShowModalForm(Runtime& rt, Form& form);
void SetWindowState(Runtime& rt, Form& form, uint8_t state);
void RepaintForm(Runtime& rt, Form& form);

// The form at index `index`, an error for any other object.
Form& FormAt(Runtime& rt, int32_t index);


}  // namespace basil
