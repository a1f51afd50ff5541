// Fonts (class 34) and the font members every class with a font has.
#include <array>
#include <utility>

#include "engine/convert.h"
#include "engine/error.h"
#include "objects/classes.h"
#include "objects/member_table.h"
#include "objects/font_members.h"
#include "objects/layer.h"
#include "objects/object.h"

namespace basil {
namespace {

using enum Opd;

// A font object keeps its own value and returns it from Font(), so the shared font members, the
// font dialog's setfontfrom and copyfontto, and a form's font statement all reach it through that
// override.
struct FontObject : Object {
  explicit FontObject(int32_t index) : Object(kFontClass, index) {}
  FontValue value;
  FontValue* Font() override { return &value; }
};

Object* CreateFont(Runtime&, int32_t index) { return new FontObject(index); }

// Every member here goes through this: for a font object it is its own value, for any other class
// the font its Font() override gives; an object whose Font() gives nullptr fails with Invalid
// class typecast instead of acting on nothing.
FontValue& Fv(MemberCall& c) {
  FontValue* f = c.self.Font();
  if (!f) Fail("Invalid class typecast");
  return *f;
}

// Each setter ends with this, so the object's FontChanged runs after every change; on a form that
// also copies the font to its canvas.
void Changed(MemberCall& c) { c.self.FontChanged(); }

void SetColor(MemberCall& c) { Fv(c).color = c.Int(0); Changed(c); }
void GetColor(MemberCall& c) { c.Push(Fv(c).color); }
void SetName(MemberCall& c) { Fv(c).name = c.Text(0).str(); Changed(c); }
void GetName(MemberCall& c) { c.Push(Str(Fv(c).name)); }
void SetSize(MemberCall& c) { Fv(c).SetSize(c.Int(0)); Changed(c); }
void GetSize(MemberCall& c) { c.Push(Fv(c).Size()); }

// Each item is a style ordinal: 0 bold, 1 italic, 2 underline, 3 strike-out.
void Styles(MemberCall& c) {
  for (const Operand& item : c.items) {
    // Only the low byte counts: 256 acts as 0 (bold), and -1 becomes 255 and is skipped, as is any
    // ordinal above 3.
    const int32_t ordinal = TruncInt32(item.num) & 0xFF;
    if (ordinal > 3) continue;
    const uint8_t bit = static_cast<uint8_t>(1 << ordinal);
    // row.arg is 1 for addstyles and 0 for delstyles; items 0 and 2 added to style 0 give 1 | 4 =
    // 5.
    Fv(c).style = static_cast<uint8_t>(c.row.arg ? Fv(c).style | bit : Fv(c).style & ~bit);
    Changed(c);
  }
}
// The style lists have no value to read; their queries give 0.
void NoValue(MemberCall& c) { c.Push(0); }

void Discard(MemberCall&) {}
void ScreenFontCount(MemberCall& c) { c.Push(Layer(c.rt).desktop.font_count()); }
void ScreenFont(MemberCall& c) { c.Push(ToStr(Layer(c.rt).desktop.font_name(c.Int(0)))); }

void SetHandle(MemberCall& c) {
  const FontValue* f = FontOfHandle(c.Int(0));
  if (!f) Fail("Invalid font handle %d", c.Int(0));
  // The whole value is replaced, colour, charset and pixels per inch included, not just the name
  // and size.
  Fv(c) = *f;
  Changed(c);
}
void GetHandle(MemberCall& c) { c.Push(FontHandle(Fv(c))); }

void SetCharset(MemberCall& c) { Fv(c).charset = static_cast<uint8_t>(c.Int(0)); Changed(c); }
void GetCharset(MemberCall& c) { c.Push(Fv(c).charset); }
void SetPitch(MemberCall& c) { Fv(c).pitch = static_cast<uint8_t>(c.Int(0)); Changed(c); }
void GetPitch(MemberCall& c) { c.Push(Fv(c).pitch); }

// Bold, Italic, Underline, StrikeOut: any non-zero number (a fraction
// too) sets the style, exactly 0 clears it.
void SetStyle(MemberCall& c) {
  // row.arg is the style bit, 1 << (i - 10) from FontMember: 1 bold, 2 italic, 4 underline, 8
  // strike-out.
  const uint8_t bit = static_cast<uint8_t>(c.row.arg);
  Fv(c).style = static_cast<uint8_t>(c.Num(0) != 0 ? Fv(c).style | bit : Fv(c).style & ~bit);
  Changed(c);
}
// Reads 1 or 0, never the bit itself, so italic reads 1 and not 2.
void GetStyle(MemberCall& c) { c.Push(Fv(c).style & c.row.arg ? 1 : 0); }

constexpr const char* kPlainNames[14] = {"color", "name", "size", "addstyles", "delstyles",
                                         "screenfontcount", "screenfont", "handle", "charset", "pitch",
                                         "bold", "italic", "underline", "strikeout"};
constexpr const char* kPrefixedNames[14] = {
    "font.color",   "font.name",     "font.size",    "font.addstyles", "font.delstyles",
    "font.screenfontcount", "font.screenfont", "font.handle", "font.charset", "font.pitch",
    "font.bold",    "font.italic",   "font.underline", "font.strikeout"};

// Row i of the fourteen font members, numbered base + i: font objects use base 0 and the plain
// names, other classes base 200 and the font. names, with the same handlers. For example i 11 with
// base 200 gives code 211, font.italic, with bit 2.
constexpr Member FontMember(int i, uint8_t base, const char* const* names) {
  const uint8_t code = static_cast<uint8_t>(base + i);
  const char* name = names[i];
  switch (i) {
    case 0: return Prop(code, name, kNum, SetColor, GetColor);
    case 1: return Prop(code, name, kText, SetName, GetName);
    case 2: return Prop(code, name, kNum, SetSize, GetSize);
    case 3: return Both(code, name, Styles, Ops({kItems}), NoValue, {}, 1);
    case 4: return Both(code, name, Styles, Ops({kItems}), NoValue, {}, 0);
    case 5: return Both(code, name, Discard, Ops({kDiscard}), ScreenFontCount);
    case 6: return Both(code, name, Discard, Ops({kDiscard, kDiscard}), ScreenFont, Ops({kNum}));
    case 7: return Prop(code, name, kNum, SetHandle, GetHandle);
    case 8: return Prop(code, name, kNum, SetCharset, GetCharset);
    case 9: return Prop(code, name, kEnum, SetPitch, GetPitch);
    default: return Prop(code, name, kReal, SetStyle, GetStyle, 1 << (i - 10));
  }
}

template <size_t... I>
constexpr std::array<Member, 14> FontRows(uint8_t base, const char* const* names, std::index_sequence<I...>) {
  // The pack expands to FontMember(0) through FontMember(13), all at compile time.
  return {FontMember(I, base, names)...};
}

constexpr auto kOfFonts = FontRows(0, kPlainNames, std::make_index_sequence<14>{});
constexpr auto kOnObjects = FontRows(200, kPrefixedNames, std::make_index_sequence<14>{});

}  // namespace

// Forms append these rows to their own table, so they answer codes 200-213 on their own font.
extern const StoredRows kFontMembersOnObjects = StoredRowsOf<kOnObjects>;

const MemberTable kFontMembers{StoredRowsOf<kOfFonts>};
extern const ClassBinding kFontBinding{kFontClass, CreateFont, &kFontMembers};

}  // namespace basil
