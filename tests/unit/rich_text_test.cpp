// Formatted text and rich text files: positions and paragraphs, edits
// that join and split paragraphs, the layer's encoded form, files written
// and read back, a file from another writer, and damaged files.
#include <gtest/gtest.h>

#include "platform/rich_text.h"
#include "platform/rtf.h"

namespace basil::rich {
namespace {

Format Own(std::string name, int32_t size, int32_t color, uint8_t style) {
  Format f;
  f.own = true;
  f.name = std::move(name);
  f.size = size, f.color = color, f.style = style;
  f.charset = 0;
  return f;
}

TEST(RichDocument, LineBreaksCountOneAndReadBackAsCrLf) {
  struct Case {
    const char* in;
    const char* text;
    int32_t length, paragraphs;
  };
  const Case cases[] = {
      {"", "", 0, 1},
      {"ab", "ab", 2, 1},
      {"a\r\nb", "a\r\nb", 3, 2},
      {"a\nb\rc", "a\r\nb\r\nc", 5, 3},
      {"a\r\n", "a\r\n", 2, 2},
      {"\r\n\r\n", "\r\n\r\n", 2, 3},
      {"a\r\r\nb", "a\r\n\r\nb", 4, 3},
  };
  for (const Case& c : cases) {
    Document d;
    d.SetText(c.in);
    EXPECT_EQ(d.Text(), c.text) << c.in;
    EXPECT_EQ(d.Length(), c.length) << c.in;
    EXPECT_EQ(d.ParagraphCount(), c.paragraphs) << c.in;
  }
}

TEST(RichDocument, ParagraphsOfPositions) {
  Document d;
  d.SetText("ab\r\ncde\r\n\r\nf");
  EXPECT_EQ(d.ParagraphAt(0), 0);
  EXPECT_EQ(d.ParagraphAt(2), 0);  // before the break
  EXPECT_EQ(d.ParagraphAt(3), 1);
  EXPECT_EQ(d.ParagraphAt(7), 2);
  EXPECT_EQ(d.ParagraphAt(99), 3);  // clamped to the end
  EXPECT_EQ(d.ParagraphStart(1), 3);
  EXPECT_EQ(d.ParagraphLength(1), 3);
  EXPECT_EQ(d.ParagraphLength(2), 0);
  EXPECT_EQ(d.ParagraphStart(3), 8);
  EXPECT_EQ(d.TextOf(1, 4), "b\r\ncd");
  EXPECT_EQ(d.TextOf(-5, 2), "ab");
  EXPECT_EQ(d.TextOf(7, 100), "\r\nf");
}

TEST(RichDocument, EditsJoinAndSplitParagraphsKeepingAlignment) {
  Document d;
  d.SetText("one\r\ntwo\r\nthree");
  d.SetAlignment(4, 0, kCenter);  // "two"
  d.SetAlignment(8, 0, kRight);   // "three"
  // Removing the break after "two" joins "three" to it: the joined
  // paragraph keeps the first one's alignment.
  d.Replace(7, 1, "", Format{});
  EXPECT_EQ(d.Text(), "one\r\ntwothree");
  EXPECT_EQ(d.ParagraphCount(), 2);
  EXPECT_EQ(d.AlignmentAt(5), kCenter);
  // A break typed inside splits it; both parts keep the alignment.
  d.Replace(7, 0, "\r\n", Format{});
  EXPECT_EQ(d.Text(), "one\r\ntwo\r\nthree");
  EXPECT_EQ(d.AlignmentAt(4), kCenter);
  EXPECT_EQ(d.AlignmentAt(9), kCenter);
  EXPECT_EQ(d.AlignmentAt(0), kLeft);
  // Out-of-range edits are clamped, never outside the text.
  d.Replace(100, 5, "!", Format{});
  d.Replace(-3, 0, "<", Format{});
  EXPECT_EQ(d.Text(), "<one\r\ntwo\r\nthree!");
}

TEST(RichDocument, TypedTextTakesTheFormatBeforeItOrAtALinesStart) {
  Document d;
  const Format bold = Own("Arial", 10, 0, kBold), red = Own("Arial", 10, 0xFF, 0);
  d.SetText("ab\r\ncd");
  d.SetFormat(0, 2, bold);
  d.SetFormat(3, 2, red);
  EXPECT_EQ(d.FormatAt(2), bold);  // after "ab"
  EXPECT_EQ(d.FormatAt(3), red);   // a line's start: the character after
  EXPECT_EQ(d.FormatAt(1), bold);
  EXPECT_EQ(d.FormatAt(0), bold);   // nothing before: the 'a' after
  d.SetText("");
  EXPECT_FALSE(d.FormatAt(0).own);
}

TEST(RichDocument, RunsAndParagraphsRoundTripThroughTheLayersForm) {
  Document d;
  d.SetText("plain bold\r\n\r\nred");
  d.SetFormat(6, 4, Own("Courier New", 14, 0x0000FF, kBold | kUnderline));
  d.SetFormat(12, 3, Own("Arial", 9, 0x00FF00, kItalic));
  d.SetAlignment(12, 0, kRight);
  Document back;
  ASSERT_TRUE(Document::Decode(d.Encode(), back));
  EXPECT_EQ(back.Text(), d.Text());
  EXPECT_EQ(back.Encode(), d.Encode());
  const std::vector<Paragraph> p = back.Paragraphs();
  ASSERT_EQ(p.size(), 3u);
  ASSERT_EQ(p[0].runs.size(), 2u);
  EXPECT_EQ(p[0].runs[1].text, "bold");
  EXPECT_EQ(p[0].runs[1].format.name, "Courier New");
  EXPECT_TRUE(p[1].runs.empty());
  EXPECT_EQ(p[2].alignment, kRight);
}

TEST(RichDocument, DamagedEncodedFormsAreRefused) {
  Document d;
  d.SetText("keep");
  const std::string good = [] {
    Document x;
    x.SetText("a\r\nb");
    return x.Encode();
  }();
  // Every truncation, a wrong magic and absurd counts: refused, untouched.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(Document::Decode(good.substr(0, n), d)) << n;
  EXPECT_FALSE(Document::Decode("not a document", d));
  std::string huge = good;
  huge.replace(13, 4, std::string("\xff\xff\xff\x7f", 4));
  EXPECT_FALSE(Document::Decode(huge, d));
  EXPECT_EQ(d.Text(), "keep");
}

TEST(RichTextFile, WrittenAndReadBack) {
  Document d;
  d.SetText("Title\r\nbold italic {braces} \\ tab\there caf\xe9\r\n");
  d.SetAlignment(0, 0, kCenter);
  d.SetFormat(0, 5, Own("Times New Roman", 18, 0x800000, kBold));
  d.SetFormat(6, 4, Own("Arial", 10, 0x0000FF, kBold));
  d.SetFormat(11, 6, Own("Arial", 10, 0, kItalic | kUnderline | kStrikeOut));
  Format base = Own("MS Sans Serif", 8, 0, 0);
  base.charset = 1;  // the default character set: written as ANSI
  const std::string file = WriteRtf(d, base);
  ASSERT_TRUE(IsRtf(file));
  EXPECT_NE(file.find("{\\fonttbl"), std::string::npos);
  EXPECT_NE(file.find("\\red255\\green0\\blue0;"), std::string::npos);
  EXPECT_NE(file.find("caf\\'e9"), std::string::npos);
  int depth = 0;
  for (char c : file) depth += c == '{' ? 1 : c == '}' ? -1 : 0;
  EXPECT_EQ(depth, 0) << "escaped braces are no groups";

  const Document back = ReadRtf(file);
  EXPECT_EQ(back.Text(), d.Text());
  EXPECT_EQ(back.AlignmentAt(0), kCenter);
  EXPECT_EQ(back.AlignmentAt(7), kLeft);
  EXPECT_EQ(back.FormatAt(1), d.FormatAt(1));
  EXPECT_EQ(back.FormatAt(7), d.FormatAt(7));
  EXPECT_EQ(back.FormatAt(12), d.FormatAt(12));
  // Characters that showed the control's font are written in it.
  const Format plain = back.FormatAt(20);
  EXPECT_TRUE(plain.own);
  EXPECT_EQ(plain.name, "MS Sans Serif");
  EXPECT_EQ(plain.size, 8);
  EXPECT_EQ(plain.charset, 0);
}

// A file as a word processor writes it: font table entries in groups with
// alternative names, a colour table with the automatic colour first, a
// style sheet and generator that show nothing, Unicode with fallbacks,
// hex bytes, a field whose result shows, \plain and \ulnone.
constexpr const char* kOtherWriter =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033"
    "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Calibri;}{\\f1\\froman\\fcharset0 Times New Roman{\\*\\falt Times};}"
    "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
    "{\\stylesheet{ Normal;}{\\s1 heading 1;}}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f1\\fs32 Report\\b0\\par\r\n"
    "\\pard\\f0\\fs22 Plain, \\b bold\\b0 , \\i italic\\i0 , \\ul under\\ulnone , "
    "\\cf1 red\\cf0 , {\\cf2\\fs28 big green} and \\f2 code\\f0 .\\par\r\n"
    "\\qr caf\\'e9 \\u8364?5 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par\r\n"
    "\\plain last}\r\n";

TEST(RichTextFile, AnotherWritersFileReadsWithItsFormats) {
  const Document d = ReadRtf(kOtherWriter);
  EXPECT_EQ(d.Text(), "Report\r\nPlain, bold, italic, under, red, big green and code.\r\ncaf\xe9 \x80" "5 link\r\nlast");
  const std::vector<Paragraph> p = d.Paragraphs();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].alignment, kCenter);
  EXPECT_EQ(p[1].alignment, kLeft);
  EXPECT_EQ(p[2].alignment, kRight);
  auto at = [&](std::string_view word) {
    const size_t i = d.Text().find(word);
    EXPECT_NE(i, std::string::npos) << word;
    // Positions count CR LF as one: the document's own text has '\n'.
    const std::string text = d.Text();
    int32_t breaks = 0;
    for (size_t k = 0; k < i; ++k) breaks += text[k] == '\r';
    return d.FormatAt(static_cast<int32_t>(i) - breaks + 1);
  };
  const Format title = at("Report");
  EXPECT_EQ(title.name, "Times New Roman");
  EXPECT_EQ(title.size, 16);
  EXPECT_EQ(title.style, kBold);
  EXPECT_EQ(at("Plain").name, "Calibri");
  EXPECT_EQ(at("Plain").size, 11);
  EXPECT_EQ(at("Plain").style, 0);
  EXPECT_EQ(at("Plain").pitch, 1);  // \fprq2: variable
  EXPECT_EQ(at("bold").style, kBold);
  EXPECT_EQ(at("italic").style, kItalic);
  EXPECT_EQ(at("under").style, kUnderline);
  EXPECT_EQ(at("red").color, 0x0000FF);
  EXPECT_EQ(at("green").color, 0x008000);
  EXPECT_EQ(at("green").size, 14);
  EXPECT_EQ(at("code").name, "Courier New");
  EXPECT_EQ(at("code").pitch, 2);  // \fprq1: fixed
  EXPECT_EQ(at(", r").color, 0);   // \cf0: the automatic colour
  EXPECT_EQ(at("last").size, 12);  // \plain: the default size
}

TEST(RichTextFile, DamagedFilesReadWithoutFault) {
  const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + "}";
  EXPECT_EQ(ReadRtf(deep).Text(), "deep");
  const char* cases[] = {
      "{\\rtf1",
      "{\\rtf1 \\",
      "{\\rtf1 a\\'",
      "{\\rtf1 a\\'4",
      "{\\rtf1 a\\'zz}",
      "{\\rtf1 \\fs99999999999999999999 big}",
      "{\\rtf1 \\fs-5 \\f-7 \\cf999 \\u-99999999999 x}",
      "{\\rtf1 {\\fonttbl{\\f99999999999 Odd;}}\\f99999999999 x}",
      "{\\rtf1 }}}}} after",
      "{\\rtf1 \\uc99 \\u65 abc}",
      "{\\rtf1 {\\colortbl \\red999\\green-1;}\\cf1 x}",
  };
  for (const char* c : cases) {
    const Document d = ReadRtf(c);
    EXPECT_LE(d.Length(), 40) << c;
  }
  EXPECT_EQ(ReadRtf("{\\rtf1 }}}}} after").Text(), "");
  EXPECT_EQ(ReadRtf("{\\rtf1 \\fs99999999999999999999 big}").FormatAt(1).size, 1638);
}

// Every run in a format of its own: each format is found at once, so a
// large file of them reads in linear time.
TEST(RichTextFile, ManyDifferentFormatsReadAtOnce) {
  std::string file = "{\\rtf1{\\colortbl ;";
  for (int c = 0; c < 64; ++c) file += "\\red" + std::to_string(c) + "\\green0\\blue0;";
  file += "}";
  for (int i = 0; i < 60000; ++i)
    file += "{\\fs" + std::to_string(2 + 2 * (i % 1600)) + "\\cf" + std::to_string(1 + i / 1600 % 64) + " x}";
  file += "}";
  const Document d = ReadRtf(file);
  EXPECT_EQ(d.Length(), 60000);
  EXPECT_EQ(d.Paragraphs()[0].runs.size(), 60000u);
}

}  // namespace
}  // namespace basil::rich
