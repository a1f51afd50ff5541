// The clipboard (class 78): one platform object. Its handle members have no
// global memory to hand out here: a data handle reads 0 and setting one
// changes nothing; opening and closing it need nothing either.
#include "objects/clipboard.h"

#include <algorithm>

#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/member_table.h"

namespace basil {

// A null data pointer is read as empty text; otherwise the layer's size is used, so zero bytes
// inside the text are kept.
std::string ClipboardText(Runtime& rt) {
  const BasilBytes text = Layer(rt).desktop.clipboard_text();
  return std::string(text.data ? text.data : "", text.size);
}

void SetClipboardText(Runtime& rt, std::string_view text) {
  // With no zero byte, find gives npos and substr keeps the whole text; "ab\0c" is stored as "ab".
  Layer(rt).desktop.set_clipboard_text(Bytes(text.substr(0, text.find('\0'))));
}

bool GetClipboardPicture(Runtime& rt, ClipboardPicture& picture) {
  int32_t w = 0, h = 0;
  const uint32_t* pixels = nullptr;
  // A failing status, a width or height of zero or less, or no pixels all mean no picture, and
  // `picture` is then left as it was.
  if (Layer(rt).desktop.clipboard_picture(&w, &h, &pixels) != 0 || w <= 0 || h <= 0 || !pixels) return false;
  picture.width = w, picture.height = h;
  // The count is widened to size_t before multiplying, so large pictures do not overflow 32-bit
  // arithmetic.
  picture.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h);
  return true;
}

void SetClipboardPicture(Runtime& rt, const ClipboardPicture& picture) {
  Layer(rt).desktop.set_clipboard_picture(picture.width, picture.height, picture.pixels.data());
}

void ClearClipboard(Runtime& rt) { Layer(rt).desktop.clear_clipboard(); }

// Bit 1 of the layer's answer stands for text and bit 2 for a picture; with both set the list is
// 1, 7, 13, 2, 8.
std::vector<int32_t> ClipboardFormats(Runtime& rt) {
  const int32_t content = Layer(rt).desktop.clipboard_content();
  std::vector<int32_t> formats;
  if (content & 1) formats.insert(formats.end(), {kFormatText, kFormatOemText, kFormatUnicodeText});
  if (content & 2) formats.insert(formats.end(), {kFormatBitmap, kFormatDib});
  return formats;
}

namespace {

using enum Opd;

// What the text query hands back at most (its buffer holds 32,000 bytes
// with the zero byte).
constexpr size_t kTextBuffer = 32000;

void SetText(MemberCall& c) { SetClipboardText(c.rt, c.Text(0).view()); }
void GetText(MemberCall& c) {
  std::string text = ClipboardText(c.rt);
  // The text is cut to 31,999 bytes, the buffer less its zero byte.
  if (text.size() > kTextBuffer - 1) text.resize(kTextBuffer - 1);
  c.Push(Str(text));
}
// Cut to n - 1 characters (within the same buffer).
void GetTextLimited(MemberCall& c) {
  // The subtraction is done in 64 bits so the lowest 32-bit value cannot overflow; 10 gives 9
  // characters, and 0 or less gives empty text.
  const int64_t n = std::clamp<int64_t>(int64_t{c.Int(0)} - 1, 0, kTextBuffer - 1);
  std::string text = ClipboardText(c.rt);
  if (text.size() > static_cast<size_t>(n)) text.resize(static_cast<size_t>(n));
  c.Push(Str(text));
}
void Clear(MemberCall& c) { ClearClipboard(c.rt); }
void Nothing(MemberCall&) {}
void HasFormat(MemberCall& c) {
  const auto formats = ClipboardFormats(c.rt);
  c.Push(std::find(formats.begin(), formats.end(), c.Int(0)) != formats.end() ? 1 : 0);
}
void DataHandle(MemberCall& c) { c.Push(0); }
void FormatAt(MemberCall& c) {
  const auto formats = ClipboardFormats(c.rt);
  const int32_t i = c.Int(0);
  // An index outside the list, negative or too large, gives 0.
  c.Push(i >= 0 && i < static_cast<int32_t>(formats.size()) ? formats[static_cast<size_t>(i)] : 0);
}
void FormatCount(MemberCall& c) { c.Push(static_cast<double>(ClipboardFormats(c.rt).size())); }

// Each Both row has a statement form that discards its operand and does nothing, and a query form
// that rounds its operand.
constexpr Member kRows[] = {
    Prop(0, "text", kText, SetText, GetText),
    Stmt(1, "clear", Clear),
    Stmt(2, "close", Nothing),
    Stmt(3, "open", Nothing),
    Both(4, "hasformat", Nothing, Ops({kDiscard}), HasFormat, Ops({kRound})),
    Both(5, "handleof", Nothing, Ops({kDiscard}), DataHandle, Ops({kRound})),
    Both(6, "textlimited", Nothing, Ops({kDiscard}), GetTextLimited, Ops({kRound})),
    Stmt(7, "sethandle", Nothing, Ops({kNum, kNum})),
    Stmt(8, "settext", SetText, Ops({kText})),
    Query(9, "formatat", FormatAt, Ops({kNum})),
    Query(10, "formatcount", FormatCount),
};
const MemberTable kClipboardMembers{StoredRowsOf<kRows>};

}  // namespace

// With no creator, nothing is built for this class: members act on the single clipboard through
// the layer.
extern const ClassBinding kClipboardBinding{kClipboard, nullptr, &kClipboardMembers};

}  // namespace basil
