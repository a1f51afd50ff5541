// Glass frames (class 76): a translucent colour over part of a container,
// drawn without a window of its own. A program makes frame i with the
// create member on index i; a movable frame follows the mouse while the
// left button holds it.
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"

namespace basil {
namespace {

using enum Opd;

struct GlassFrame : Control {
  explicit GlassFrame(int32_t index) : Control(kGlassFrame, index) {}
  bool moveable = false;
  int32_t transparency = 0, transpColor = 0;
  bool held = false;
  int32_t grabX = 0, grabY = 0;

  bool Windowed() const override { return false; }
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

void GlassFrame::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (moveable) {
    if (kind == BASIL_EV_MOUSE_DOWN && e.button == 0) held = true, grabX = e.x, grabY = e.y;
    if (kind == BASIL_EV_MOUSE_UP && e.button == 0) held = false;
    if (kind == BASIL_EV_MOUSE_MOVE && held && (e.shift & BASIL_LEFT))
      SetBounds(left + e.x - grabX, top + e.y - grabY, width, height);
  }
  DispatchStandard(rt, *this, kind, e);
}

Object* CreateGlassFrame(Runtime& rt, int32_t index) {
  return MakeControl<GlassFrame>(rt, index, BASIL_KIND_GLASS_FRAME, {100, 100, kClBtnFace});
}

GlassFrame& Gf(MemberCall& c) { return static_cast<GlassFrame&>(c.self); }

// A new frame joins the list, owned by the container; the frame at this
// statement's index (the new one when the index was the list's length)
// takes the index as its Tag and the container as its parent.
void Create(MemberCall& c) {
  Object& o = c.Obj(0);
  auto* container = dynamic_cast<Control*>(&o);
  if (!container || !container->IsContainer()) Fail("Invalid class typecast");
  AppendObject(c.rt, kGlassFrame);
  if (c.self.index < 0 || c.self.index >= ObjectCount(c.rt, kGlassFrame)) return;
  auto& frame = static_cast<GlassFrame&>(ObjectAt(c.rt, kGlassFrame, c.self.index));
  frame.tag = c.self.index;
  frame.SetParent(container);
}

void SetMoveable(MemberCall& c) { Gf(c).moveable = c.Bool(0); }
void GetMoveable(MemberCall& c) { c.Push(Gf(c).moveable ? 1 : 0); }
void SetTransparency(MemberCall& c) {
  Gf(c).transparency = c.Int(0);
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_TRANSPARENCY, c.Int(0));
}
void GetTransparency(MemberCall& c) { c.Push(Gf(c).transparency); }
void SetTranspColor(MemberCall& c) { Gf(c).transpColor = c.Int(0); }
void GetTranspColor(MemberCall& c) { c.Push(Gf(c).transpColor); }

constexpr Member kRows[] = {
    Vocab(0, V::kLeft),
    Vocab(1, V::kHeight),
    Vocab(2, V::kTop),
    Vocab(3, V::kWidth),
    Vocab(4, V::kClientHeight),
    Vocab(5, V::kClientWidth),
    Vocab(6, V::kColor),
    Vocab(7, V::kEnabled),
    Vocab(8, V::kVisible),
    Vocab(9, V::kShowHint),
    Vocab(10, V::kHint),
    Vocab(11, V::kPopupMenu),
    Vocab(12, V::kCursor),
    Vocab(13, V::kHandle),
    Vocab(14, V::kAlign),
    Prop(15, "moveable", kBool, SetMoveable, GetMoveable),
    Prop(16, "transparency", kNum, SetTransparency, GetTransparency),
    Prop(17, "transpcolor", kNum, SetTranspColor, GetTranspColor),
    On(18, kOnClick),
    On(19, kOnDblClick),
    On(20, kOnMouseDown),
    On(21, kOnMouseMove),
    On(22, kOnMouseUp),
    Stmt(23, "create", Create, Ops({kObject})),
};
const MemberTable kGlassFrameMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kGlassFrameBinding{kGlassFrame, CreateGlassFrame, &kGlassFrameMembers, 23};

}  // namespace basil
