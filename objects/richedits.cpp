// Rich edits (class 48): multi-line text with fonts, sizes, colours,
// styles and paragraph alignment. The window layer holds the document (in
// the form of platform/rich_text.h); the engine reads and writes rich text
// files from it (platform/rtf.h), and plain text files as they are.
//
// Lines are the paragraphs; a line break at the very end of the text makes
// no empty last line. Positions (SelStart, SelLength) count a line break
// as one character, as the class library's rich edit does; texts in and
// out have CR LF line breaks.
#include <memory>

#include "engine/error.h"
#include "eval/numtext.h"
#include "objects/clipboard.h"
#include "objects/control_members.h"
#include "objects/controls.h"
#include "objects/file_stream.h"
#include "objects/font_members.h"
#include "objects/streams.h"
#include "platform/rtf.h"

namespace basil {
namespace {

using enum Opd;

constexpr int32_t kCreate = 0xFFFF, kRead = 0;

struct RichEdit : Control {
  explicit RichEdit(int32_t index) : Control(kRichEdit, index) {}
  bool plainText = false;  // files load and save as plain text
  uint8_t borderStyle = 1;

  int32_t FrameInset() const override { return borderStyle ? 2 : 0; }
};

const BasilGui& G(MemberCall& c) { return Layer(c.rt); }
RichEdit& R(MemberCall& c) { return static_cast<RichEdit&>(c.self); }

Object* CreateRichEdit(Runtime& rt, int32_t index) {
  Object* r = MakeControl<RichEdit>(rt, index, BASIL_KIND_RICH_EDIT, {185, 89, kClWindow});
  const auto& controls = Layer(rt).controls;
  controls.set_number(r->handle, BASIL_PROP_BORDER_STYLE, 1);
  controls.set_number(r->handle, BASIL_PROP_WORD_WRAP, 1);
  controls.set_number(r->handle, BASIL_PROP_HIDE_SCROLL_BARS, 1);
  controls.set_number(r->handle, BASIL_PROP_HIDE_SELECTION, 1);
  return r;
}

std::string Text(MemberCall& c) { return ToStr(G(c).controls.get_text(c.self.handle, BASIL_PROP_TEXT)).str(); }
int32_t Number(MemberCall& c, int32_t prop) {
  return static_cast<int32_t>(G(c).controls.get_number(c.self.handle, prop));
}
void Select(MemberCall& c, int32_t start, int32_t length) {
  G(c).controls.set_number(c.self.handle, BASIL_PROP_SEL_START, start);
  G(c).controls.set_number(c.self.handle, BASIL_PROP_SEL_LENGTH, length);
}
void ReplaceSelection(MemberCall& c, std::string_view text) {
  G(c).controls.set_text(c.self.handle, BASIL_PROP_SEL_TEXT, Bytes(text));
}

// The text's lines as positions: the document of the plain text has the
// same paragraphs and positions as the layer's.
rich::Document Lines(MemberCall& c) {
  rich::Document d;
  d.SetText(Text(c));
  return d;
}
int32_t LineCount(const rich::Document& d) {
  const int32_t last = d.ParagraphCount() - 1;
  return d.ParagraphLength(last) == 0 ? last : last + 1;
}
int32_t LineIndex(MemberCall& c, const rich::Document& d) {
  const int32_t i = c.Int(0);
  if (i < 0 || i >= LineCount(d)) Fail("List index out of bounds (%d)", i);
  return i;
}

void GetLineCount(MemberCall& c) { c.Push(LineCount(Lines(c))); }
void GetLineText(MemberCall& c) {
  const rich::Document d = Lines(c);
  const int32_t i = LineIndex(c, d);
  c.Push(Str(d.TextOf(d.ParagraphStart(i), d.ParagraphLength(i))));
}
// The line is selected and replaced, so the other lines keep their formats.
void SetLineText(MemberCall& c) {
  const rich::Document d = Lines(c);
  const int32_t i = LineIndex(c, d);
  Select(c, d.ParagraphStart(i), d.ParagraphLength(i));
  ReplaceSelection(c, c.Text(1).view());
}

// A new last line: into an empty text, into the empty line after a final
// line break, or after a new line break.
void AppendLine(MemberCall& c, std::string_view line) {
  const rich::Document d = Lines(c);
  const int32_t end = d.Length();
  Select(c, end, 0);
  if (end == 0 || d.ParagraphLength(d.ParagraphCount() - 1) == 0) ReplaceSelection(c, line);
  else ReplaceSelection(c, "\r\n" + std::string(line));
}
void AddLine(MemberCall& c) { AppendLine(c, c.Text(1).view()); }
void AddLines(MemberCall& c) {
  for (const Operand& item : c.items) AppendLine(c, item.isText ? item.text.view() : GeneralText(item.num));
}

void CaretLine(MemberCall& c) { c.Push(Lines(c).ParagraphAt(Number(c, BASIL_PROP_SEL_START))); }
void CaretColumn(MemberCall& c) {
  const rich::Document d = Lines(c);
  const int32_t start = Number(c, BASIL_PROP_SEL_START);
  c.Push(start - d.ParagraphStart(d.ParagraphAt(start)));
}

void Clear(MemberCall& c) { G(c).controls.set_text(c.self.handle, BASIL_PROP_TEXT, Bytes("")); }
void SelectAll(MemberCall& c) { Select(c, 0, INT32_MAX); }

// The clipboard takes the selection's text (its formats stay behind); a
// read-only edit gives text but takes none.
std::string SelText(MemberCall& c) { return ToStr(G(c).controls.get_text(c.self.handle, BASIL_PROP_SEL_TEXT)).str(); }
bool ReadOnly(MemberCall& c) { return Number(c, BASIL_PROP_READ_ONLY) != 0; }
void Copy(MemberCall& c) {
  if (Number(c, BASIL_PROP_SEL_LENGTH) > 0) SetClipboardText(c.rt, SelText(c));
}
void Cut(MemberCall& c) {
  if (Number(c, BASIL_PROP_SEL_LENGTH) <= 0 || ReadOnly(c)) return;
  SetClipboardText(c.rt, SelText(c));
  ReplaceSelection(c, "");
}
void Paste(MemberCall& c) {
  if (!ReadOnly(c)) ReplaceSelection(c, ClipboardText(c.rt));
}

// The selection takes a font object's attributes (without a selection,
// the text typed next does).
void SetSelAttributes(MemberCall& c) {
  Object& font = c.Obj(0);
  if (font.cls != kFontClass || !font.Font()) Fail("Invalid class typecast");
  const FontValue& f = *font.Font();
  const int32_t args[] = {f.Size(), ResolveColour(f.color), f.style, f.charset, f.pitch};
  G(c).controls.invoke(c.self.handle, BASIL_ACT_SEL_FONT, args, 5, Bytes(f.name));
}

// Files: rich text when the bytes start as a rich text file does (and the
// edit is not set to plain text), else plain text as it is.
void Load(MemberCall& c, std::string_view bytes) {
  if (!R(c).plainText && rich::IsRtf(bytes))
    G(c).controls.set_text(c.self.handle, BASIL_PROP_RICH_TEXT, Bytes(rich::ReadRtf(bytes).Encode()));
  else
    G(c).controls.set_text(c.self.handle, BASIL_PROP_TEXT, Bytes(bytes));
}
std::string Saved(MemberCall& c) {
  if (R(c).plainText) return Text(c);
  rich::Document d;
  rich::Document::Decode(ToStr(G(c).controls.get_text(c.self.handle, BASIL_PROP_RICH_TEXT)).view(), d);
  const FontValue& f = R(c).font;
  rich::Format base{true, f.name, f.Size(), ResolveColour(f.color), f.style, f.charset, f.pitch};
  return rich::WriteRtf(d, base);
}
std::unique_ptr<FileStream> OpenFile(MemberCall& c, int32_t mode) {
  if (c.rt.sandboxed) Fail("Files are not available here");
  std::string error;
  auto file = FileStream::Open(c.Text(1).view(), mode, &error);
  if (!file) Fail("%s", error.c_str());
  return file;
}
void LoadFromFile(MemberCall& c) { Load(c, ReadRest(*OpenFile(c, kRead))); }
void SaveToFile(MemberCall& c) {
  const std::string bytes = Saved(c);
  WriteBytes(*OpenFile(c, kCreate), bytes);
}
// From the stream's position to its end; saving writes at the position.
void LoadFromStream(MemberCall& c) { Load(c, ReadRest(StreamOf(c.rt, c.args[0].ref))); }
void SaveToStream(MemberCall& c) {
  Stream& s = StreamOf(c.rt, c.args[0].ref);
  WriteBytes(s, Saved(c));
}

void SetPlainText(MemberCall& c) { R(c).plainText = c.Bool(0); }
void GetPlainText(MemberCall& c) { c.Push(R(c).plainText ? 1 : 0); }

// Any number but exactly 0 enables (not only its low 8 bits).
void SetEnabled(MemberCall& c) { G(c).controls.set_number(c.self.handle, BASIL_PROP_ENABLED, c.Num(0) != 0 ? 1 : 0); }

void SetBorderStyle(MemberCall& c) {
  R(c).borderStyle = static_cast<uint8_t>(c.Int(0));
  G(c).controls.set_number(c.self.handle, BASIL_PROP_BORDER_STYLE, R(c).borderStyle);
}
void GetBorderStyle(MemberCall& c) { c.Push(R(c).borderStyle); }

void SetAlignment(MemberCall& c) { G(c).controls.set_number(c.self.handle, BASIL_PROP_ALIGNMENT, c.Int(0)); }

constexpr Member kRows[] = {
    Vocab(0, V::kLeft),
    Vocab(1, V::kHeight),
    Vocab(2, V::kParent),
    Vocab(3, V::kTop),
    Vocab(4, V::kWidth),
    Vocab(5, V::kFont),
    LayerNumber(6, "modified", kBool, BASIL_PROP_MODIFIED),
    LayerNumber(7, "readonly", kBool, BASIL_PROP_READ_ONLY),
    LayerNumber(8, "scrollbars", kEnum, BASIL_PROP_SCROLL_BARS),
    Prop(9, "plaintext", kBool, SetPlainText, GetPlainText),
    LayerNumber(10, "wordwrap", kBool, BASIL_PROP_WORD_WRAP),
    LayerText(11, "text", BASIL_PROP_TEXT),
    LayerNumber(12, "sellength", kNum, BASIL_PROP_SEL_LENGTH),
    LayerNumber(13, "selstart", kNum, BASIL_PROP_SEL_START),
    LayerText(14, "seltext", BASIL_PROP_SEL_TEXT),
    Stmt(15, "clear", Clear, Ops({kByte})),
    Stmt(16, "cuttoclipboard", Cut, Ops({kByte})),
    Stmt(17, "copytoclipboard", Copy, Ops({kByte})),
    Stmt(18, "pastefromclipboard", Paste, Ops({kByte})),
    Stmt(19, "selectall", SelectAll, Ops({kByte})),
    Stmt(20, "addline", AddLine, Ops({kByte, kText, kByte})),
    Stmt(21, "loadfromfile", LoadFromFile, Ops({kByte, kText, kByte})),
    Stmt(22, "loadfromstream", LoadFromStream, Ops({kListed, kByte})),
    Stmt(23, "savetofile", SaveToFile, Ops({kByte, kText, kByte})),
    Stmt(24, "savetostream", SaveToStream, Ops({kListed, kByte})),
    Query(25, "linecount", GetLineCount),
    Both(26, "linetext", SetLineText, Ops({kNum, kText}), GetLineText, Ops({kRound})),
    Prop(27, "enabled", kReal, SetEnabled, GetLayerNumber, BASIL_PROP_ENABLED),
    Vocab(28, V::kVisible),
    Vocab(29, V::kPopupMenu),
    Vocab(30, V::kColor),
    Vocab(31, V::kShowHint),
    Vocab(32, V::kHint),
    On(33, kOnChange),
    On(34, kOnKeyDown),
    On(35, kOnKeyPress),
    On(36, kOnMouseDown),
    On(37, kOnMouseUp),
    On(38, kOnMouseMove),
    Vocab(39, V::kAlign),
    Prop(40, "alignment", kEnum, SetAlignment, GetLayerNumber, BASIL_PROP_ALIGNMENT),
    Prop(41, "borderstyle", kEnum, SetBorderStyle, GetBorderStyle),
    LayerNumber(42, "hidescrollbars", kBool, BASIL_PROP_HIDE_SCROLL_BARS),
    LayerNumber(43, "hideselection", kBool, BASIL_PROP_HIDE_SELECTION),
    Stmt(44, "selattributes", SetSelAttributes, Ops({kObject})),
    Query(45, "caretline", CaretLine),
    Query(46, "caretcolumn", CaretColumn),
    On(47, kOnKeyUp),
    Stmt(48, "addlines", AddLines, Ops({kItems})),
    LayerNumber(49, "wanttabs", kBool, BASIL_PROP_WANT_TABS),
    Vocab(50, V::kTabOrder),
    Vocab(51, V::kHandle),
    Vocab(52, V::kTag),
};
const MemberTable kRichEditMembers{StoredRowsOf<kRows>, kFontMembersOnObjects};

}  // namespace

extern const ClassBinding kRichEditBinding{kRichEdit, CreateRichEdit, &kRichEditMembers};

}  // namespace basil
