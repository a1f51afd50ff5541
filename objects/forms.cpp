// Forms: creation, the non-client model, showing, closing, the modal loop
// and the events with rules of their own (close, resize, move, state).
#include "objects/forms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "events/pump.h"
#include "objects/align.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/registry.h"
#include "objects/window_hook.h"
#include "platform/colours.h"

namespace basil {

uint32_t Form::StyleFor(uint8_t bs) {
  switch (bs) {
    case kBsNone: return 0;
    case kBsSingle: case kBsToolWindow: return kWsCaption | kWsBorder;
    case kBsDialog: return kWsCaption | kDsModalFrame;
    default: return kWsCaption | kWsThickFrame;
  }
}

Form::Form(int32_t index) : Control(kForm, index) {
  width = 320, height = 240;
  visible = false;
  color = kClBtnFace;
  style = StyleFor(borderStyle);
  canvas.font = font;
}

int32_t Form::Border() const {
  if (style & kWsThickFrame) return 4;
  if (style & (kWsDlgFrame | kDsModalFrame)) return 3;
  if (style & kWsBorder) return 1;
  return 0;
}

int32_t Form::CaptionHeight() const {
  if ((style & kWsCaption) != kWsCaption) return 0;
  return borderStyle == kBsToolWindow || borderStyle == kBsSizeToolWin ? 15 : 19;
}

int32_t Form::MenuHeight() const {
  return handle ? static_cast<int32_t>(OpenLayer()->controls.get_number(handle, BASIL_PROP_MENU_HEIGHT)) : 0;
}

// In 64 bits, saturated: a program may give any 32-bit size.
int32_t Form::ClientWidth() const {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{width} - 2 * Border(), INT32_MIN, INT32_MAX));
}
int32_t Form::ClientHeight() const {
  const int64_t h = int64_t{height} - 2 * Border() - CaptionHeight() - MenuHeight();
  return static_cast<int32_t>(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX));
}

// The layer's window is the client area with the menu bar above it.
void Form::SyncGeometry() {
  pictureStale = true;
  if (!handle) return;
  const int32_t b = Border(), c = CaptionHeight();
  OpenLayer()->controls.set_geometry(handle, left + b, top + b + c, width - 2 * b, height - 2 * b - c);
}

// The canvas font follows the form's font (a text's colour stays the
// canvas's own until the font changes).
void Form::FontChanged() {
  Control::FontChanged();
  canvas.font = font;
}

// ---- The backing picture ----

// Larger client areas are drawn on in their top-left part only.
constexpr int32_t kMaxPictureOfForm = 4096;

int32_t Form::PaintColour() const {
  const int32_t c = ResolveColour(color);
  return c < 0 ? ResolveColour(kClBtnFace) : c;
}

void Form::FitPicture(Runtime& rt) {
  const int32_t w = std::clamp(ClientWidth(), 0, kMaxPictureOfForm);
  const int32_t h = std::clamp(ClientHeight(), 0, kMaxPictureOfForm);
  pictureStale = false;
  if (pictureAttached && w == picture.Width() && h == picture.Height()) return;
  picture.Resize(w, h, PixelOf(PaintColour()));
  const BasilSurface s = picture.Surface();
  Layer(rt).raster.attach(handle, &s);
  pictureAttached = true;
}

Picture* FormCanvas::Pixels(Runtime& rt) {
  if (form_.pictureStale) form_.FitPicture(rt);
  return &form_.picture;
}

void FormCanvas::Changed(Runtime& rt, Rect area) {
  if (form_.painting || !form_.handle) return;
  const Rect r = Clipped(area, form_.picture.Width(), form_.picture.Height());
  if (r.l < r.r && r.t < r.b) Layer(rt).raster.show(form_.handle, r.l, r.t, r.r, r.b);
}

void FormCanvas::OwnerSize(int32_t* width, int32_t* height) {
  *width = form_.ClientWidth(), *height = form_.ClientHeight();
}

namespace {

Object* CreateForm(Runtime& rt, int32_t index) {
  auto* form = new Form(index);
  form->run = &rt;
  const BasilGui& gui = Layer(rt);
  std::string name = "form." + std::to_string(index);
  BindHandle(rt, *form, gui.controls.create(BASIL_KIND_FORM, Bytes(name)));
  gui.controls.set_number(form->handle, BASIL_PROP_COLOR, ResolveColour(form->color));
  const BasilFont f = form->font.ForLayer();
  gui.controls.set_font(form->handle, &f);
  gui.controls.bind(form->handle, BASIL_EV_MOUSE_MOVE, 1);
  form->SyncGeometry();
  return form;
}

// The close handler: it gets the action the platform would take and may
// change it. Without a handler the closing flag is set and the default
// stands.
int32_t RunCloseHandler(Runtime& rt, Form& form, int32_t action) {
  if (!form.handlers[kOnClose]) {
    rt.closing = true;
    return action;
  }
  EventArgs args(rt);
  args.Num(action);
  Fire(rt, form, kOnClose, args);
  try {
    action = TruncInt32(rt.NumSlot(args.Frame(), 0)) & 0xFF;
  } catch (const RunError&) {
  }
  if (action == kCaFree) rt.closing = true;
  return action;
}

// The resize event of a form: guarded by the closing flag (a form that just
// closed does not run it) and the mouse-busy flag while it runs.
void FormResized(Runtime& rt, Form& form) {
  AlignChildren(form);
  if (!form.handlers[kOnResize]) {
    rt.closing = false;
    return;
  }
  if (rt.closing) {
    rt.closing = false;
    return;
  }
  rt.mouseBusy = true;
  EventArgs args(rt);
  Fire(rt, form, kOnResize, args);
  rt.mouseBusy = false;
  rt.closing = false;
}

void Center(Runtime& rt, Form& form) {
  int32_t w = 0, h = 0;
  Layer(rt).desktop.screen_size(&w, &h);
  form.left = (w - form.width) / 2;
  form.top = (h - form.height) / 2;
  form.SyncGeometry();
}

// With BASIL_SCREENSHOTS=DIR, every form leaves a picture of itself in
// DIR/form-N.png each time it is shown and hidden (so the last one shows it
// as it was used); standard error says where, once per form. This is how a
// windowed program run on a machine without a display can still be seen.
void SavePicture(Runtime& rt, Form& form) {
  static const char* dir = std::getenv("BASIL_SCREENSHOTS");
  if (!dir || !*dir || rt.sandboxed) return;
  const std::string path = std::string(dir) + "/form-" + std::to_string(form.index) + ".png";
  if (Layer(rt).controls.grab(form.handle, Bytes(path)) != 0 || form.pictured) return;
  form.pictured = true;
  std::fprintf(stderr, "basil: a picture of form %d is in %s\n", form.index, path.c_str());
}

}  // namespace

void Form::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (WantsLayerMessages(*this)) HookLayerEvent(rt, *this, kind, e);
  switch (kind) {
    case BASIL_EV_CLOSE: CloseForm(rt, *this); return;
    case BASIL_EV_RESIZE: {
      const int32_t b = Border(), c = CaptionHeight();
      left = e.x - b, top = e.y - b - c;
      width = e.w + 2 * b, height = e.h + 2 * b + c;
      pictureStale = true;
      FormResized(rt, *this);
      return;
    }
    case BASIL_EV_MOVE: {
      left = e.x - Border(), top = e.y - Border() - CaptionHeight();
      return;
    }
    case BASIL_EV_STATE: windowState = static_cast<uint8_t>(e.key); return;
    case BASIL_EV_PAINT: {
      // A paint starts from the form's colour; the handler draws on.
      FitPicture(rt);
      picture.Fill(PixelOf(PaintColour()));
      painting = true;
      struct Done {
        bool& flag;
        ~Done() { flag = false; }
      } done{painting};
      DispatchStandard(rt, *this, kind, e);
      return;
    }
    default: DispatchStandard(rt, *this, kind, e);
  }
}

Form& FormAt(Runtime& rt, int32_t index) {
  Object& o = ObjectAt(rt, kForm, index);
  return static_cast<Form&>(o);
}

void ShowForm(Runtime& rt, Form& form) {
  if (form.centered) Center(rt, form);
  const bool first = !form.visible;
  form.visible = true;
  const BasilGui& gui = Layer(rt);
  const int32_t plain = 0;
  gui.controls.invoke(form.handle, BASIL_ACT_SHOW, &plain, 1, {});
  gui.controls.invoke(form.handle, BASIL_ACT_RAISE, nullptr, 0, {});
  if (first) FormResized(rt, form);
  SavePicture(rt, form);
}

void HideForm(Runtime& rt, Form& form) {
  if (form.visible) SavePicture(rt, form);
  form.visible = false;
  Layer(rt).controls.set_visible(form.handle, 0);
}

void SetWindowState(Runtime& rt, Form& form, uint8_t state) {
  form.windowState = state;
  Layer(rt).controls.set_number(form.handle, BASIL_PROP_WINDOW_STATE, state);
}

void CloseForm(Runtime& rt, Form& form) {
  if (form.modal) {
    form.modalResult = kMrCancel;
    return;
  }
  int32_t action = kCaHide;
  if (form.formStyle == 1) action = (form.borderIcons & 2) ? kCaMinimize : kCaNone;  // an MDI child
  switch (RunCloseHandler(rt, form, action)) {
    case kCaNone: return;
    case kCaMinimize: SetWindowState(rt, form, 1); return;
    default: HideForm(rt, form); return;  // hide, and free: the object stays
  }
}

int32_t ShowModalForm(Runtime& rt, Form& form) {
  if (form.visible || form.modal) Fail("Cannot make a visible window modal");
  if (form.centered) Center(rt, form);
  form.modalResult = 0;
  form.modal = true;
  form.visible = true;
  const BasilGui& gui = Layer(rt);
  const int32_t modal = 1;
  gui.controls.invoke(form.handle, BASIL_ACT_SHOW, &modal, 1, {});
  gui.controls.invoke(form.handle, BASIL_ACT_RAISE, nullptr, 0, {});
  FormResized(rt, form);
  SavePicture(rt, form);
  try {
    for (;;) {
      if (QuitRequested(rt)) {
        form.modalResult = kMrCancel;
        break;
      }
      if (form.modalResult != 0) {
        const int32_t action = RunCloseHandler(rt, form, kCaHide);
        if (action == kCaNone) form.modalResult = 0;
        else break;
      }
      if (!form.visible) break;
      WaitForEvents(rt);
    }
  } catch (...) {
    form.modal = false;
    HideForm(rt, form);
    throw;
  }
  form.modal = false;
  HideForm(rt, form);
  return form.modalResult;
}

void RepaintForm(Runtime& rt, Form& form) {
  Layer(rt).controls.invoke(form.handle, BASIL_ACT_REPAINT, nullptr, 0, {});
  RethrowParkedError();
}

extern const MemberTable kFormMembers;
extern const ClassBinding kFormBinding{kForm, CreateForm, &kFormMembers};

}  // namespace basil
