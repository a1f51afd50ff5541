/*
 * Answers the window messages a program sends to a control by turning each into reads and writes
 * of the control's named members, so those members' own rules still apply. ControlMessage handles
 * the caption drag first, then tries the text messages on any window, then routes list box, file
 * list box and combo box messages to the item helpers over ItemsControl, and edit and rich edit
 * messages to EditMessage. EditMessage recomputes the line starts from the current text on every
 * call. Program buffers are reached only through ProgramAddress and CheckedCopy, and a false
 * return means the message is left unhandled.
 */
#include "objects/control_messages.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/lowmem.h"
#include "engine/rawmem.h"
#include "objects/classes.h"
#include "objects/window_messages.h"
#include "objects/item_lists.h"
#include "objects/layer.h"
#include "objects/list_controls.h"
#include "objects/member_access.h"

namespace basil {
namespace {

// Every helper below answers an out-of-range index or a failed search with this value.
constexpr int32_t kErr = -1;  // LB_ERR, CB_ERR

// Only the message numbers this file answers; kWmSetText, used by TextMessage, is declared outside
// this enum.
enum Message : int32_t {
  kWmGetText = 0x0D, kWmGetTextLength = 0x0E, kWmNcLButtonDown = 0xA1,
  kEmGetSel = 0xB0, kEmSetSel = 0xB1, kEmScrollCaret = 0xB7, kEmGetModify = 0xB8, kEmSetModify = 0xB9,
  kEmGetLineCount = 0xBA, kEmLineIndex = 0xBB, kEmLineLength = 0xC1, kEmReplaceSel = 0xC2, kEmGetLine = 0xC4,
  kEmLimitText = 0xC5, kEmLineFromChar = 0xC9, kEmGetFirstVisibleLine = 0xCE, kEmSetReadOnly = 0xCF,
  kCbLimitText = 0x141, kCbAddString = 0x143, kCbDeleteString = 0x144, kCbGetCount = 0x146, kCbGetCurSel = 0x147,
  kCbGetLbText = 0x148, kCbGetLbTextLen = 0x149, kCbInsertString = 0x14A, kCbResetContent = 0x14B,
  kCbFindString = 0x14C, kCbSelectString = 0x14D, kCbSetCurSel = 0x14E, kCbShowDropDown = 0x14F,
  kCbGetDroppedState = 0x157, kCbFindStringExact = 0x158,
  kLbAddString = 0x180, kLbInsertString = 0x181, kLbDeleteString = 0x182, kLbResetContent = 0x184,
  kLbSetSel = 0x185, kLbSetCurSel = 0x186, kLbGetSel = 0x187, kLbGetCurSel = 0x188, kLbGetText = 0x189,
  kLbGetTextLen = 0x18A, kLbGetCount = 0x18B, kLbSelectString = 0x18C, kLbGetTopIndex = 0x18E,
  kLbFindString = 0x18F, kLbGetSelCount = 0x190, kLbSetTopIndex = 0x197, kLbFindStringExact = 0x1A2,
};
// The hit-test code in wParam of WM_NCLBUTTONDOWN that ControlMessage treats as a grab of the
// caption.
constexpr int32_t kHtCaption = 2;

// An address of 0 gives a default Str instead of being read as a program address.
Str TextAt(int32_t address) { return address ? TextAtAddress(ProgramAddress(address)) : Str(); }

// Copies text and its zero byte to a program's buffer (every byte checked).
void WriteText(int32_t address, std::string_view text) {
  // The zero is appended to a copy so that one checked copy writes the text and its terminator
  // together.
  std::string bytes(text);
  bytes.push_back('\0');
  CheckedCopy(ProgramAddress(address), bytes.data(), bytes.size());
}

// A buffer of `size` bytes takes at most size - 1 characters and the zero.
int32_t WriteTextWithin(int32_t address, int32_t size, std::string_view text) {
  // A size of 0 or less, or a null address, writes nothing and reports 0 characters.
  if (size <= 0 || address == 0) return 0;
  // For example, size 5 and the text "Hello world" give n = 4, so "Hell" and the zero are written
  // and 4 is returned.
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  WriteText(address, text.substr(0, n));
  return static_cast<int32_t>(n);
}

// The member that holds a window's text: an edit's or a combo box's text,
// every other window's caption.
const char* TextMember(const Object& o) {
  return o.cls == kEdit || o.cls == kRichEdit || o.cls == kComboBox ? "text" : "caption";
}

// A member that gives no value yields an empty text.
std::string WindowText(Runtime& rt, Object& o) {
  return MemberText(rt, o, TextMember(o)).value_or(Str()).str();
}

// WM_SETTEXT answers 1 only when the member accepts the text; WM_GETTEXT takes the buffer size in
// wParam and the buffer in lParam and answers the characters written without the zero. Any other
// message returns false so that ControlMessage can try the class handlers.
bool TextMessage(Runtime& rt, Object& o, int32_t message, int32_t wparam, int32_t lparam, int32_t* result) {
  switch (message) {
    case kWmSetText: *result = SetMember(rt, o, TextMember(o), {TextAt(lparam)}) ? 1 : 0; return true;
    case kWmGetText: *result = WriteTextWithin(lparam, wparam, WindowText(rt, o)); return true;
    case kWmGetTextLength: *result = static_cast<int32_t>(WindowText(rt, o).size()); return true;
    default: return false;
  }
}

// --- List and combo boxes.

bool IsList(const Object& o) { return o.cls == kListBox || o.cls == kFileListBox; }

int32_t Count(const ItemsControl& c) { return static_cast<int32_t>(c.items.size()); }

// The first item from after `start` on (wrapping round) whose text begins
// with `text` (or equals it), without regard to case.
int32_t Find(const ItemsControl& c, int32_t start, const Str& text, bool exact) {
  const int32_t n = Count(c);
  if (n == 0) return kErr;
  // A start of -1 or out of range searches from item 0; otherwise the search begins just after
  // start and wraps, so start itself is tried last. For example, n = 4 and start = 2 give the
  // order 3, 0, 1, 2.
  const int32_t first = start < 0 || start >= n ? 0 : start + 1;
  const std::string_view want = text.view();
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = (first + k) % n;
    const std::string_view item = c.items[static_cast<size_t>(i)].view();
    // A prefix search skips items shorter than the text; an exact one skips items of any other
    // length, so the prefix comparison below then means equality.
    if (exact ? item.size() != want.size() : item.size() < want.size()) continue;
    // An empty text matches the first item tried.
    if (want.empty() || strncasecmp(item.data(), want.data(), want.size()) == 0) return i;
  }
  return kErr;
}

int32_t SetCurrent(Runtime& rt, ItemsControl& c, int32_t index) {
  const bool inside = index >= 0 && index < Count(c);
  // An index outside the items sets itemindex to -1, which clears the current item.
  SetMember(rt, c, "itemindex", {inside ? index : -1});
  return inside ? index : kErr;  // -1 (no item) answers the error value too
}

int32_t Insert(Runtime& rt, ItemsControl& c, int32_t at, Str text) {
  // -1 appends; Count(c) itself is also accepted as the position after the last item.
  if (at < -1 || at > Count(c)) return kErr;
  if (at == -1) at = Count(c);
  c.Insert(rt, at, std::move(text));
  return at;
}

int32_t Add(Runtime& rt, ItemsControl& c, Str text) {
  // A sorted control puts the item at its sorted place, so the index returned may not be the last
  // one.
  const size_t at = c.sorted ? SortedPosition(c.items, text.view()) : c.items.size();
  return Insert(rt, c, static_cast<int32_t>(at), std::move(text));
}

// Writes the whole item and its zero with no buffer size to limit it, and answers the length
// without the zero.
int32_t ItemText(const ItemsControl& c, int32_t index, int32_t address) {
  if (index < 0 || index >= Count(c)) return kErr;
  const Str& text = c.items[static_cast<size_t>(index)];
  WriteText(address, text.view());
  return static_cast<int32_t>(text.size());
}

int32_t ItemLength(const ItemsControl& c, int32_t index) {
  if (index < 0 || index >= Count(c)) return kErr;
  return static_cast<int32_t>(c.items[static_cast<size_t>(index)].size());
}

int32_t Delete(ItemsControl& c, int32_t index) {
  if (index < 0 || index >= Count(c)) return kErr;
  c.Remove(index);
  // Answers the number of items left after the removal.
  return Count(c);
}

int32_t Select(Runtime& rt, ItemsControl& c, int32_t start, const Str& text) {
  const int32_t at = Find(c, start, text, false);
  return at == kErr ? kErr : SetCurrent(rt, c, at);
}

// Indexes come in wParam and texts at the address in lParam; each handled message stores its
// answer and returns true.
bool ListMessage(Runtime& rt, ItemsControl& c, int32_t message, int32_t wparam, int32_t lparam, int32_t* result) {
  switch (message) {
    case kLbAddString: *result = Add(rt, c, TextAt(lparam)); return true;
    case kLbInsertString: *result = Insert(rt, c, wparam, TextAt(lparam)); return true;
    case kLbDeleteString: *result = Delete(c, wparam); return true;
    case kLbResetContent: c.Clear(); *result = 0; return true;
    case kLbSetCurSel: *result = SetCurrent(rt, c, wparam); return true;
    case kLbGetCurSel: *result = c.Current(); return true;
    case kLbGetText: *result = ItemText(c, wparam, lparam); return true;
    case kLbGetTextLen: *result = ItemLength(c, wparam); return true;
    case kLbGetCount: *result = Count(c); return true;
    case kLbFindString: *result = Find(c, wparam, TextAt(lparam), false); return true;
    case kLbFindStringExact: *result = Find(c, wparam, TextAt(lparam), true); return true;
    case kLbSelectString: *result = Select(rt, c, wparam, TextAt(lparam)); return true;
    // A valid index answers 1 or 0 from the selected member, since the comparison converts to int.
    case kLbGetSel:
      *result = wparam < 0 || wparam >= Count(c) ? kErr : MemberNumber(rt, c, "selected", {wparam}).value_or(0) != 0;
      return true;
    case kLbSetSel:
      // wParam selects or deselects item lParam; -1 means every item.
      if (lparam < -1 || lparam >= Count(c)) return *result = kErr, true;
      for (int32_t i = lparam == -1 ? 0 : lparam; i < (lparam == -1 ? Count(c) : lparam + 1); ++i)
        SetMember(rt, c, "selected", {i, wparam != 0 ? 1 : 0});
      *result = 0;
      return true;
    case kLbGetSelCount:
      *result = static_cast<int32_t>(MemberNumber(rt, c, "selcount").value_or(kErr));
      return true;
    case kLbGetTopIndex: *result = static_cast<int32_t>(MemberNumber(rt, c, "topindex").value_or(0)); return true;
    case kLbSetTopIndex:
      // The max with 1 lets index 0 through on an empty list.
      if (wparam < 0 || wparam >= std::max(Count(c), 1)) return *result = kErr, true;
      SetMember(rt, c, "topindex", {wparam});
      *result = 0;
      return true;
    default: return false;
  }
}

// Mirrors ListMessage under the CB_ numbers, and adds the text limit and the drop-down state, both
// of which answer 1 once set.
bool ComboMessage(Runtime& rt, ItemsControl& c, int32_t message, int32_t wparam, int32_t lparam, int32_t* result) {
  switch (message) {
    case kCbAddString: *result = Add(rt, c, TextAt(lparam)); return true;
    case kCbInsertString: *result = Insert(rt, c, wparam, TextAt(lparam)); return true;
    case kCbDeleteString: *result = Delete(c, wparam); return true;
    case kCbResetContent: c.Clear(); *result = 0; return true;
    case kCbSetCurSel: *result = SetCurrent(rt, c, wparam); return true;
    case kCbGetCurSel: *result = c.Current(); return true;
    case kCbGetLbText: *result = ItemText(c, wparam, lparam); return true;
    case kCbGetLbTextLen: *result = ItemLength(c, wparam); return true;
    case kCbGetCount: *result = Count(c); return true;
    case kCbFindString: *result = Find(c, wparam, TextAt(lparam), false); return true;
    case kCbFindStringExact: *result = Find(c, wparam, TextAt(lparam), true); return true;
    case kCbSelectString: *result = Select(rt, c, wparam, TextAt(lparam)); return true;
    case kCbLimitText: SetMember(rt, c, "maxlength", {wparam}); *result = 1; return true;
    case kCbShowDropDown: SetMember(rt, c, "droppeddown", {wparam != 0 ? 1 : 0}); *result = 1; return true;
    case kCbGetDroppedState:
      *result = MemberNumber(rt, c, "droppeddown").value_or(0) != 0 ? 1 : 0;
      return true;
    default: return false;
  }
}

// --- Edits.

// Where each line of a text starts (lines end with LF, CR LF or CR).
std::vector<int32_t> LineStarts(std::string_view text) {
  // A CR LF pair counts as one line end: the index steps past the CR, so the start recorded is the
  // one after the LF. For example, "a\r\nb\rc" gives 0, 3, 5. The first line always starts at 0,
  // so an empty text has one line, and a text that ends with a line end has an empty last line.
  std::vector<int32_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') starts.push_back(static_cast<int32_t>(i + 1));
  }
  return starts;
}

// The line a character index lies on.
int32_t LineOf(const std::vector<int32_t>& starts, int32_t at) {
  return static_cast<int32_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
}

// The characters of a line without its line end.
std::string_view LineText(std::string_view text, const std::vector<int32_t>& starts, int32_t line) {
  // line must be a valid index into starts; the callers make sure of that.
  const size_t from = static_cast<size_t>(starts[static_cast<size_t>(line)]);
  size_t to = from;
  while (to < text.size() && text[to] != '\r' && text[to] != '\n') ++to;
  return text.substr(from, to - from);
}

struct Selection {
  int32_t start, end;
};

Selection SelectionOf(Runtime& rt, Object& o) {
  const int32_t start = static_cast<int32_t>(MemberNumber(rt, o, "selstart").value_or(0));
  const int32_t length = static_cast<int32_t>(MemberNumber(rt, o, "sellength").value_or(0));
  // The end is the start plus the length, capped at INT32_MAX so that a huge length cannot
  // overflow.
  return {start, static_cast<int32_t>(std::min<int64_t>(int64_t{start} + length, INT32_MAX))};
}

void WriteLong(int32_t address, int32_t value) {
  // A null address is skipped, so EM_GETSEL may be sent with either pointer as 0.
  if (address) CheckedCopy(ProgramAddress(address), &value, sizeof value);
}

bool EditMessage(Runtime& rt, Object& o, int32_t message, int32_t wparam, int32_t lparam, int32_t* result) {
  // The text, its size (capped at INT32_MAX) and the line starts are computed once, before the
  // switch, even for messages that don't use them.
  const std::string text = WindowText(rt, o);
  const int32_t size = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
  const std::vector<int32_t> starts = LineStarts(text);
  const int32_t lines = static_cast<int32_t>(starts.size());
  switch (message) {
    case kEmGetSel: {
      const Selection s = SelectionOf(rt, o);
      WriteLong(wparam, s.start);
      WriteLong(lparam, s.end);
      *result = s.start > 0xFFFF || s.end > 0xFFFF ? -1 : static_cast<int32_t>(static_cast<uint32_t>(s.end) << 16 | static_cast<uint32_t>(s.start));
      return true;
    }
    case kEmSetSel: {
      // A start of -1 takes the selection away (the caret stays); an end of
      // -1 selects to the end; the two may come in either order.
      int32_t start = wparam, end = lparam < 0 ? size : lparam;
      // A negative start sets both ends to the current selection start, so nothing is selected.
      if (start < 0) start = end = SelectionOf(rt, o).start;
      if (start > end) std::swap(start, end);
      // Both ends are clamped to the text size after they are ordered. With size 5, wParam 8 and
      // lParam 2 become start 2 and end 5, which is a length of 3.
      start = std::min(start, size), end = std::min(end, size);
      SetMember(rt, o, "selstart", {start});
      SetMember(rt, o, "sellength", {end - start});
      *result = 0;
      return true;
    }
    case kEmReplaceSel: SetMember(rt, o, "seltext", {TextAt(lparam)}); *result = 0; return true;
    case kEmGetLineCount: *result = lines; return true;
    case kEmLimitText: SetMember(rt, o, "maxlength", {wparam}); *result = 0; return true;
    case kEmSetReadOnly: *result = SetMember(rt, o, "readonly", {wparam != 0 ? 1 : 0}) ? 1 : 0; return true;
    case kEmScrollCaret: *result = 1; return true;  // the layer keeps the caret in view
    case kEmGetModify: *result = MemberNumber(rt, o, "modified").value_or(0) != 0 ? 1 : 0; return true;
    case kEmSetModify: SetMember(rt, o, "modified", {wparam != 0 ? 1 : 0}); *result = 0; return true;
    case kEmGetFirstVisibleLine: *result = 0; return true;
    case kEmLineFromChar: {
      // A negative wParam means the line of the selection start; other indexes are clamped to the
      // text size, so a position past the end lands on the last line.
      const int32_t at = wparam < 0 ? SelectionOf(rt, o).start : std::min(wparam, size);
      *result = LineOf(starts, at);
      return true;
    }
    case kEmLineIndex: {
      const int32_t line = wparam < 0 ? LineOf(starts, SelectionOf(rt, o).start) : wparam;
      *result = line < lines ? starts[static_cast<size_t>(line)] : -1;
      return true;
    }
    case kEmLineLength: {
      // Here wParam is a character index, not a line number: the answer is the length of the line
      // that holds it, without its line end.
      const int32_t line = LineOf(starts, wparam < 0 ? SelectionOf(rt, o).start : std::min(wparam, size));
      *result = static_cast<int32_t>(LineText(text, starts, line).size());
      return true;
    }
    case kEmGetLine: {
      // The buffer's first 16 bits give its size; the line is copied
      // without a zero byte.
      if (wparam < 0 || wparam >= lines || lparam == 0) return *result = 0, true;
      uint16_t room = 0;
      // The size word is read from the program's buffer before the line overwrites it.
      CheckedCopy(&room, ProgramAddress(lparam), sizeof room);
      const std::string_view line = LineText(text, starts, wparam);
      // At most as many characters as the buffer says it holds, so a size of 0 copies nothing.
      const size_t n = std::min<size_t>(line.size(), room);
      if (n) CheckedCopy(ProgramAddress(lparam), line.data(), n);
      *result = static_cast<int32_t>(n);
      return true;
    }
    default: return false;
  }
}

bool IsEdit(const Object& o) { return o.cls == kEdit || o.cls == kRichEdit; }

}  // namespace

// Text messages are tried before the class handlers, so they work on every window. An edit message
// sent to a list or combo box returns false, and an ItemsControl of any other class falls through
// to the edit check.
bool ControlMessage(Runtime& rt, Object& o, int32_t message, int32_t wparam, int32_t lparam, int32_t* result) {
  // Only HTCAPTION in wParam starts the drag; the message counts as handled with 0 even when the
  // control has no handle.
  if (message == kWmNcLButtonDown && wparam == kHtCaption) {
    // The caption grabbed: the window follows the mouse until the button
    // goes up, as when the user drags its title bar.
    if (o.handle) Layer(rt).controls.invoke(o.handle, BASIL_ACT_DRAG_MOVE, nullptr, 0, {});
    *result = 0;
    return true;
  }
  if (TextMessage(rt, o, message, wparam, lparam, result)) return true;
  // The item helpers are used only for objects that hold items, whatever their class.
  if (auto* items = dynamic_cast<ItemsControl*>(&o)) {
    if (IsList(o)) return ListMessage(rt, *items, message, wparam, lparam, result);
    if (o.cls == kComboBox) return ComboMessage(rt, *items, message, wparam, lparam, result);
  }
  if (IsEdit(o)) return EditMessage(rt, o, message, wparam, lparam, result);
  return false;
}

}  // namespace basil
