// Status bars (class 60): panels side by side at the exact widths the
// program gives, each aligned as it says, or one simple panel with its own
// text. The bar keeps its one handler (resize) in the platform Tag, with
// its own index beside it for the sender.
#include <vector>

#include "console/dialog.h"
#include "engine/convert.h"
#include "eval/numtext.h"
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"

namespace basil {
namespace {

using enum Opd;

struct StatusPanel {
  Str text;
  int32_t width = 50;
  uint8_t alignment = 0;  // left, right, centre
};

// The selector codes of the panel member.
enum PanelProperty : uint8_t { kPanelText = 0, kPanelWidth = 3, kPanelAlignment = 4 };

struct StatusBar : Control {
  explicit StatusBar(int32_t index) : Control(kStatusBar, index) {
    tag = 0;  // the resize handler's place
    align = 2;  // bottom
  }
  std::vector<StatusPanel> panels;
  bool simplePanel = false, sizeGrip = true;
  Str simpleText;

  bool Valid(int32_t i) const { return i >= 0 && i < static_cast<int32_t>(panels.size()); }
  void ShowPanel(int32_t i);
  void Resized() override;
};

void StatusBar::ShowPanel(int32_t i) {
  const BasilGui* gui = OpenLayer();
  if (!gui || !handle) return;
  const StatusPanel& p = panels[static_cast<size_t>(i)];
  gui->controls.item_set_text(handle, i, Bytes(p.text));
  gui->controls.item_set_number(handle, i, BASIL_PROP_ITEM_WIDTH, p.width);
  gui->controls.item_set_number(handle, i, BASIL_PROP_ALIGNMENT, p.alignment);
}

void StatusBar::Resized() {
  Control::Resized();
  if (!run || tag == 0) return;
  EventArgs a(*run);
  a.Ref(cls, index);
  FireAt(*run, tag, a);
}

Object* CreateStatusBar(Runtime& rt, int32_t index) {
  auto* s = static_cast<StatusBar*>(MakeControl<StatusBar>(rt, index, BASIL_KIND_STATUS_BAR, {150, 19, kClBtnFace}));
  Layer(rt).controls.set_number(s->handle, BASIL_PROP_SIZE_GRIP, 1);
  return s;
}

StatusBar& S(MemberCall& c) { return static_cast<StatusBar&>(c.self); }

void SetSimplePanel(MemberCall& c) {
  S(c).simplePanel = c.Bool(0);
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_SIMPLE_PANEL, S(c).simplePanel);
}
void GetSimplePanel(MemberCall& c) { c.Push(S(c).simplePanel ? 1 : 0); }
void SetSimpleText(MemberCall& c) {
  S(c).simpleText = c.Text(0);
  Layer(c.rt).controls.set_text(c.self.handle, BASIL_PROP_TEXT, Bytes(S(c).simpleText));
}
void GetSimpleText(MemberCall& c) { c.Push(S(c).simpleText); }
void SetSizeGrip(MemberCall& c) {
  S(c).sizeGrip = c.Bool(0);
  Layer(c.rt).controls.set_number(c.self.handle, BASIL_PROP_SIZE_GRIP, S(c).sizeGrip);
}
void GetSizeGrip(MemberCall& c) { c.Push(S(c).sizeGrip ? 1 : 0); }

void AddPanels(MemberCall& c) {
  StatusBar& s = S(c);
  for (const Operand& item : c.items) {
    StatusPanel p;
    p.text = item.isText ? item.text : Str();
    s.panels.push_back(p);
    const auto at = static_cast<int32_t>(s.panels.size() - 1);
    Layer(c.rt).controls.item_insert(s.handle, at, -1, Bytes(p.text));
    s.ShowPanel(at);
  }
}

void ClearPanels(MemberCall& c) {
  S(c).panels.clear();
  Layer(c.rt).controls.item_clear(c.self.handle);
}

// Operands: panel, selector, value. A panel that does not exist or a
// selector without a property changes nothing.
void SetPanel(MemberCall& c) {
  StatusBar& s = S(c);
  const int32_t i = c.Int(0);
  if (!s.Valid(i)) return;
  StatusPanel& p = s.panels[static_cast<size_t>(i)];
  const Operand& v = c.args[2];
  const int32_t n = v.isText ? 0 : TruncInt32(v.num);
  switch (c.Int(1)) {
    case kPanelText: p.text = v.isText ? v.text : Str(); break;
    case kPanelWidth: p.width = n; break;
    case kPanelAlignment: p.alignment = static_cast<uint8_t>(n) > 2 ? 0 : static_cast<uint8_t>(n); break;
    default: return;
  }
  s.ShowPanel(i);
}

// Operands: panel (rounded), selector. A panel that does not exist is
// reported in a message; the query then gives 0 (or an empty text), so
// the expression it stands in still has its value.
void GetPanel(MemberCall& c) {
  StatusBar& s = S(c);
  const int32_t i = c.Int(0);
  const int selector = c.Int(1);
  if (!s.Valid(i)) {
    const std::string text = "StatusBar.Panels(" + GeneralText(c.Num(0)) + ") index out of bounds!";
    ShowProgramDialog(c.rt, SimpleMessage(text, ProgramTitle(c.rt)));
    if (selector == kPanelText) return c.Push(Str());
    return c.Push(0);
  }
  const StatusPanel& p = s.panels[static_cast<size_t>(i)];
  switch (selector) {
    case kPanelText: return c.Push(p.text);
    case kPanelWidth: return c.Push(p.width);
    case kPanelAlignment: return c.Push(p.alignment);
    default: return c.Push(0);
  }
}

// The handler's place is the platform Tag.
void SetOnResize(MemberCall& c) { c.self.tag = c.Int(0); }

constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kLeft),
    Vocab(2, V::kHeight),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kParent),
    Vocab(6, V::kCursor),
    Vocab(7, V::kEnabled),
    Vocab(8, V::kVisible),
    Vocab(9, V::kShowHint),
    Vocab(10, V::kHint),
    Prop(11, "simplepanel", kBool, SetSimplePanel, GetSimplePanel),
    Prop(12, "simpletext", kText, SetSimpleText, GetSimpleText),
    Prop(13, "sizegrip", kBool, SetSizeGrip, GetSizeGrip),
    Vocab(14, V::kTabOrder),
    Stmt(15, "addpanels", AddPanels, Ops({kItems})),
    Stmt(16, "clearpanels", ClearPanels),
    Both(17, "panel", SetPanel, Ops({kNum, kByte, kValue}), GetPanel, Ops({kRound, kByte})),
    Vocab(18, V::kPopupMenu),
    Stmt(19, "onresize", SetOnResize, Ops({kHandler})),
    Vocab(20, V::kHandle),
};
const MemberTable kStatusBarMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kStatusBarBinding{kStatusBar, CreateStatusBar, &kStatusBarMembers};

}  // namespace basil
