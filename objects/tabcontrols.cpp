// Tab controls (class 53): a row of tabs over one area that takes
// children (the children are the control's, not a page's). The engine
// keeps the tabs and the current one; the layer shows them and reports the
// tab the user chooses. The control keeps its one handler (change) in the
// platform Tag, with its own index beside it for the sender; the program's
// Tag member has a field of its own.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/font_members.h"
#include "objects/item_lists.h"
#include "platform/tab_layout.h"

namespace basil {
namespace {

using enum Opd;

struct TabControl : Control {
  explicit TabControl(int32_t index) : Control(kTabControl, index) { tag = 0; }
  std::vector<Str> tabs;
  int32_t tabIndex = -1;
  int32_t tabHeight = 0, tabWidth = 0;
  uint8_t tabPosition = 0;  // top, bottom, left, right
  bool hotTrack = false, multiLine = false, scrollOpposite = false, buttonStyle = false,
       flatButtons = false, flatSeparators = false, focusButtons = false, verticalTabs = false;
  int32_t inactiveColor = kClBtnFace;
  FontValue inactiveFont;

  bool IsContainer() const override { return true; }
  int32_t Count() const { return static_cast<int32_t>(tabs.size()); }
  // The side the tabs show on: vertical tabs stand on the left, or on the
  // right when the position asks for the bottom or the right.
  int32_t Side() const { return verticalTabs ? (tabPosition == 1 || tabPosition == 3 ? 3 : 2) : tabPosition; }
  // A row of tabs is the font's height and a margin, or the program's tab
  // height; the rows take their part of the area, the frame two pixels
  // more, on each side that has rows.
  int32_t RowHeight() const;
  TabLayout Layout() const;
  Area AlignArea() const override;
  void ShowIndex() {
    if (const BasilGui* gui = OpenLayer(); gui && handle) gui->controls.set_number(handle, BASIL_PROP_ITEM_INDEX, tabIndex);
  }
  void Insert(int32_t at, const Str& text);
  void Remove(int32_t at);
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) override;
};

int32_t TabControl::RowHeight() const {
  if (tabHeight > 0) return tabHeight;
  int32_t w = 0, h = 0;
  if (const BasilGui* gui = OpenLayer()) {
    const BasilFont f = font.ForLayer();
    gui->raster.text_extent(&f, Bytes("0"), &w, &h);
  }
  return h + 6;
}

// The layout the layers show; a single row's scrolling does not change
// the area, so the first tab shown does not matter here.
TabLayout TabControl::Layout() const {
  std::vector<int32_t> extents;
  const BasilGui* gui = OpenLayer();
  const BasilFont f = font.ForLayer();
  for (const Str& t : tabs) {
    int32_t w = 0, h = 0;
    if (gui && tabWidth <= 0) gui->raster.text_extent(&f, Bytes(t), &w, &h);
    extents.push_back(TabExtent(tabWidth, w));
  }
  TabOptions o;
  o.width = ClientWidth(), o.height = ClientHeight(), o.side = Side(), o.row = RowHeight(), o.current = tabIndex;
  o.multiLine = multiLine, o.scrollOpposite = scrollOpposite, o.buttons = buttonStyle;
  return LayOutTabs(o, extents);
}

Control::Area TabControl::AlignArea() const {
  const TabLayout l = Layout();
  const int64_t row = std::clamp(RowHeight(), 1, kMaxTabRow);
  auto depth = [&](int32_t rows) { return static_cast<int32_t>(std::min<int64_t>(rows * row + 2, 1 << 28)); };
  const int32_t rows[2] = {depth(l.nearRows), l.farRows > 0 ? depth(l.farRows) : 0};
  Area a{4, 4, ClientWidth() - 4, ClientHeight() - 4};
  for (int32_t k = 0; k < 2; ++k) {
    switch (Side() ^ k) {
      case 1: a.bottom -= rows[k]; break;
      case 2: a.left += rows[k]; break;
      case 3: a.right -= rows[k]; break;
      default: a.top += rows[k]; break;
    }
  }
  return a;
}

// The first tab becomes the current one, as the platform's control makes
// it; tabs inserted before the current one keep it current.
void TabControl::Insert(int32_t at, const Str& text) {
  at = std::clamp(at, 0, Count());
  tabs.insert(tabs.begin() + at, text);
  if (const BasilGui* gui = OpenLayer(); gui && handle) gui->controls.item_insert(handle, at, -1, Bytes(text));
  if (tabIndex < 0 && Count() == 1) tabIndex = 0;
  else if (tabIndex >= at) ++tabIndex;
  ShowIndex();
  Resized();
}

// Deleting the current tab leaves none current.
void TabControl::Remove(int32_t at) {
  tabs.erase(tabs.begin() + at);
  if (const BasilGui* gui = OpenLayer(); gui && handle) gui->controls.item_remove(handle, at);
  if (tabIndex == at) tabIndex = -1;
  else if (tabIndex > at) --tabIndex;
  ShowIndex();
  Resized();
}

void TabControl::OnLayerEvent(Runtime& rt, int kind, BasilEvent& e) {
  if (kind != BASIL_EV_TAB_CHANGE) return DispatchStandard(rt, *this, kind, e);
  if (e.key < 0 || e.key >= Count() || e.key == tabIndex) return;
  tabIndex = e.key;
  Resized();  // the rows may have moved
  if (tag == 0) return;
  EventArgs a(rt);
  a.Ref(cls, index);
  FireAt(rt, tag, a);
}

Object* CreateTabControl(Runtime& rt, int32_t index) {
  return MakeControl<TabControl>(rt, index, BASIL_KIND_TAB_CONTROL, {289, 193, kClBtnFace});
}

TabControl& T(MemberCall& c) { return static_cast<TabControl&>(c.self); }

void Set(MemberCall& c, int prop, double value) { Layer(c.rt).controls.set_number(c.self.handle, prop, value); }

// The handler's place is the platform Tag.
void SetOnChange(MemberCall& c) { c.self.tag = c.Int(0); }

// The Boolean options, by the row's arg: where each is kept.
bool TabControl::* const kFlags[] = {
    &TabControl::hotTrack,    &TabControl::multiLine,      &TabControl::scrollOpposite,
    &TabControl::buttonStyle, &TabControl::flatButtons,    &TabControl::flatSeparators,
    &TabControl::focusButtons, &TabControl::verticalTabs,
};
enum Flag : int32_t { kHotTrack, kMultiLine, kScrollOpposite, kButtonStyle, kFlatButtons, kFlatSeparators,
                      kFocusButtons, kVerticalTabs };

void SetFlag(MemberCall& c) {
  TabControl& t = T(c);
  t.*kFlags[c.row.arg] = c.Bool(0);
  switch (c.row.arg) {
    case kHotTrack: Set(c, BASIL_PROP_HOT_TRACK, t.hotTrack); break;
    case kButtonStyle:
    case kFlatButtons: Set(c, BASIL_PROP_BUTTON_STYLE, t.buttonStyle ? (t.flatButtons ? 2 : 1) : 0); break;
    case kFlatSeparators: Set(c, BASIL_PROP_FLAT_SEPARATORS, t.flatSeparators); break;
    case kMultiLine: Set(c, BASIL_PROP_MULTI_LINE, t.multiLine); break;
    case kScrollOpposite: Set(c, BASIL_PROP_SCROLL_OPPOSITE, t.scrollOpposite); break;
    case kFocusButtons: Set(c, BASIL_PROP_FOCUS_BUTTONS, t.focusButtons); break;
    case kVerticalTabs: Set(c, BASIL_PROP_TAB_POSITION, t.Side()); break;
    default: break;
  }
  t.Resized();
}
void GetFlag(MemberCall& c) { c.Push(T(c).*kFlags[c.row.arg] ? 1 : 0); }

void SetTabHeight(MemberCall& c) {
  T(c).tabHeight = c.Int(0);
  Set(c, BASIL_PROP_TAB_HEIGHT, T(c).tabHeight);
  T(c).Resized();
}
void GetTabHeight(MemberCall& c) { c.Push(T(c).tabHeight); }
void SetTabWidth(MemberCall& c) {
  T(c).tabWidth = c.Int(0);
  Set(c, BASIL_PROP_TAB_WIDTH, T(c).tabWidth);
  T(c).Resized();
}
void GetTabWidth(MemberCall& c) { c.Push(T(c).tabWidth); }

// -1 leaves no tab current; a tab that does not exist changes nothing.
void SetTabIndex(MemberCall& c) {
  TabControl& t = T(c);
  const int32_t i = c.Int(0);
  if (i < -1 || i >= t.Count()) return;
  t.tabIndex = i;
  t.ShowIndex();
  t.Resized();
}
void GetTabIndex(MemberCall& c) { c.Push(T(c).tabIndex); }

void SetTabPosition(MemberCall& c) {
  T(c).tabPosition = static_cast<uint8_t>(c.Int(0)) > 3 ? 0 : static_cast<uint8_t>(c.Int(0));
  Set(c, BASIL_PROP_TAB_POSITION, T(c).Side());
  T(c).Resized();
}
void GetTabPosition(MemberCall& c) { c.Push(T(c).tabPosition); }

void SetInactiveColor(MemberCall& c) {
  T(c).inactiveColor = c.Int(0);
  Set(c, BASIL_PROP_INACTIVE_COLOR, ResolveColour(T(c).inactiveColor));
}
void GetInactiveColor(MemberCall& c) { c.Push(T(c).inactiveColor); }

void SetInactiveFont(MemberCall& c) {
  Object& font = c.Obj(0);
  if (font.cls != kFontClass || !font.Font()) Fail("Invalid class typecast");
  T(c).inactiveFont = *font.Font();
  const BasilFont f = T(c).inactiveFont.ForLayer();
  const int32_t a[] = {f.height, f.color, f.style, f.charset, f.pitch};
  Layer(c.rt).controls.invoke(c.self.handle, BASIL_ACT_INACTIVE_FONT, a, 5, Bytes(std::string_view(f.name)));
}

void AddTabs(MemberCall& c) {
  for (const Operand& item : c.items) T(c).Insert(T(c).Count(), item.isText ? item.text : Str());
}

// The position is taken modulo 256 (the platform keeps it in a byte);
// one past the end appends.
void InsertTab(MemberCall& c) { T(c).Insert(c.Int(1) & 0xFF, c.Text(3)); }

void DelTabs(MemberCall& c) {
  std::vector<double> numbers;
  for (const Operand& item : c.items) numbers.push_back(item.isText ? 0 : item.num);
  for (int32_t at : DeletionPositions(T(c).Count(), numbers)) T(c).Remove(at);
}

int32_t ExistingTab(MemberCall& c) {
  const int32_t i = c.Int(0);
  if (i < 0 || i >= T(c).Count()) ListIndexError(i);
  return i;
}
void SetTab(MemberCall& c) {
  const int32_t i = ExistingTab(c);
  T(c).tabs[static_cast<size_t>(i)] = c.Text(1);
  Layer(c.rt).controls.item_set_text(c.self.handle, i, Bytes(c.Text(1)));
  T(c).Resized();
}
void GetTab(MemberCall& c) { c.Push(T(c).tabs[static_cast<size_t>(ExistingTab(c))]); }

constexpr Member Flag(uint8_t code, const char* name, Flag flag) {
  return Prop(code, name, kBool, SetFlag, GetFlag, flag);
}

constexpr Member kRows[] = {
    Vocab(0, V::kAlign),
    Vocab(1, V::kClientHeight),
    Vocab(2, V::kClientWidth),
    Vocab(3, V::kCursor),
    Vocab(4, V::kParent),
    Vocab(5, V::kLeft),
    Vocab(6, V::kHeight),
    Vocab(7, V::kTop),
    Vocab(8, V::kWidth),
    Vocab(9, V::kFont),
    Stmt(10, "onchange", SetOnChange, Ops({kHandler})),
    Flag(11, "hottrack", kHotTrack),
    Vocab(12, V::kEnabled),
    Vocab(13, V::kVisible),
    Vocab(14, V::kShowHint),
    Vocab(15, V::kHint),
    Flag(16, "multiline", kMultiLine),
    Prop(17, "tabheight", kNum, SetTabHeight, GetTabHeight),
    Prop(18, "tabindex", kNum, SetTabIndex, GetTabIndex),
    Prop(19, "tabposition", kEnum, SetTabPosition, GetTabPosition),
    Vocab(20, V::kTabOrder),
    Flag(21, "scrollopposite", kScrollOpposite),
    Flag(22, "buttonstyle", kButtonStyle),
    Flag(23, "flatbuttons", kFlatButtons),
    Flag(24, "flatseperators", kFlatSeparators),
    Flag(25, "focusbuttons", kFocusButtons),
    Vocab(26, V::kColor),
    Prop(27, "tabinactivecolor", kNum, SetInactiveColor, GetInactiveColor),
    Stmt(28, "tabinactivefont", SetInactiveFont, Ops({kObject})),
    Prop(29, "tabwidth", kNum, SetTabWidth, GetTabWidth),
    Flag(30, "verticaltabs", kVerticalTabs),
    Stmt(31, "addtabs", AddTabs, Ops({kItems})),
    Stmt(32, "inserttab", InsertTab, Ops({kByte, kNum, kByte, kText, kByte})),
    Stmt(33, "deltabs", DelTabs, Ops({kItems})),
    Both(34, "tab", SetTab, Ops({kNum, kText}), GetTab, Ops({kRound})),
    Vocab(35, V::kPopupMenu),
    Vocab(36, V::kTag),
};
const MemberTable kTabControlMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kTabControlBinding{kTabControl, CreateTabControl, &kTabControlMembers};

}  // namespace basil
