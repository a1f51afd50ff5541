// A formatted text as rich edits hold it: characters with a format each,
// split into paragraphs that have an alignment. The null window layer keeps
// its rich edits in this form, the Qt layer converts its documents to and
// from it, and the engine reads and writes rich text files from it
// (platform/rtf.h). No toolkit is involved.
//
// Positions count every character and every line break as one, as the
// rich edit control of the class library does; the text in and out has
// CR LF line breaks (CR LF, LF and a lone CR are taken as one break).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace basil::rich {

enum Style : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
enum Alignment : uint8_t { kLeft = 0, kRight = 1, kCenter = 2 };

// The format of a character. A character that was never given one shows
// the control's own font (`own` false; the other fields are then unused).
struct Format {
  bool own = false;
  std::string name;     // face name; empty: the control's
  int32_t size = 0;     // points; 0: the control's
  int32_t color = 0;    // 0x00BBGGRR
  uint8_t style = 0;    // Style bits
  uint8_t charset = 1;  // DEFAULT_CHARSET
  uint8_t pitch = 0;    // 0 default, 1 variable, 2 fixed
  bool operator==(const Format&) const = default;
};

// One run of characters of the same format within a paragraph.
struct Run {
  std::string text;
  Format format;
};

struct Paragraph {
  uint8_t alignment = kLeft;
  std::vector<Run> runs;
};

class Document {
 public:
  Document();

  // The whole text with CR LF line breaks, and the same for a range.
  std::string Text() const;
  std::string TextOf(int32_t start, int32_t length) const;
  // Positions: characters plus line breaks.
  int32_t Length() const { return static_cast<int32_t>(chars_.size()); }
  int32_t ParagraphCount() const { return static_cast<int32_t>(align_.size()); }
  // The paragraph that holds a position, and where a paragraph starts and
  // how many characters it has (its line break not counted).
  int32_t ParagraphAt(int32_t position) const;
  int32_t ParagraphStart(int32_t paragraph) const;
  int32_t ParagraphLength(int32_t paragraph) const;

  // Replaces everything by plain text in `format`.
  void SetText(std::string_view text, const Format& format = {});
  // Replaces a range by text in `format` (clamped to the text).
  void Replace(int32_t start, int32_t length, std::string_view text, const Format& format);
  // The format text typed at a position takes: the character's before it,
  // at the start of a paragraph the one's after it, in an empty paragraph
  // the line break's before it.
  Format FormatAt(int32_t position) const;
  // Gives a range its format.
  void SetFormat(int32_t start, int32_t length, const Format& format);
  // The paragraphs a range touches take an alignment; the alignment of the
  // paragraph of a position.
  void SetAlignment(int32_t start, int32_t length, uint8_t alignment);
  uint8_t AlignmentAt(int32_t position) const;

  // Paragraphs and runs, and a document built from them.
  std::vector<Paragraph> Paragraphs() const;
  static Document FromParagraphs(const std::vector<Paragraph>& paragraphs);

  // The form in which the window layer and the engine hand documents to
  // each other (bytes that only this class reads). Decode gives false for
  // bytes that are not such a document, and leaves `into` as it was.
  std::string Encode() const;
  static bool Decode(std::string_view bytes, Document& into);

 private:
  uint32_t Intern(const Format& format);
  void Clamp(int32_t& start, int32_t& length) const;

  std::string chars_;                // '\n' for a line break
  std::vector<uint32_t> formats_;    // per character, an index into table_
  std::vector<Format> table_;        // the formats in use (table_[0]: the control's)
  std::unordered_map<std::string, uint32_t> index_;  // a format's key -> its place in table_
  std::vector<uint8_t> align_;       // per paragraph
};

// Splits text at CR LF, LF and lone CR.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace basil::rich
