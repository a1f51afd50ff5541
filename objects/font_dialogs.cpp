// Font dialogs (class 75): a font, size limits and options that Execute
// shows. The dialog script answers first when there is one (a "font" line,
// platform/dialog_script.h), then the window layer's dialog. The Apply
// button (option 15) runs the apply handler with the font chosen so far
// while the dialog stays open.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/registry.h"
#include "platform/dialog_script.h"

namespace basil {
namespace {

using enum Opd;

constexpr uint16_t kEffects = 1 << 2;  // the class library's default options

struct FontDialog : Object {
  explicit FontDialog(int32_t index) : Object(kFontDialog, index) {}
  FontValue font;
  int32_t minSize = 0, maxSize = 0;
  uint16_t options = kEffects;
  BasilFont* shown = nullptr;  // the layer's font while the dialog shows

  // Apply: the font chosen so far becomes the dialog's before its handler runs.
  void OnLayerEvent(Runtime& rt, int kind, BasilEvent& event) override {
    if (kind == BASIL_EV_APPLY && shown) TakeChoice(*shown);
    DispatchStandard(rt, *this, kind, event);
  }
  void TakeChoice(const BasilFont& chosen) {
    font.name.assign(chosen.name, strnlen(chosen.name, sizeof chosen.name));
    font.height = -(chosen.height < 0 ? -chosen.height : chosen.height);
    font.style = chosen.style;
  }
};

Object* CreateFontDialog(Runtime&, int32_t index) { return new FontDialog(index); }

FontDialog& D(MemberCall& c) { return static_cast<FontDialog&>(c.self); }

void SetColor(MemberCall& c) { D(c).font.color = c.Int(0); }
void GetColor(MemberCall& c) { c.Push(D(c).font.color); }
void SetName(MemberCall& c) { D(c).font.name = c.Text(0).str(); }
void GetName(MemberCall& c) { c.Push(Str(D(c).font.name)); }
void SetSize(MemberCall& c) { D(c).font.SetSize(c.Int(0)); }
void GetSize(MemberCall& c) { c.Push(D(c).font.Size()); }

// Each item is a style ordinal (0 bold, 1 italic, 2 underline, 3
// strike-out), or an option ordinal 0-15; others change nothing.
void Styles(MemberCall& c) {
  for (const Operand& item : c.items) {
    const int32_t ordinal = TruncInt32(item.num) & 0xFF;
    if (ordinal > 3) continue;
    const auto bit = static_cast<uint8_t>(1 << ordinal);
    D(c).font.style = static_cast<uint8_t>(c.row.arg ? D(c).font.style | bit : D(c).font.style & ~bit);
  }
}
void Options(MemberCall& c) {
  for (const Operand& item : c.items) {
    const int32_t ordinal = TruncInt32(item.num) & 0xFF;
    if (ordinal > 15) continue;
    const auto bit = static_cast<uint16_t>(1 << ordinal);
    D(c).options = static_cast<uint16_t>(c.row.arg ? D(c).options | bit : D(c).options & ~bit);
  }
}

void Discard(MemberCall&) {}
void ScreenFontCount(MemberCall& c) { c.Push(Layer(c.rt).desktop.font_count()); }
void ScreenFont(MemberCall& c) { c.Push(ToStr(Layer(c.rt).desktop.font_name(c.Int(0)))); }

// The font of the object operand: a font object, or any object with a font.
FontValue& FontOf(MemberCall& c) {
  FontValue* font = c.Obj(0).Font();
  if (!font) Fail("Invalid class typecast");
  return *font;
}
void SetFontFrom(MemberCall& c) { D(c).font = FontOf(c); }
void CopyFontTo(MemberCall& c) {
  FontOf(c) = D(c).font;
  c.Obj(0).FontChanged();
}

void SetMax(MemberCall& c) { D(c).maxSize = c.Int(0); }
void GetMax(MemberCall& c) { c.Push(D(c).maxSize); }
void SetMin(MemberCall& c) { D(c).minSize = c.Int(0); }
void GetMin(MemberCall& c) { c.Push(D(c).minSize); }
void OnApply(MemberCall& c) { c.self.handlers[kOnApply] = c.Int(0); }

// --- Showing the dialog.

// "NAME SIZE [bold] [italic] [underline] [strikeout]": the name may hold
// spaces; the size is the last number.
bool ParseFont(const std::string& text, FontValue& font) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  size_t size = words.size();
  for (size_t i = words.size(); i-- > 1;) {
    char* end = nullptr;
    const long points = std::strtol(words[i].c_str(), &end, 10);
    if (*end == 0 && points > 0 && points < 10000) {
      size = i;
      break;
    }
  }
  if (size == words.size()) return false;
  uint8_t style = 0;
  static const char* const kStyles[] = {"bold", "italic", "underline", "strikeout"};
  for (size_t i = size + 1; i < words.size(); ++i) {
    int bit = -1;
    for (int s = 0; s < 4; ++s)
      if (words[i] == kStyles[s]) bit = s;
    if (bit < 0) return false;
    style = static_cast<uint8_t>(style | 1 << bit);
  }
  std::string name = words[0];
  for (size_t i = 1; i < size; ++i) name += " " + words[i];
  font.name = name;
  font.SetSize(static_cast<int32_t>(std::strtol(words[size].c_str(), nullptr, 10)));
  font.style = style;
  return true;
}

// Answers from the dialog script: "font cancel", "font ok" (as it is),
// "font NAME SIZE STYLES...", and before either any number of
// "font apply NAME SIZE STYLES..." (the Apply button pressed).
bool ScriptedExecute(Runtime& rt, FontDialog& d, std::string answer) {
  for (;;) {
    if (answer.empty() || answer == "cancel") return false;
    if (answer == "ok") return true;
    const bool apply = answer.starts_with("apply ");
    if (!ParseFont(apply ? answer.substr(6) : answer, d.font)) {
      std::fprintf(stderr, "basil: the dialog script's font answer \"%s\" is not NAME SIZE [STYLES]; "
                   "the dialog is cancelled\n", answer.c_str());
      return false;
    }
    if (!apply) return true;
    EventArgs args(rt);
    Fire(rt, d, kOnApply, args);
    answer = NextDialogAnswer("font", "dialog").value_or("");
  }
}

bool Execute(MemberCall& c) {
  FontDialog& d = D(c);
  if (auto answer = NextDialogAnswer("font", "dialog")) return ScriptedExecute(c.rt, d, *answer);
  const BasilGui& gui = Layer(c.rt);
  if (!d.handle) {
    const std::string name = "fontdialog." + std::to_string(d.index);
    BindHandle(c.rt, d, gui.controls.create(BASIL_KIND_FONT_DIALOG, Bytes(name)));
  }
  const BasilFontDialog settings{d.options, d.minSize, d.maxSize};
  BasilFont shown = d.font.ForLayer();
  d.shown = &shown;
  const int32_t confirmed = gui.dialogs.font(d.handle, &settings, &shown);
  d.shown = nullptr;
  RethrowParkedError();
  if (confirmed) d.TakeChoice(shown);
  return confirmed != 0;
}
void ExecuteStatement(MemberCall& c) { Execute(c); }
void ExecuteQuery(MemberCall& c) { c.Push(Execute(c) ? 1 : 0); }

constexpr Member kRows[] = {
    Prop(0, "color", kNum, SetColor, GetColor),
    Prop(1, "name", kText, SetName, GetName),
    Prop(2, "size", kNum, SetSize, GetSize),
    Stmt(3, "addstyles", Styles, Ops({kItems}), 1),
    Stmt(4, "delstyles", Styles, Ops({kItems}), 0),
    Query(5, "screenfontcount", ScreenFontCount),
    Both(6, "screenfont", Discard, Ops({kDiscard, kDiscard}), ScreenFont, Ops({kRound})),
    Stmt(7, "setfontfrom", SetFontFrom, Ops({kListed, kByte})),
    Stmt(8, "copyfontto", CopyFontTo, Ops({kListed, kByte})),
    Prop(9, "maxfontsize", kNum, SetMax, GetMax),
    Prop(10, "minfontsize", kNum, SetMin, GetMin),
    Stmt(11, "addoptions", Options, Ops({kItems}), 1),
    Stmt(12, "deloptions", Options, Ops({kItems}), 0),
    Both(13, "execute", ExecuteStatement, {}, ExecuteQuery),
    Stmt(14, "onapply", OnApply, Ops({kHandler})),
};
const MemberTable kFontDialogMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kFontDialogBinding{kFontDialog, CreateFontDialog, &kFontDialogMembers};

}  // namespace basil
