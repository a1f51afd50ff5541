// Draw surfaces (class 100): a control for animation. Its canvas draws on
// a back buffer that nobody sees; flip copies the back buffer to the
// picture the window shows. The surface initialises the first time the
// window layer paints it on a parent (it was shown): then its initialize
// and initialize-surface handlers run, which usually start a frame timer
// whose handler draws a frame and flips.
//
// All its event handlers are bound when it is made; the handler members
// only store the position. The 3-D members belong to the scene
// (objects/surface3d.h).
#include <algorithm>
#include <cstring>

#include "engine/error.h"
#include "eval/evaluate.h"
#include "events/dispatch.h"
#include "objects/align.h"
#include "objects/canvas.h"
#include "objects/control_members.h"
#include "objects/draw_surfaces.h"
#include "objects/font_members.h"
#include "objects/forms.h"
#include "objects/picture_controls.h"
#include "objects/surface3d.h"

namespace basil {

namespace {

// Larger surfaces keep their top-left part, as the views of paint boxes.
constexpr int32_t kMaxSide = 4096;

// What a new surface starts with: the options of the platform component
// with the z-buffer added at creation, a 640 x 480 display of 8 bits.
// Retained mode is among them: no member sets it, and a program that sets
// the 3-D option expects its scene.
constexpr uint32_t kStartOptions = kDoAllowReboot | kDoWaitVBlank | kDoCenter | kDoFlip | kDoHardware |
                                   kDoRetainedMode | kDoSelectDriver | kDoZBuffer;

SurfaceInitHook gInitHook = nullptr;

}  // namespace

class SurfaceCanvas final : public Canvas {
 public:
  explicit SurfaceCanvas(DrawSurface& owner) : owner_(owner) {}
  Picture* Pixels(Runtime& rt) override;
  void OwnerSize(int32_t* width, int32_t* height) override;

 private:
  DrawSurface& owner_;
};

struct DrawSurface : PictureControl {
  explicit DrawSurface(int32_t index) : PictureControl(kDrawSurface, index) {}
  SurfaceCanvas canvas{*this};
  Picture back;
  uint32_t options = kStartOptions;
  int32_t displayWidth = 640, displayHeight = 480, displayBits = 8;
  bool autoSize = false;
  bool initialised = false;
  ColourTable colours{}, defaultColours{};
  // Full screen as shown: the form's state and the surface's alignment
  // from before, which clearing the option gives back.
  bool fullScreenShown = false;
  uint8_t formStateBefore = 0, alignBefore = 0;
  int32_t boundsBefore[4] = {};

  Canvas* GetCanvas() override { return &canvas; }
  FontValue* Font() override { return &canvas.font; }
  void FontChanged() override {}

  // The back buffer as large as the control; new parts black.
  Picture& FitBack() {
    back.Resize(std::clamp(width, 0, kMaxSide), std::clamp(height, 0, kMaxSide), 0);
    return back;
  }

  // Shown on a parent for the first time: the 3-D state is made, then the
  // initialize and initialize-surface handlers run.
  void Initialise(Runtime& rt) {
    initialised = true;
    FitBack();
    if (gInitHook) gInitHook(rt, index);
    FireNotify(rt, *this, kOnInitialize);
    FireNotify(rt, *this, kOnInitializeSurface);
    ShowFullScreen(rt);
  }

  // An initialised surface with the full-screen option fills its form,
  // which fills the screen; clearing the option puts both back.
  void ShowFullScreen(Runtime& rt) {
    const bool want = initialised && (options & kDoFullScreen);
    Form* form = ParentForm(*this);
    if (want == fullScreenShown || !form) return;
    fullScreenShown = want;
    if (want) {
      formStateBefore = form->windowState, alignBefore = align;
      boundsBefore[0] = left, boundsBefore[1] = top, boundsBefore[2] = width, boundsBefore[3] = height;
      SetWindowState(rt, *form, 2);
      align = 5;
      AlignChildren(*parent);
    } else {
      SetWindowState(rt, *form, formStateBefore);
      align = alignBefore;
      SetBounds(boundsBefore[0], boundsBefore[1], boundsBefore[2], boundsBefore[3]);
      AlignChildren(*parent);
    }
  }

  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override {
    if (kind != BASIL_EV_PAINT) {
      DispatchStandard(rt, *this, kind, e);
      return;
    }
    // The window shows the last frame flipped; a new size shows the
    // surface's colour until the next flip.
    FitView(rt);
    if (initialised || !parent) return;
    painting = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{painting};
    Initialise(rt);
  }

  // Copies the back buffer to what the window shows.
  void Flip(Runtime& rt) {
    FitView(rt);
    const Picture& from = FitBack();
    PixelView to = view.View();
    const PixelView src = from.View();
    const int32_t w = std::min(to.width, src.width), h = std::min(to.height, src.height);
    for (int32_t y = 0; y < h; ++y) std::memcpy(to.Row(y), src.Row(y), sizeof(uint32_t) * w);
    ShowArea(rt, Rect{0, 0, view.Width(), view.Height()});
  }
};

Picture* SurfaceCanvas::Pixels(Runtime&) { return &owner_.FitBack(); }
void SurfaceCanvas::OwnerSize(int32_t* width, int32_t* height) {
  *width = owner_.width, *height = owner_.height;
}

namespace {

using enum Opd;

Object* CreateSurface(Runtime& rt, int32_t index) {
  Object* made = MakeControl<DrawSurface>(rt, index, BASIL_KIND_PAINT_BOX, {100, 100, kClBlack});
  auto& s = static_cast<DrawSurface&>(*made);
  // Every event reaches the surface from the start, mouse moves too.
  Layer(rt).controls.bind(s.handle, BASIL_EV_MOUSE_MOVE, 1);
  return made;
}

DrawSurface& S(MemberCall& c) { return static_cast<DrawSurface&>(c.self); }

void SetDisplaySize(MemberCall& c) { S(c).displayWidth = c.Int(0), S(c).displayHeight = c.Int(1); }

// The whole back buffer in one colour.
void Fill(MemberCall& c) { S(c).FitBack().Fill(PixelOf(CanvasColour(c.Int(0)))); }

// Nothing shows before the surface is initialised.
void Flip(MemberCall& c) {
  if (S(c).initialised) S(c).Flip(c.rt);
}

// There is no device context to release: the canvas draws on the engine's
// own picture.
void ReleaseCanvas(MemberCall&) {}

// Option members: a Boolean sets or clears the bit; the query gives the
// language's true value.
void SetOption(MemberCall& c) {
  const uint32_t bit = static_cast<uint32_t>(c.row.arg);
  S(c).options = c.Bool(0) ? S(c).options | bit : S(c).options & ~bit;
  if (bit == kDoFullScreen) S(c).ShowFullScreen(c.rt);
}
void GetOption(MemberCall& c) { c.Push(S(c).options & static_cast<uint32_t>(c.row.arg) ? -1 : 0); }

// The display keeps 8 or 16 bits a pixel: any other count asks for 16.
void SetBits(MemberCall& c) { S(c).displayBits = c.Int(0) == 8 ? 8 : 16; }
void GetBits(MemberCall& c) { c.Push(S(c).displayBits); }

void SetAutoSize(MemberCall& c) { S(c).autoSize = c.Bool(0); }
void GetAutoSize(MemberCall& c) { c.Push(S(c).autoSize ? -1 : 0); }

// Handlers: stored only, the events were bound at creation.
void SetHandler(MemberCall& c) { c.self.handlers[c.row.arg] = c.Int(0); }
constexpr Member Handler(uint8_t code, EventSlot slot) {
  return Stmt(code, EventMemberName(slot), SetHandler, Ops({kHandler}), slot);
}

constexpr Member kRows[] = {
    Stmt(0, "displaysize", SetDisplaySize, Ops({kNum, kNum})),
    Vocab(1, V::kParent),
    Vocab(2, V::kAlign),
    CanvasMember(CanvasOp::kTextOut, 3),
    Stmt(4, "fill", Fill, Ops({kNum})),
    CanvasMember(CanvasOp::kPaint, 5),
    CanvasMember(CanvasOp::kFont, 6),
    Stmt(7, "flip", Flip),
    CanvasMember(CanvasOp::kLine, 8),
    CanvasMember(CanvasOp::kCircle, 9),
    CanvasMember(CanvasOp::kRectangle, 10),
    CanvasMember(CanvasOp::kFillRect, 11),
    Prop(12, "fullscreen", kBool, SetOption, GetOption, kDoFullScreen),
    Prop(13, "autosize", kBool, SetAutoSize, GetAutoSize),
    Vocab(14, V::kColor),
    Vocab(15, V::kCursor),
    Vocab(16, V::kEnabled),
    Vocab(17, V::kShowHint),
    Vocab(18, V::kHint),
    Vocab(19, V::kVisible),
    Vocab(20, V::kLeft),
    Vocab(21, V::kHeight),
    Vocab(22, V::kTop),
    Vocab(23, V::kWidth),
    Handler(24, kOnClick),
    Handler(25, kOnDblClick),
    Handler(26, kOnMouseDown),
    Handler(27, kOnMouseMove),
    Handler(28, kOnMouseUp),
    Handler(29, kOnKeyDown),
    Handler(30, kOnKeyPress),
    CanvasMember(CanvasOp::kPset, 31),
    CanvasMember(CanvasOp::kPixel, 32),
    CanvasMember(CanvasOp::kDraw, 33),
    CanvasMember(CanvasOp::kCopyRect, 34),
    Prop(35, "hardware", kBool, SetOption, GetOption, kDoHardware),
    Prop(36, "use3d", kBool, SetOption, GetOption, kDo3D),
    Handler(37, kOnInitialize),
    Handler(46, kOnInitializeSurface),
    Prop(52, "bitcount", kNum, SetBits, GetBits),
    Prop(53, "stretch", kBool, SetOption, GetOption, kDoStretch),
    Stmt(65, "releasecanvas", ReleaseCanvas),
    CanvasMember(CanvasOp::kStretchDraw, 67),
    CanvasMember(CanvasOp::kTextRect, 68),
    CanvasMember(CanvasOp::kTextHeight, 69),
    CanvasMember(CanvasOp::kTextWidth, 70),
    CanvasMember(CanvasOp::kRotate, 72),
    CanvasMember(CanvasOp::kRoundRect, 73),
};
// The 3-D members (scene, camera, viewport) are the scene's own rows.
const MemberTable kSurfaceMembers{StoredRowsOf<kRows>, kFontMembersOnObjects, kSurface3DRows};

}  // namespace

DrawSurface* SurfaceAt(Runtime& rt, int32_t index) {
  Object* o = ExistingObject(rt, kDrawSurface, index);
  return o && o->cls == kDrawSurface ? static_cast<DrawSurface*>(o) : nullptr;
}
Picture& SurfaceBackBuffer(Runtime&, DrawSurface& surface) { return surface.FitBack(); }
int32_t SurfaceWidth(const DrawSurface& surface) { return surface.width; }
int32_t SurfaceHeight(const DrawSurface& surface) { return surface.height; }
uint32_t SurfaceOptions(const DrawSurface& surface) { return surface.options; }
bool SurfaceInitialised(const DrawSurface& surface) { return surface.initialised; }
ColourTable& SurfaceColourTable(DrawSurface& surface) { return surface.colours; }
ColourTable& SurfaceDefaultColourTable(DrawSurface& surface) { return surface.defaultColours; }
void SetSurfaceInitHook(SurfaceInitHook hook) { gInitHook = hook; }

extern const ClassBinding kDrawSurfaceBinding{kDrawSurface, CreateSurface, &kSurfaceMembers};

}  // namespace basil
