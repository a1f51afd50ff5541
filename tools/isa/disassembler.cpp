// Image bytes to assembly text that reassembles to the same bytes.
//
// Code is swept linearly from the first opcode. A first sweep finds the
// jump targets and the subroutine entries (absolute call targets); later
// sweeps honour the 4-byte headers of those entries, until the set of
// entries settles. Whatever does not decode (a truncated statement, an
// operand layout that does not fit) is written as raw bytes.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/loader.h"
#include "tools/isa/asm.h"
#include "tools/isa/lexer.h"
#include "tools/isa/tables.h"

namespace basil::isa {
namespace {

// Thrown when a read would pass the limit, a length is negative, a layout calls Invalid, or a
// statement has no layout. DecodeStatement and DataItems catch it and fall back to raw bytes.
struct DecodeFail {};

// The targets seen during a sweep. rel holds each relative target (the position after the offset
// plus the offset), and abs holds each absolute call target.
struct Targets {
  std::set<int64_t> rel, abs;
};

// A Codec that reads operands from the image and appends each one as a word to text_. The starts_
// and procs_ sets are null in the early sweeps, so targets print as plain numbers until the labels
// are known.
class Decoder : public Codec {
 public:
  // pos is the first byte after the opcode prefix, and every read must end at or before limit.
  Decoder(const std::vector<uint8_t>& image, int64_t pos, int64_t limit, Targets& found,
          const std::set<int64_t>* starts, const std::set<int64_t>* procs)
      : b_(image), pos_(pos), limit_(limit), found_(found), starts_(starts), procs_(procs) {}

  int64_t pos() const { return pos_; }
  const std::string& text() const { return text_; }
  // Words are joined by single spaces, with none before the first.
  void Word(const std::string& w) { if (!text_.empty()) text_ += ' '; text_ += w; }

  // With a name table, a value that has a name prints as that name; otherwise it prints in
  // decimal.
  int U8(const Names* names) override {
    uint8_t v = Take<uint8_t>();
    Value(v, names);
    return v;
  }
  int I16(const Names* names) override {
    int16_t v = Take<int16_t>();
    Value(v, names);
    return v;
  }
  int32_t I32() override {
    int32_t v = Take<int32_t>();
    Word(std::to_string(v));
    return v;
  }
  // A finite float prints with 9 significant digits, enough to get the same float back. Infinities
  // and NaNs print as '#' and the raw bits in hex, so their exact bits survive reassembly.
  double F32() override {
    uint32_t bits = Take<uint32_t>();
    float f;
    std::memcpy(&f, &bits, 4);
    char t[40];
    if (std::isfinite(f)) std::snprintf(t, sizeof t, "%.9g", f);
    else std::snprintf(t, sizeof t, "#%08" PRIX32, bits);
    Word(t);
    return f;
  }
  double F64() override {
    uint64_t bits = Take<uint64_t>();
    double d;
    std::memcpy(&d, &bits, 8);
    char t[40];
    if (std::isfinite(d)) std::snprintf(t, sizeof t, "%.17g", d);
    else std::snprintf(t, sizeof t, "#%016" PRIX64, bits);
    Word(t);
    return d;
  }
  // pos_ is already past the 4-byte field, so the offset counts from there. For example, a field
  // at 100 leaves pos_ at 104, and an offset of -20 targets 84.
  void Rel() override {
    int32_t offset = Take<int32_t>();
    int64_t target = pos_ + offset;
    found_.rel.insert(target);
    Target(target, offset);
  }
  // The stored value is the target itself, so the raw word printed is the same number.
  void Abs() override {
    int32_t target = Take<int32_t>();
    found_.abs.insert(target);
    Target(target, target);
  }
  void Expr() override;
  // Reads a 16-bit length and then that many bytes. A negative length, or bytes running past the
  // limit, fails the whole statement.
  void Str16() override {
    int16_t n = Take<int16_t>();
    if (n < 0) throw DecodeFail{};
    Need(n);
    Word(Quote(std::string(b_.begin() + pos_, b_.begin() + pos_ + n)));
    pos_ += n;
  }
  [[noreturn]] void Invalid(const char*) override { throw DecodeFail{}; }
  void CopyBack() override;

 private:
  // Both a negative count and a read past limit_ abort the decode.
  void Need(int64_t n) { if (n < 0 || pos_ + n > limit_) throw DecodeFail{}; }
  template <class T> T Take() {
    Need(sizeof(T));
    T v;
    std::memcpy(&v, b_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  void Value(int v, const Names* names) {
    const std::string* name = names ? names->NameOf(v) : nullptr;
    Word(name ? *name : std::to_string(v));
  }
  // A subroutine entry wins over a plain statement start, printing as S plus the position. Any
  // other target keeps its raw value, an offset or an address, so reassembly yields the same
  // bytes.
  void Target(int64_t target, int64_t raw) {
    if (procs_ && procs_->count(target)) Word("S" + std::to_string(target));
    else if (starts_ && starts_->count(target)) Word("L" + std::to_string(target));
    else Word(std::to_string(raw));
  }

  const std::vector<uint8_t>& b_;
  int64_t pos_, limit_;
  Targets& found_;
  const std::set<int64_t>* starts_;
  const std::set<int64_t>* procs_;
  std::string text_;
};

// Reads tokens until the byte 11, which closes the bracket. A token with no layout is kept as "db
// N" and decoding goes on with the next byte, so one unknown token does not fail the statement.
void Decoder::Expr() {
  Word("[");
  for (;;) {
    uint8_t t = Take<uint8_t>();
    if (t == 11) break;
    const Op* op = TheIsa().tokens.FindPrefix({t});
    if (!op || !op->operands) {  // the engine skips a token it does not know
      Word("db " + std::to_string(t));
      continue;
    }
    Word(op->name);
    op->operands(*this);
  }
  text_ += " ]";
}

// Decodes the statement at `pos` into `text`; returns its end.
int64_t DecodeOne(const std::vector<uint8_t>& b, int64_t pos, Targets& found, const std::set<int64_t>* starts,
                  const std::set<int64_t>* procs, std::string& text, std::string& name);

// The copy-back tail is optional and present only when the next byte is 33. After it, whole
// statements are decoded one after another, and the tail ends after the first one named leave.
void Decoder::CopyBack() {
  if (pos_ >= limit_ || b_[pos_] != 33) return;
  ++pos_;
  Word("copyback");
  for (;;) {
    std::string text, name;
    pos_ = DecodeOne(b_, pos_, found_, starts_, procs_, text, name);
    Word(text);
    if (name == "leave") return;
  }
}

// One line of output: a decoded statement, a 4-byte subroutine header, or a single raw byte.
struct Item {
  enum Kind { kStatement, kProc, kRaw } kind;
  int64_t pos, end;
  std::string text;
};

// Opcode 0 takes a second byte as its sub-opcode, so the prefix is one or two bytes long. A
// missing layout throws, which turns mnemonics that were registered but never described into raw
// bytes.
int64_t DecodeOne(const std::vector<uint8_t>& b, int64_t pos, Targets& found, const std::set<int64_t>* starts,
                  const std::set<int64_t>* procs, std::string& text, std::string& name) {
  int64_t size = static_cast<int64_t>(b.size());
  if (pos >= size) throw DecodeFail{};
  std::vector<uint8_t> prefix{b[pos]};
  if (b[pos] == 0) {
    if (pos + 1 >= size) throw DecodeFail{};
    prefix.push_back(b[pos + 1]);
  }
  const Op* op = TheIsa().statements.FindPrefix(prefix);
  if (!op || !op->operands) throw DecodeFail{};
  Decoder body(b, pos + static_cast<int64_t>(prefix.size()), size, found, starts, procs);
  body.Word(op->name);
  op->operands(body);
  text = body.text();
  name = op->name;
  return body.pos();
}

// Decodes the statement at `pos`; returns false when it does not decode.
bool DecodeStatement(const std::vector<uint8_t>& b, int64_t pos, Targets& found,
                     const std::set<int64_t>* starts, const std::set<int64_t>* procs, Item& item) {
  // Converts a decode failure into false, leaving item untouched.
  try {
    std::string text, name;
    int64_t end = DecodeOne(b, pos, found, starts, procs, text, name);
    item = {Item::kStatement, pos, end, text};
    return true;
  } catch (DecodeFail&) {
    return false;
  }
}

// A linear walk from start to the end of the image. After a statement that fails, only one byte is
// written raw and decoding retries at the next byte, so the walk can fall back into step with real
// statements.
std::vector<Item> Sweep(const std::vector<uint8_t>& b, int64_t start, const std::set<int64_t>& procs,
                        Targets& found, const std::set<int64_t>* starts) {
  std::vector<Item> items;
  int64_t pos = start, size = static_cast<int64_t>(b.size());
  while (pos < size) {
    // A header is reserved only when all 4 of its bytes lie inside the image, and only when the
    // walk lands exactly on the entry.
    if (procs.count(pos) && pos + 4 <= size) {
      items.push_back({Item::kProc, pos, pos + 4, ""});
      pos += 4;
      continue;
    }
    Item item;
    if (DecodeStatement(b, pos, found, starts, &procs, item)) {
      items.push_back(item);
      pos = item.end;
    } else {
      items.push_back({Item::kRaw, pos, pos + 1, ""});
      ++pos;
    }
  }
  return items;
}

// Writes decimal bytes, 16 to a line, with each further line indented two spaces. For example, 20
// bytes give one line of 16 and a second line of 4.
std::string Bytes(const std::vector<uint8_t>& b, int64_t from, int64_t to) {
  std::string s;
  for (int64_t i = from; i < to; ++i) {
    if ((i - from) % 16 == 0) s += (i == from ? "" : "\n  ");
    else s += ' ';
    s += std::to_string(b[i]);
  }
  return s;
}

// The data block's items; raw bytes for whatever does not decode.
void DataItems(const std::vector<uint8_t>& b, int64_t from, int64_t to, std::string& out) {
  // Each item starts with a marker byte. Marker 2 is followed by a length-prefixed string. Any
  // other marker is followed by an expression, and a marker other than 1 is printed before it. At
  // the first failure the rest of the block is dumped as db and decoding stops.
  Targets ignored;
  int64_t pos = from;
  while (pos < to) {
    // Reads start after the marker and must end inside the data block.
    Decoder d(b, pos + 1, to, ignored, nullptr, nullptr);
    try {
      uint8_t marker = b[pos];
      d.Word("item");
      if (marker == 2) {
        d.Str16();
      } else {
        if (marker != 1) d.Word(std::to_string(marker));
        d.Expr();
      }
      out += "  " + d.text() + "\n";
      pos = d.pos();
    } catch (DecodeFail&) {
      out += "  db " + Bytes(b, pos, to) + "\n";
      return;
    }
  }
}

}  // namespace

std::string Disassemble(const std::vector<uint8_t>& b) {
  // The preamble, checked as the loader checks it.
  Runtime probe;
  std::string error;
  // An image the loader rejects is written whole as raw bytes.
  if (!LoadImage(probe, b, error)) return ".raw\ndb " + Bytes(b, 0, static_cast<int64_t>(b.size())) + "\n";
  std::string out;
  int64_t pos = 0;
  // In these sections the 4-byte length n counts its own bytes. For example, n = 6 leaves 2
  // payload bytes at pos+5 and pos+6, and the next section starts at pos+7.
  while (b[pos] == 10) {
    int32_t n;
    std::memcpy(&n, &b[pos + 1], 4);
    out += ".skip";
    if (n > 4) out += " " + Bytes(b, pos + 5, pos + 1 + n);
    out += "\n";
    pos += 1 + n;
  }
  // In resource sections the length counts only the payload, hence the 5 + n step.
  while (b[pos] == 18) {
    int32_t n;
    std::memcpy(&n, &b[pos + 1], 4);
    out += ".resource bytes " + Bytes(b, pos + 5, pos + 5 + n) + "\n";
    pos += 5 + n;
  }
  // A tag of 0 is left implicit; any other tag is written out.
  out += b[pos] == 0 ? ".data\n" : ".data tag " + std::to_string(b[pos]) + "\n";
  // The data block runs from the loader's dataOrigin up to its pos, where code begins.
  DataItems(b, probe.dataOrigin, probe.pos, out);
  out += ".code\n";
  int64_t code = probe.pos;

  // Settle the subroutine entries, then print with labels.
  std::set<int64_t> procs;
  Targets found;
  std::vector<Item> items;
  // Reserving a header shifts how the bytes that follow decode, and that can change which calls
  // are found. So the sweep repeats, at most 6 times, until the entries within the code (with room
  // for a header) match the set used for that sweep.
  for (int round = 0; round < 6; ++round) {
    found = {};
    items = Sweep(b, code, procs, found, nullptr);
    std::set<int64_t> next;
    for (int64_t t : found.abs)
      if (t >= code && t + 4 <= static_cast<int64_t>(b.size())) next.insert(t);
    if (next == procs) break;
    procs = next;
  }
  // Every item start, so targets that land on one can print as L labels.
  std::set<int64_t> starts;
  for (const Item& it : items) starts.insert(it.pos);
  // Only entries the sweep actually landed on and reserved a header for.
  std::set<int64_t> entries;
  for (const Item& it : items)
    if (it.kind == Item::kProc) entries.insert(it.pos);
  Targets again;
  // The final sweep, in which targets now print as S and L names.
  items = Sweep(b, code, entries, again, &starts);
  for (const Item& it : items) {
    if (it.kind == Item::kProc) {
      out += "\nproc S" + std::to_string(it.pos);
      // An all-zero header is written as just the proc line; any other header also lists its 4
      // bytes.
      if (b[it.pos] | b[it.pos + 1] | b[it.pos + 2] | b[it.pos + 3]) out += " " + Bytes(b, it.pos, it.pos + 4);
      out += "\n";
      continue;
    }
    // Labels come from the last settling round. A relative target, or an absolute target that is
    // not a proc entry, gets a label line before its item.
    if (found.rel.count(it.pos) || (found.abs.count(it.pos) && !entries.count(it.pos)))
      out += "L" + std::to_string(it.pos) + ":\n";
    if (it.kind == Item::kRaw) out += "  db " + std::to_string(b[it.pos]) + "\n";
    else out += "  " + it.text + "\n";
  }
  return out;
}

// The image is either appended to an ELF engine and found through the trailer, or the whole file
// when it is not ELF. An ELF file with nothing after its contents, or with no usable trailer,
// gives false.
bool ImageOfFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& image) {
  uint64_t elfEnd = ElfContentsEnd(file);
  if (elfEnd != 0 && file.size() <= elfEnd) return false;  // an engine with nothing appended
  std::string error;
  uint32_t trailer;
  if (ExtractImage(file, image, error, trailer) && trailer != 0) return true;
  if (elfEnd != 0) return false;
  // ExtractImage may have written to image, so the whole file is copied over it.
  image = file;  // no trailer that fits: a bare image
  return !image.empty();
}

}  // namespace basil::isa
