// Writing rich text files: a font table and a colour table of what the
// document uses, then each paragraph with its alignment and each run in a
// group of its own, so no run's attributes leak into the next.
#include <cstdio>
#include <vector>

#include "platform/rtf.h"

namespace basil::rich {
namespace {

struct Face {
  std::string name;
  uint8_t charset, pitch;
  bool operator==(const Face&) const = default;
};

template <class T>
size_t IndexIn(std::vector<T>& list, const T& value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return i;
  list.push_back(value);
  return list.size() - 1;
}

// A format as written: the control's where it has none of its own; the
// default character set (1) written as ANSI (0), which is what code page
// 1252 text is and what every reader takes.
Format Resolved(const Format& f, const Format& base) {
  Format r = f.own ? f : base;
  if (r.name.empty()) r.name = base.name;
  if (r.size <= 0) r.size = base.size;
  if (r.charset == 1) r.charset = 0;
  return r;
}

// Text as rich text: the three special characters escaped, tabs as the
// tab word, bytes beyond ASCII and control bytes by their hex value.
void Escape(std::string& out, std::string_view text) {
  char hex[8];
  for (char ch : text) {
    const auto b = static_cast<uint8_t>(ch);
    if (ch == '\\' || ch == '{' || ch == '}') {
      out += '\\';
      out += ch;
    } else if (ch == '\t') {
      out += "\\tab ";
    } else if (b >= 0x80 || b < 0x20) {
      std::snprintf(hex, sizeof hex, "\\'%02x", b);
      out += hex;
    } else {
      out += ch;
    }
  }
}

// The class library's pitch (1 variable, 2 fixed) as the file's \fprq
// (1 fixed, 2 variable).
int FilePitch(uint8_t pitch) { return pitch == 1 ? 2 : pitch == 2 ? 1 : 0; }

}  // namespace

std::string WriteRtf(const Document& document, const Format& base) {
  const std::vector<Paragraph> paragraphs = document.Paragraphs();
  std::vector<Face> faces;
  std::vector<int32_t> colors;
  const Format resolvedBase = Resolved(base, base);
  IndexIn(faces, Face{resolvedBase.name, resolvedBase.charset, resolvedBase.pitch});
  for (const Paragraph& p : paragraphs)
    for (const Run& r : p.runs) {
      const Format f = Resolved(r.format, resolvedBase);
      IndexIn(faces, Face{f.name, f.charset, f.pitch});
      IndexIn(colors, f.color & 0xFFFFFF);
    }

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
  for (size_t i = 0; i < faces.size(); ++i) {
    out += "{\\f" + std::to_string(i) + (faces[i].pitch == 2 ? "\\fmodern" : "\\fnil") + "\\fcharset" +
           std::to_string(faces[i].charset);
    if (faces[i].pitch) out += "\\fprq" + std::to_string(FilePitch(faces[i].pitch));
    out += ' ';
    Escape(out, faces[i].name);
    out += ";}";
  }
  out += "}\r\n{\\colortbl ;";
  for (int32_t c : colors)
    out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
           std::to_string((c >> 16) & 0xFF) + ";";
  out += "}\r\n\\viewkind4\\uc1";
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    const uint8_t a = paragraphs[p].alignment;
    out += a == kRight ? "\\pard\\qr" : a == kCenter ? "\\pard\\qc" : "\\pard";
    for (const Run& r : paragraphs[p].runs) {
      const Format f = Resolved(r.format, resolvedBase);
      out += "{\\f" + std::to_string(IndexIn(faces, Face{f.name, f.charset, f.pitch}));
      out += "\\fs" + std::to_string(static_cast<int64_t>(f.size) * 2);
      out += "\\cf" + std::to_string(IndexIn(colors, f.color & 0xFFFFFF) + 1);
      if (f.style & kBold) out += "\\b";
      if (f.style & kItalic) out += "\\i";
      if (f.style & kUnderline) out += "\\ul";
      if (f.style & kStrikeOut) out += "\\strike";
      out += ' ';
      Escape(out, r.text);
      out += '}';
    }
    // Every paragraph but the last ends with its mark, so a text that ends
    // with a line break keeps it as an empty last paragraph.
    if (p + 1 < paragraphs.size()) out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

}  // namespace basil::rich
