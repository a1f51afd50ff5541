// Reading rich text files: a tokenizer over groups, control words and
// text, with the character and paragraph state saved at each group's
// start. Destinations that hold no text of the document are passed over
// whole; the font and colour tables are read for the attributes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "platform/cp1252.h"
#include "platform/rtf.h"

namespace basil::rich {
namespace {

// Groups nest at most this deep; deeper ones are read as part of the group
// around them, so no file can exhaust memory through nesting.
constexpr size_t kMaxDepth = 256;

struct FontEntry {
  std::string name;
  uint8_t charset = 1;
  uint8_t pitch = 0;
};

enum class Dest : uint8_t { kText, kSkip, kFontTable, kColorTable };

struct State {
  Dest dest = Dest::kText;
  int32_t font = -1;     // index into the font table, -1: the default font
  int32_t halfPoints = 24;
  int32_t color = 0;     // index into the colour table
  uint8_t style = 0;
  uint8_t alignment = kLeft;
  int32_t skipAfterUnicode = 1;  // \ucN
  // Inside the font table: the entry being read.
  int32_t entry = -1;
};

// Destinations whose content is no text of the document.
bool Skipped(std::string_view word) {
  static constexpr const char* kSkip[] = {
      "stylesheet", "info",      "pict",       "object",     "header",   "headerl",  "headerr",
      "headerf",    "footer",    "footerl",    "footerr",    "footerf",  "footnote", "fldinst",
      "themedata",  "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable",
      "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl", "pntext", "listtext",
      "bkmkstart",  "bkmkend",   "annotation", "atnid",      "atnauthor", "xe",     "tc",
      "template",   "docvar",    "nonshppict", "shp",        "shpinst",  "pgdsctbl", "userprops",
      "operator",   "author",    "title",      "subject",    "keywords", "comment", "company",
      "mmathPr",    "wgrffmtfilter", "panose",  "falt",      "fname",
  };
  for (const char* s : kSkip)
    if (word == s) return true;
  return false;
}

class RtfReader {
 public:
  explicit RtfReader(std::string_view in) : in_(in) {}

  Document Read() {
    paragraphs_.emplace_back();
    stack_.push_back(State{});
    while (at_ < in_.size() && !stack_.empty()) {
      const char ch = in_[at_];
      if (ch == '{') {
        ++at_;
        OpenGroup();
      } else if (ch == '}') {
        ++at_;
        CloseGroup();
      } else if (ch == '\\') {
        ++at_;
        ControlWord();
      } else {
        ++at_;
        fresh_ = false;
        if (ch != '\r' && ch != '\n') Char(static_cast<uint8_t>(ch));
      }
    }
    return Document::FromParagraphs(paragraphs_);
  }

 private:
  State& S() { return stack_.back(); }

  void OpenGroup() {
    if (stack_.size() >= kMaxDepth) {
      ++overflow_;
      return;
    }
    stack_.push_back(stack_.back());
    // A group in the font table is one entry of it.
    if (S().dest == Dest::kFontTable) S().entry = -1;
    fresh_ = true;
  }

  void CloseGroup() {
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    fresh_ = false;
    if (stack_.size() == 2) {
      // The document's group ends, and with it the file: an empty last
      // paragraph takes the alignment in effect at the end.
      if (paragraphs_.back().runs.empty()) paragraphs_.back().alignment = S().alignment;
      stack_.clear();
      return;
    }
    if (stack_.size() > 1) stack_.pop_back();
  }

  // A signed number after a control word, clamped to what a 32-bit field
  // holds (no file makes it overflow).
  bool Number(int32_t& value) {
    size_t p = at_;
    bool negative = false;
    if (p < in_.size() && in_[p] == '-') negative = true, ++p;
    if (p >= in_.size() || in_[p] < '0' || in_[p] > '9') return false;
    int64_t v = 0;
    for (; p < in_.size() && in_[p] >= '0' && in_[p] <= '9'; ++p) v = std::min<int64_t>(v * 10 + (in_[p] - '0'), INT32_MAX);
    at_ = p;
    value = static_cast<int32_t>(negative ? -v : v);
    return true;
  }

  void ControlWord() {
    if (at_ >= in_.size()) return;
    const char first = in_[at_];
    if (!std::isalpha(static_cast<unsigned char>(first))) {
      ++at_;
      Symbol(first);
      return;
    }
    const size_t start = at_;
    while (at_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[at_])) && at_ - start < 32) ++at_;
    const std::string_view word = in_.substr(start, at_ - start);
    int32_t param = 0;
    const bool hasParam = Number(param);
    if (at_ < in_.size() && in_[at_] == ' ') ++at_;  // the delimiter belongs to the word
    const bool wasFresh = fresh_;
    fresh_ = false;
    Word(word, hasParam, param, wasFresh);
  }

  void Symbol(char c) {
    switch (c) {
      case '\\': case '{': case '}': Char(static_cast<uint8_t>(c)); break;
      case '~': Char(0xA0); break;
      case '_': Char('-'); break;
      case '\'': {
        auto hex = [](char h) -> int {
          if (h >= '0' && h <= '9') return h - '0';
          if (h >= 'a' && h <= 'f') return h - 'a' + 10;
          if (h >= 'A' && h <= 'F') return h - 'A' + 10;
          return -1;
        };
        if (at_ + 1 < in_.size() && hex(in_[at_]) >= 0 && hex(in_[at_ + 1]) >= 0) {
          Char(static_cast<uint8_t>(hex(in_[at_]) * 16 + hex(in_[at_ + 1])));
          at_ += 2;
        }
        break;
      }
      case '*':
        // An optional destination this reader does not know: passed over.
        if (S().dest != Dest::kSkip) starred_ = true;
        break;
      case '\r': case '\n': Paragraph(); break;
      default: break;  // \- \| \: and the like show nothing
    }
  }

  void Word(std::string_view w, bool hasParam, int32_t n, bool groupStart) {
    State& s = S();
    // The first word of a group may make the group a destination.
    if (groupStart || starred_) {
      const bool star = starred_;
      starred_ = false;
      if (w == "fonttbl") return void(s.dest = Dest::kFontTable);
      if (w == "colortbl") return void(s.dest = Dest::kColorTable);
      if (w == "fldrslt") return;  // a field's result shows as text
      if (Skipped(w) || star) return void(s.dest = Dest::kSkip);
    }
    if (s.dest == Dest::kSkip) return;
    if (s.dest == Dest::kFontTable) return FontWord(w, hasParam, n);
    if (s.dest == Dest::kColorTable) return ColorWord(w, n);
    const bool on = !hasParam || n != 0;
    auto flag = [&](uint8_t bit) { s.style = on ? (s.style | bit) : (s.style & ~bit); };
    if (w == "par" || w == "line" || w == "sect" || w == "page") Paragraph();
    else if (w == "pard") s.alignment = kLeft;
    else if (w == "ql" || w == "qj") s.alignment = kLeft;
    else if (w == "qr") s.alignment = kRight;
    else if (w == "qc") s.alignment = kCenter;
    else if (w == "plain") s.style = 0, s.font = -1, s.halfPoints = 24, s.color = 0;
    else if (w == "b") flag(kBold);
    else if (w == "i") flag(kItalic);
    else if (w == "strike") flag(kStrikeOut);
    else if (w == "ulnone") s.style &= ~kUnderline;
    else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulwave" || w == "ulth")
      flag(kUnderline);
    else if (w == "f" && hasParam) s.font = n;
    else if (w == "fs" && hasParam) s.halfPoints = std::clamp(n, 1, 3276);
    else if (w == "cf" && hasParam) s.color = n;
    else if (w == "deff" && hasParam) defaultFont_ = n;
    else if (w == "uc" && hasParam) s.skipAfterUnicode = std::clamp(n, 0, 16);
    else if (w == "u" && hasParam) Unicode(n);
    else if (w == "tab") Char('\t');
    else if (w == "emdash") Char(0x97);
    else if (w == "endash") Char(0x96);
    else if (w == "bullet") Char(0x95);
    else if (w == "lquote") Char(0x91);
    else if (w == "rquote") Char(0x92);
    else if (w == "ldblquote") Char(0x93);
    else if (w == "rdblquote") Char(0x94);
  }

  void FontWord(std::string_view w, bool hasParam, int32_t n) {
    State& s = S();
    if (w == "f" && hasParam) {
      s.entry = n;
      fonts_[n];
    } else if (w == "fcharset" && hasParam && s.entry >= 0) {
      fonts_[s.entry].charset = static_cast<uint8_t>(n);
    } else if (w == "fprq" && hasParam && s.entry >= 0) {
      fonts_[s.entry].pitch = n == 1 ? 2 : n == 2 ? 1 : 0;
    }
  }

  void ColorWord(std::string_view w, int32_t n) {
    const int32_t v = std::clamp(n, 0, 255);
    if (w == "red") color_ = (color_ & ~0xFF) | v;
    else if (w == "green") color_ = (color_ & ~0xFF00) | (v << 8);
    else if (w == "blue") color_ = (color_ & ~0xFF0000) | (v << 16);
  }

  // A \uN character, then the N fallback characters that follow it for
  // readers without Unicode (a fallback may be a \'hh).
  void Unicode(int32_t n) {
    const auto code = static_cast<char32_t>(n < 0 ? n + 65536 : n);
    Char(UnicodeToCp1252(code));
    for (int32_t k = 0; k < S().skipAfterUnicode && at_ < in_.size(); ++k) {
      if (in_[at_] == '\\' && at_ + 3 < in_.size() && in_[at_ + 1] == '\'') at_ += 4;
      else if (in_[at_] == '{' || in_[at_] == '}' || in_[at_] == '\\') break;
      else ++at_;
    }
  }

  void Char(uint8_t c) {
    State& s = S();
    if (s.dest == Dest::kSkip) return;
    if (s.dest == Dest::kColorTable) {
      if (c == ';') colors_.push_back(color_), color_ = 0;
      return;
    }
    if (s.dest == Dest::kFontTable) {
      if (s.entry < 0) return;
      if (c == ';') s.entry = -1;  // the entry's name ends
      else fonts_[s.entry].name += static_cast<char>(c);
      return;
    }
    Format f;
    f.own = true;
    const auto font = fonts_.find(s.font >= 0 ? s.font : defaultFont_);
    if (font != fonts_.end()) f.name = font->second.name, f.charset = font->second.charset, f.pitch = font->second.pitch;
    f.size = (s.halfPoints + 1) / 2;
    f.color = s.color > 0 && static_cast<size_t>(s.color) < colors_.size() ? colors_[static_cast<size_t>(s.color)] : 0;
    f.style = s.style;
    paragraphs_.back().alignment = s.alignment;
    std::vector<Run>& runs = paragraphs_.back().runs;
    if (runs.empty() || !(runs.back().format == f)) runs.push_back({std::string(), f});
    runs.back().text += static_cast<char>(c);
  }

  void Paragraph() {
    paragraphs_.back().alignment = S().alignment;
    paragraphs_.emplace_back();
  }

  std::string_view in_;
  size_t at_ = 0;
  std::vector<State> stack_;
  size_t overflow_ = 0;
  bool fresh_ = false;
  bool starred_ = false;
  int32_t defaultFont_ = 0;
  std::map<int32_t, FontEntry> fonts_;
  std::vector<int32_t> colors_;
  int32_t color_ = 0;
  std::vector<rich::Paragraph> paragraphs_;
};

}  // namespace

bool IsRtf(std::string_view bytes) { return bytes.substr(0, 5) == "{\\rtf"; }

Document ReadRtf(std::string_view bytes) { return RtfReader(bytes).Read(); }

}  // namespace basil::rich
