// Splitters (class 79): a bar aligned beside another aligned control; the
// user drags it to resize that control (objects/splitter_sizes.h). The
// new size applies when the button is released, as the class library's
// default splitter does, and then the moved handler runs.
#include <vector>

#include "events/dispatch.h"
#include "objects/align.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/splitter_sizes.h"

namespace basil {
namespace {

using enum Opd;

constexpr int16_t kCrHSplit = -14, kCrVSplit = -15;

struct Splitter : Control {
  explicit Splitter(int32_t index) : Control(kSplitter, index) { align = kAlLeft; }
  int32_t minSize = 30;
  bool beveled = false;
  // A drag: the control it resizes, where the button went down.
  Control* target = nullptr;
  int32_t downX = 0, downY = 0;

  bool Windowed() const override { return false; }
  bool Horizontal() const { return align == kAlLeft || align == kAlRight; }
  // Top and bottom splitters drag up and down: their cursor says so.
  void Aligned() override;
  Control* FindTarget();
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

void Splitter::Aligned() {
  if (cursor != kCrHSplit && cursor != kCrVSplit) return;
  cursor = align == kAlTop || align == kAlBottom ? kCrVSplit : kCrHSplit;
  if (handle) OpenLayer()->controls.set_number(handle, BASIL_PROP_CURSOR, cursor);
}

// The shown, enabled sibling that touches the splitter's edge on its
// aligned side (one pixel outside it).
Control* Splitter::FindTarget() {
  if (!parent) return nullptr;
  int32_t x = left, y = top;
  switch (align) {
    case kAlLeft: --x; break;
    case kAlRight: x += width; break;
    case kAlTop: --y; break;
    case kAlBottom: y += height; break;
    default: return nullptr;
  }
  const BasilGui* gui = OpenLayer();
  for (Control* c : parent->children) {
    if (c == this || !c->visible) continue;
    if (gui && c->handle && gui->controls.get_number(c->handle, BASIL_PROP_ENABLED) == 0) continue;
    int32_t l = c->left, t = c->top, r = c->left + c->width, b = c->top + c->height;
    // A control of no extent still counts on the side it was squeezed to.
    if (r == l) (align == kAlTop || align == kAlLeft) ? --l : ++r;
    if (b == t) (align == kAlTop || align == kAlLeft) ? --t : ++b;
    if (x >= l && x < r && y >= t && y < b) return c;
  }
  return nullptr;
}

void Splitter::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (kind == BASIL_EV_MOUSE_DOWN && e.button == 0) {
    target = FindTarget();
    downX = e.x, downY = e.y;
  } else if (kind == BASIL_EV_MOUSE_UP && e.button == 0 && target && parent) {
    Control* c = target;
    target = nullptr;
    std::vector<int32_t> aligned;
    for (Control* k : parent->children)
      if (k->visible && (Horizontal() ? (k->align == kAlLeft || k->align == kAlRight)
                                      : (k->align == kAlTop || k->align == kAlBottom)))
        aligned.push_back(Horizontal() ? k->width : k->height);
    const int32_t extent = Horizontal() ? c->width : c->height;
    const int32_t max = SplitterMaxSize(Horizontal() ? parent->ClientWidth() : parent->ClientHeight(), minSize,
                                        aligned, extent);
    const int32_t size = SplitterNewSize(align, extent, Horizontal() ? e.x - downX : e.y - downY, minSize, max);
    if (size != extent) {
      switch (align) {
        case kAlLeft: c->SetBounds(c->left, c->top, size, c->height); break;
        case kAlTop: c->SetBounds(c->left, c->top, c->width, size); break;
        case kAlRight: c->SetBounds(c->left + c->width - size, c->top, size, c->height); break;
        default: c->SetBounds(c->left, c->top + c->height - size, c->width, size); break;
      }
      AlignChildren(*parent);
      FireNotify(rt, *this, kOnMoved);
    }
  }
  DispatchStandard(rt, *this, kind, e);
}

Object* CreateSplitter(Runtime& rt, int32_t index) {
  auto* s = static_cast<Splitter*>(MakeControl<Splitter>(rt, index, BASIL_KIND_SPLITTER, {3, 100, kClBtnFace}));
  s->cursor = kCrHSplit;
  Layer(rt).controls.set_number(s->handle, BASIL_PROP_CURSOR, kCrHSplit);
  return s;
}

Splitter& S(MemberCall& c) { return static_cast<Splitter&>(c.self); }

void SetMinSize(MemberCall& c) { S(c).minSize = c.Int(0); }
void GetMinSize(MemberCall& c) { c.Push(S(c).minSize); }
void SetBeveled(MemberCall& c) {
  S(c).beveled = c.Bool(0);
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_BEVEL_OUTER, c.Bool(0) ? 2 : 0);
}
void GetBeveled(MemberCall& c) { c.Push(S(c).beveled ? 1 : 0); }

constexpr Member kRows[] = {
    Vocab(0, V::kLeft),
    Vocab(1, V::kHeight),
    Vocab(2, V::kTop),
    Vocab(3, V::kWidth),
    Vocab(4, V::kClientHeight),
    Vocab(5, V::kClientWidth),
    Vocab(6, V::kAlign),
    Prop(7, "beveled", kBool, SetBeveled, GetBeveled),
    Vocab(8, V::kColor),
    Vocab(9, V::kEnabled),
    Vocab(10, V::kVisible),
    Vocab(11, V::kCursor),
    Prop(12, "minsize", kNum, SetMinSize, GetMinSize),
    Vocab(13, V::kHint),
    Vocab(14, V::kShowHint),
    On(15, kOnMoved),
    Vocab(16, V::kParent),
    Vocab(17, V::kTag),
};
const MemberTable kSplitterMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kSplitterBinding{kSplitter, CreateSplitter, &kSplitterMembers};

}  // namespace basil
