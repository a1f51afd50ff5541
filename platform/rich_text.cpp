// Formatted text: one format index per character keeps every edit a plain
// splice of two vectors; runs and paragraphs are made when asked for.
#include "platform/rich_text.h"

#include <algorithm>
#include <cstring>

namespace basil::rich {
namespace {

// Decode rejects bytes that do not begin with exactly this text.
constexpr std::string_view kMagic = "basil-rich 1\n";

// Text with its line breaks as '\n', whatever form they had.
std::string Breaks(std::string_view text) {
  // CR LF becomes one '\n', a lone CR becomes '\n', and LF stays: "a\r\nb\rc" gives a, b and c on
  // three lines.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Put32(std::string& out, uint32_t v) {
  // Least significant byte first: 0x01020304 becomes the bytes 04 03 02 01, the order Reader::U32
  // reads.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutBytes(std::string& out, std::string_view bytes) {
  // Length-prefixed, so names and texts may hold any byte.
  Put32(out, static_cast<uint32_t>(bytes.size()));
  out += bytes;
}

// Reads the encoded form, never past its end.
struct Reader {
  std::string_view in;
  size_t at = 0;
  // Once a read runs past the end, `ok` stays false and later reads give zeros, so callers check
  // `ok` after reading rather than after each field.
  bool ok = true;
  uint8_t Byte() {
    if (at >= in.size()) return ok = false, 0;
    return static_cast<uint8_t>(in[at++]);
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  std::string Bytes() {
    const uint32_t n = U32();
    // Comparing with what is left, instead of computing at + n, cannot overflow; `at` never
    // exceeds the size.
    if (!ok || n > in.size() - at) return ok = false, std::string();
    std::string s(in.substr(at, n));
    at += n;
    return s;
  }
};

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  // Starts with one empty line, so empty text gives one line and a text ending in a break gives a
  // final empty line.
  std::vector<std::string> lines(1);
  for (char c : Breaks(text)) {
    if (c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

// Entry 0 of table_ is the default format with `own` false, which Intern returns for every such
// format. An empty document has one left-aligned paragraph. align_ holds one entry more than
// chars_ has breaks, and the edits below keep that.
Document::Document() : table_(1), align_(1, kLeft) {}

std::string Document::Text() const { return TextOf(0, Length()); }

// Each stored '\n' comes out as CR LF, so the result is one byte longer than `length` per break.
std::string Document::TextOf(int32_t start, int32_t length) const {
  Clamp(start, length);
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (int32_t i = start; i < start + length; ++i) {
    if (chars_[static_cast<size_t>(i)] == '\n') out += "\r\n";
    else out += chars_[static_cast<size_t>(i)];
  }
  return out;
}

void Document::Clamp(int32_t& start, int32_t& length) const {
  // For a length of 5, start 7 and length 3 become 5 and 0; a negative length becomes 0.
  start = std::clamp(start, 0, Length());
  length = std::clamp(length, 0, Length() - start);
}

int32_t Document::ParagraphAt(int32_t position) const {
  position = std::clamp(position, 0, Length());
  // Counts the breaks before the position, a pass over the text on each call.
  return static_cast<int32_t>(std::count(chars_.begin(), chars_.begin() + position, '\n'));
}

int32_t Document::ParagraphStart(int32_t paragraph) const {
  if (paragraph <= 0) return 0;
  int32_t seen = 0;
  for (size_t i = 0; i < chars_.size(); ++i)
    if (chars_[i] == '\n' && ++seen == paragraph) return static_cast<int32_t>(i + 1);
  // A paragraph past the last gives Length().
  return Length();
}

int32_t Document::ParagraphLength(int32_t paragraph) const {
  const int32_t start = ParagraphStart(paragraph);
  const size_t end = chars_.find('\n', static_cast<size_t>(start));
  // For a paragraph past the last, start is Length() and no break is found, giving 0.
  return (end == std::string::npos ? Length() : static_cast<int32_t>(end)) - start;
}

// Formats are found by a key of all their fields, so a text with many
// different formats still takes each in constant time.
uint32_t Document::Intern(const Format& format) {
  // Every format without `own` maps to entry 0, whatever its other fields hold.
  if (!format.own) return 0;
  // The key is the name, a NUL, then the raw bytes of size, color, style, charset and pitch.
  std::string key = format.name;
  key += '\0';
  for (int32_t v : {format.size, format.color, int32_t{format.style}, int32_t{format.charset}, int32_t{format.pitch}})
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
  // The new entry's index is the table size before the push, which is where push_back puts it.
  // Entries are never removed here; SetText starts a new table.
  const auto [at, added] = index_.try_emplace(std::move(key), static_cast<uint32_t>(table_.size()));
  if (added) table_.push_back(format);
  return at->second;
}

// Resetting first also discards formats interned by earlier text.
void Document::SetText(std::string_view text, const Format& format) {
  *this = Document();
  Replace(0, 0, text, format);
}

void Document::Replace(int32_t start, int32_t length, std::string_view text, const Format& format) {
  Clamp(start, length);
  const std::string added = Breaks(text);
  const auto s = static_cast<size_t>(start), n = static_cast<size_t>(length);
  // Paragraphs joined by the removed breaks go; new breaks split the
  // paragraph they are typed in, both parts keeping its alignment.
  const auto paragraph = static_cast<size_t>(ParagraphAt(start));
  // Breaks are counted before chars_ changes, since the removed range must still be readable. In
  // four paragraphs, replacing a range in paragraph 1 holding two breaks with text holding one
  // removes align_[2] and align_[3] and inserts one copy of align_[1], leaving three.
  const auto removed = static_cast<size_t>(std::count(chars_.begin() + start, chars_.begin() + start + length, '\n'));
  const auto inserted = static_cast<size_t>(std::count(added.begin(), added.end(), '\n'));
  // Read before the erase; only entries after `paragraph` are removed, so this index stays valid.
  const uint8_t alignment = align_[paragraph];
  align_.erase(align_.begin() + static_cast<std::ptrdiff_t>(paragraph + 1),
               align_.begin() + static_cast<std::ptrdiff_t>(paragraph + 1 + removed));
  align_.insert(align_.begin() + static_cast<std::ptrdiff_t>(paragraph + 1), inserted, alignment);
  const uint32_t index = Intern(format);
  chars_.replace(s, n, added);
  // formats_ follows chars_ one for one, line breaks included, and every inserted character takes
  // the one interned index.
  formats_.erase(formats_.begin() + static_cast<std::ptrdiff_t>(s), formats_.begin() + static_cast<std::ptrdiff_t>(s + n));
  formats_.insert(formats_.begin() + static_cast<std::ptrdiff_t>(s), added.size(), index);
}

Format Document::FormatAt(int32_t position) const {
  const auto p = static_cast<size_t>(std::clamp(position, 0, Length()));
  // In "ab\n\ncd", position 2 takes b's format and position 4, a paragraph start, takes c's.
  // Position 3, an empty paragraph, takes the format of the break at 2. An empty document gives
  // entry 0.
  if (p > 0 && chars_[p - 1] != '\n') return table_[formats_[p - 1]];
  if (p < chars_.size() && chars_[p] != '\n') return table_[formats_[p]];
  if (p > 0) return table_[formats_[p - 1]];
  return table_[0];
}

void Document::SetFormat(int32_t start, int32_t length, const Format& format) {
  Clamp(start, length);
  const uint32_t index = Intern(format);
  // Breaks inside the range take the format too; alignment is untouched.
  std::fill(formats_.begin() + start, formats_.begin() + start + length, index);
}

void Document::SetAlignment(int32_t start, int32_t length, uint8_t alignment) {
  Clamp(start, length);
  // The paragraph of the range's end is included, so an empty range sets one paragraph, and a
  // range ending just after a break also sets the paragraph that follows.
  const int32_t last = ParagraphAt(start + length);
  for (int32_t p = ParagraphAt(start); p <= last; ++p) align_[static_cast<size_t>(p)] = alignment;
}

uint8_t Document::AlignmentAt(int32_t position) const { return align_[static_cast<size_t>(ParagraphAt(position))]; }

std::vector<Paragraph> Document::Paragraphs() const {
  // There is always at least one paragraph. Breaks carry no run, so their formats are not kept.
  // Neighbouring characters with equal formats share a run, and an empty paragraph has none.
  std::vector<Paragraph> out(1);
  out[0].alignment = align_[0];
  for (size_t i = 0; i < chars_.size(); ++i) {
    if (chars_[i] == '\n') {
      out.emplace_back();
      out.back().alignment = align_[out.size() - 1];
      continue;
    }
    std::vector<Run>& runs = out.back().runs;
    const Format& f = table_[formats_[i]];
    if (runs.empty() || !(runs.back().format == f)) runs.push_back({std::string(), f});
    runs.back().text += chars_[i];
  }
  return out;
}

Document Document::FromParagraphs(const std::vector<Paragraph>& paragraphs) {
  Document d;
  d.align_.clear();
  uint32_t last = 0;  // a line break takes the format before it
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) {
      d.chars_ += '\n';
      d.formats_.push_back(last);
    }
    // An alignment above kCenter becomes kLeft.
    d.align_.push_back(paragraphs[p].alignment <= kCenter ? paragraphs[p].alignment : uint8_t{kLeft});
    for (const Run& run : paragraphs[p].runs) {
      // A run holds no line breaks; any that came along show as spaces.
      std::string text = run.text;
      std::replace(text.begin(), text.end(), '\r', ' ');
      std::replace(text.begin(), text.end(), '\n', ' ');
      const uint32_t index = d.Intern(run.format);
      d.chars_ += text;
      d.formats_.insert(d.formats_.end(), text.size(), index);
      // Empty runs leave `last` as it was, so a break after them takes the last non-empty run's
      // format, or entry 0 when none came before.
      if (!text.empty()) last = index;
    }
  }
  // An empty list gives one left-aligned, empty paragraph.
  if (d.align_.empty()) d.align_.push_back(kLeft);
  return d;
}

std::string Document::Encode() const {
  // Layout: magic, paragraph count, then per paragraph an alignment byte and a run count. Each run
  // has the bytes own, style, charset and pitch, then size and color as 32-bit numbers, then name
  // and text with length prefixes. Breaks' formats are not stored; FromParagraphs rebuilds them.
  std::string out(kMagic);
  const std::vector<Paragraph> paragraphs = Paragraphs();
  Put32(out, static_cast<uint32_t>(paragraphs.size()));
  for (const Paragraph& p : paragraphs) {
    out += static_cast<char>(p.alignment);
    Put32(out, static_cast<uint32_t>(p.runs.size()));
    for (const Run& r : p.runs) {
      const Format& f = r.format;
      out += static_cast<char>(f.own);
      out += static_cast<char>(f.style);
      out += static_cast<char>(f.charset);
      out += static_cast<char>(f.pitch);
      Put32(out, static_cast<uint32_t>(f.size));
      Put32(out, static_cast<uint32_t>(f.color));
      PutBytes(out, f.name);
      PutBytes(out, r.text);
    }
  }
  return out;
}

bool Document::Decode(std::string_view bytes, Document& into) {
  if (bytes.substr(0, kMagic.size()) != kMagic) return false;
  Reader r{bytes, kMagic.size()};
  const uint32_t count = r.U32();
  std::vector<Paragraph> paragraphs;
  // Each paragraph takes at least five bytes, so a count beyond what the
  // bytes can hold is no document (and allocates nothing).
  if (!r.ok || count == 0 || count > (bytes.size() - r.at) / 5) return false;
  for (uint32_t p = 0; p < count && r.ok; ++p) {
    Paragraph para;
    para.alignment = r.Byte();
    const uint32_t runs = r.U32();
    // Bounds the run loop by the bytes left, since each run takes more than one byte.
    if (runs > bytes.size() - r.at) return false;
    for (uint32_t i = 0; i < runs && r.ok; ++i) {
      Run run;
      run.format.own = r.Byte() != 0;
      run.format.style = r.Byte();
      run.format.charset = r.Byte();
      run.format.pitch = r.Byte();
      run.format.size = static_cast<int32_t>(r.U32());
      run.format.color = static_cast<int32_t>(r.U32());
      run.format.name = r.Bytes();
      run.text = r.Bytes();
      // The fields of a format without `own` are dropped, so such runs compare equal to the
      // default format.
      if (!run.format.own) run.format = Format{};
      para.runs.push_back(std::move(run));
    }
    paragraphs.push_back(std::move(para));
  }
  // `into` is assigned only after every field was read.
  if (!r.ok) return false;
  into = FromParagraphs(paragraphs);
  return true;
}

}  // namespace basil::rich
