// Assembly text to image bytes.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "tools/isa/asm.h"
#include "tools/isa/lexer.h"
#include "tools/isa/tables.h"

namespace basil::isa {
namespace {

// A 4-byte position or jump field whose label may be defined later in the text; Run patches every
// one after the whole text has been read.
struct Fixup {
  std::string label;
  size_t field;    // where the 4 bytes go
  int64_t base;    // jumps count from the byte after the field; -1: absolute
  int line;
};

// The encoding Codec. It walks the tokens once, appending bytes to out_ as each operand function
// asks for them, and records labels and fixups so that forward references resolve at the end.
class Assembler : public Codec {
 public:
  Assembler(const std::vector<Token>& tokens, std::string baseDir)
      : t_(tokens), baseDir_(std::move(baseDir)) {}

  std::vector<uint8_t> Run();

  // A word listed in names stands for its number. The value is returned after emitting so that
  // layouts can branch on flag bytes.
  int U8(const Names* names) override { return static_cast<int>(Emit(1, Integer(0, 255, names))); }
  // The range accepts both signed and unsigned 16-bit values, and the result is reread as signed,
  // so 65535 comes back as -1.
  int I16(const Names* names) override {
    return static_cast<int16_t>(Emit(2, Integer(-32768, 65535, names)));
  }
  int32_t I32() override { return static_cast<int32_t>(Emit(4, Integer(INT32_MIN, UINT32_MAX, nullptr))); }
  // A '#' token gives the raw bit pattern in hex; any other number is rounded to float. The stored
  // float is what gets returned, so layouts see the same value a decoder would.
  double F32() override {
    const Token& k = Next();
    uint32_t bits;
    if (k.text[0] == '#') {
      bits = static_cast<uint32_t>(Bits(k, UINT32_MAX));
    } else {
      float f = static_cast<float>(Real(k));
      std::memcpy(&bits, &f, 4);
    }
    Emit(4, bits);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  double F64() override {
    const Token& k = Next();
    uint64_t bits;
    if (k.text[0] == '#') {
      bits = Bits(k, UINT64_MAX);
    } else {
      double d = Real(k);
      std::memcpy(&bits, &d, 8);
    }
    Emit(8, bits);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  void Rel() override { Target(false); }
  void Abs() override { Target(true); }
  void Expr() override;
  // The length is capped at 32767 so that it fits a signed 16-bit field; the string's bytes follow
  // it unchanged.
  void Str16() override {
    const Token& k = Next();
    if (k.kind != Token::kString) Fail(k, "expected a string");
    if (k.text.size() > 32767) Fail(k, "string longer than 32767 bytes");
    Emit(2, k.text.size());
    out_.insert(out_.end(), k.text.begin(), k.text.end());
  }
  [[noreturn]] void Invalid(const char* why) override { Fail(Peek(), why); }
  // Acts only when the next word is copyback. It emits 33, then statements up to the first leave,
  // and that leave's own operands are encoded before the loop stops.
  void CopyBack() override {
    if (Peek().kind != Token::kWord || Peek().text != "copyback") return;
    Next();
    out_.push_back(33);
    for (;;) {
      const Token& k = Next();
      if (k.kind != Token::kWord) Fail(k, "expected a statement of the copy-back block");
      Statement(k);
      if (k.text == "leave") return;
    }
  }

 private:
  const Token& Peek() const { return t_[i_]; }
  // Once the index reaches an end token it stays there, so further reads keep returning that
  // token.
  const Token& Next() {
    const Token& k = t_[i_];
    if (k.kind != Token::kEnd) ++i_;
    return k;
  }
  [[noreturn]] static void Fail(const Token& k, const std::string& why) {
    throw AsmError(k.line, why + (k.kind == Token::kEnd ? " at the end of the text" : " at '" + k.text + "'"));
  }
  // Writes lowest byte first, so Emit(2, 0x1234) appends 34 12; negative values go in as two's
  // complement cut to the width.
  uint64_t Emit(int width, uint64_t value) {
    for (int b = 0; b < width; ++b) out_.push_back(static_cast<uint8_t>(value >> (8 * b)));
    return value;
  }
  // A name from names is tried before any parsing. strtoll with base 0 takes decimal, 0x hex and
  // leading-0 octal, while '#' patterns, trailing characters and overflow fail.
  int64_t Integer(int64_t lo, int64_t hi, const Names* names) {
    const Token& k = Next();
    int v;
    if (k.kind == Token::kWord && names && names->ValueOf(k.text, v)) return v;
    if (k.kind != Token::kNumber || k.text[0] == '#') Fail(k, "expected a number");
    errno = 0;
    char* end;
    long long value = std::strtoll(k.text.c_str(), &end, 0);
    if (errno || *end) Fail(k, "expected an integer");
    if (value < lo || value > hi) Fail(k, "number out of range");
    return value;
  }
  double Real(const Token& k) {
    if (k.kind != Token::kNumber) Fail(k, "expected a number");
    char* end;
    double d = std::strtod(k.text.c_str(), &end);
    if (*end) Fail(k, "expected a number");
    return d;
  }
  // Parses the hex digits after '#'; max keeps an F32 pattern within 32 bits.
  uint64_t Bits(const Token& k, uint64_t max) {
    char* end;
    errno = 0;
    unsigned long long v = std::strtoull(k.text.c_str() + 1, &end, 16);
    if (errno || *end || v > max) Fail(k, "bad bit pattern");
    return v;
  }
  // A word is a label: four zero bytes go out and a fixup is recorded, with a relative base at the
  // byte after the field (a field at 100 gives base 104). Any other token is stepped back over and
  // read as a literal 32-bit number.
  void Target(bool absolute) {
    const Token& k = Next();
    if (k.kind == Token::kWord) {
      fixups_.push_back({k.text, out_.size(), absolute ? -1 : static_cast<int64_t>(out_.size() + 4), k.line});
      Emit(4, 0);
    } else {
      --i_;
      I32();
    }
  }
  // Each number must lie in 0..255; the first non-number is left unread.
  void Bytes() {  // numbers until the next non-number
    while (Peek().kind == Token::kNumber) Emit(1, Integer(0, 255, nullptr));
  }
  // A label marks the current output offset; defining the same name twice fails.
  void Label(const Token& k) {
    if (!labels_.emplace(k.text, out_.size()).second) Fail(k, "label defined twice");
  }
  void OpenCode(const Token& k);
  void Statement(const Token& k);
  void Directive(const Token& k);
  std::vector<uint8_t> FileBytes(const Token& k);

  // The tokens are borrowed, so they must outlive the Assembler.
  const std::vector<Token>& t_;
  size_t i_ = 0;
  std::string baseDir_;
  std::vector<uint8_t> out_;
  std::map<std::string, size_t> labels_;
  std::vector<Fixup> fixups_;
  // Set by .raw, which suppresses the implicit empty data block.
  bool raw_ = false;
  // Becomes true once a data block is opened or supplied, so at most one is written.
  bool dataSeen_ = false;
  int64_t dataLength_ = -1;  // position of the open data block's length field
};

// Each token emits its prefix, then its operands, until ']' emits 11, the closing byte. A db
// inside an expression inserts literal bytes.
void Assembler::Expr() {
  const Token& open = Next();
  if (open.kind != Token::kOpen) Fail(open, "expected '[' to start an expression");
  for (;;) {
    const Token& k = Next();
    if (k.kind == Token::kClose) { out_.push_back(11); return; }
    if (k.kind != Token::kWord) Fail(k, "expected an expression token or ']'");
    if (k.text == "db") { Bytes(); continue; }
    const Op* op = TheIsa().tokens.Find(k.text);
    if (!op) Fail(k, "unknown expression token");
    if (!op->operands) Fail(k, "no operand layout for this token yet");
    out_.insert(out_.end(), op->prefix.begin(), op->prefix.end());
    op->operands(*this);
  }
}

// Before the first statement: close the data block, or supply an empty one.
void Assembler::OpenCode(const Token& k) {
  // The length counts from the field's first byte to the end, so it includes its own 4 bytes: an
  // empty block gives 4, the same value the implicit block writes.
  if (dataLength_ >= 0) {
    uint32_t n = static_cast<uint32_t>(out_.size() - dataLength_);
    std::memcpy(&out_[dataLength_], &n, 4);
    dataLength_ = -1;
  } else if (!dataSeen_ && !raw_) {
    out_.push_back(0);
    Emit(4, 4);
  }
  dataSeen_ = true;
}

std::vector<uint8_t> Assembler::FileBytes(const Token& k) {
  std::string path = k.text;
  if (!path.empty() && path[0] != '/') path = baseDir_ + "/" + path;
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(k, "cannot read resource file");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Handles directives and data-block words; any other word is a statement and closes the data block
// first.
void Assembler::Directive(const Token& k) {
  const std::string& d = k.text;
  if (d == ".raw") {
    if (!out_.empty()) Fail(k, ".raw must come first");
    raw_ = true;
  } else if (d == ".skip") {
    // Writes byte 10, then a 4-byte count patched after the literal bytes. The count includes the
    // field itself, so three bytes give 7.
    out_.push_back(10);
    size_t len = out_.size();
    Emit(4, 0);
    Bytes();
    uint32_t n = static_cast<uint32_t>(out_.size() - len);
    std::memcpy(&out_[len], &n, 4);
  } else if (d == ".resource") {
    const Token& what = Next();
    std::vector<uint8_t> bytes;
    if (what.kind == Token::kString) {
      bytes = FileBytes(what);
    } else if (what.kind == Token::kWord && what.text == "text") {
      const Token& s = Next();
      if (s.kind != Token::kString) Fail(s, "expected a string");
      bytes.assign(s.text.begin(), s.text.end());
    } else if (what.kind == Token::kWord && what.text == "bytes") {
      // The numbers go through Bytes for range checks, then move out of out_ so that they can
      // follow the length.
      size_t at = out_.size();
      Bytes();
      bytes.assign(out_.begin() + at, out_.end());
      out_.resize(at);
    } else {
      Fail(what, "expected a file name, 'text' or 'bytes'");
    }
    out_.push_back(18);
    Emit(4, bytes.size());
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  } else if (d == ".data") {
    // The tag defaults to 0, and the length field stays open until OpenCode closes it at the first
    // code.
    if (dataSeen_) Fail(k, "a second data block");
    int tag = 0;
    if (Peek().kind == Token::kWord && Peek().text == "tag") {
      Next();
      tag = static_cast<int>(Integer(0, 255, nullptr));
    }
    out_.push_back(static_cast<uint8_t>(tag));
    dataLength_ = static_cast<int64_t>(out_.size());
    Emit(4, 0);
    dataSeen_ = true;
  } else if (d == ".code") {
    OpenCode(k);
  } else if (d == "item") {
    // A string item always uses marker 2 followed by a 16-bit-length string; any other item takes
    // a marker byte (1 by default, never 2) and then an expression.
    if (dataLength_ < 0) Fail(k, "'item' outside a data block");
    if (Peek().kind == Token::kString) {
      out_.push_back(2);
      Str16();
    } else {
      int marker = Peek().kind == Token::kNumber ? static_cast<int>(Integer(0, 255, nullptr)) : 1;
      if (marker == 2) Fail(k, "marker 2 starts a text item");
      out_.push_back(static_cast<uint8_t>(marker));
      Expr();
    }
  } else if (d == "db") {
    // Inside a data block the bytes join it; outside one they go into code after the data block is
    // closed or supplied.
    if (dataLength_ < 0) OpenCode(k);
    Bytes();
  } else if (d == "proc") {
    // The label is placed before the 4 header bytes, which are given as numbers or filled with
    // zeros.
    OpenCode(k);
    const Token& name = Next();
    if (name.kind != Token::kWord) Fail(name, "expected the subroutine's name");
    Label(name);
    if (Peek().kind == Token::kNumber) {
      for (int b = 0; b < 4; ++b) Emit(1, Integer(0, 255, nullptr));
    } else {
      Emit(4, 0);
    }
  } else {
    OpenCode(k);
    Statement(k);
  }
}

// An entry without an operand layout fails here rather than emitting a bare prefix.
void Assembler::Statement(const Token& k) {
  const Op* op = TheIsa().statements.Find(k.text);
  if (!op) Fail(k, "unknown statement");
  if (!op->operands) Fail(k, "no operand layout for this statement yet");
  out_.insert(out_.end(), op->prefix.begin(), op->prefix.end());
  op->operands(*this);
}

std::vector<uint8_t> Assembler::Run() {
  for (;;) {
    const Token& k = Next();
    if (k.kind == Token::kEnd) break;
    if (k.kind == Token::kLabel) {
      // A label inside or before the data block closes it first, so every label lands after the
      // data block.
      if (dataLength_ >= 0 || !dataSeen_) OpenCode(k);
      Label(k);
    } else if (k.kind == Token::kWord) {
      Directive(k);
    } else {
      Fail(k, "expected a statement, directive or label");
    }
  }
  // A text with no code still gets its data block closed or supplied.
  if (dataLength_ >= 0 || !dataSeen_) OpenCode(t_.back());
  for (const Fixup& f : fixups_) {
    auto it = labels_.find(f.label);
    if (it == labels_.end()) throw AsmError(f.line, "undefined label '" + f.label + "'");
    // An absolute fixup stores the label's offset; a relative one stores the distance from its
    // base. A label at 80 and a field at 100 give 80 - 104 = -24, stored as FFFFFFE8.
    int64_t value = f.base < 0 ? static_cast<int64_t>(it->second) : static_cast<int64_t>(it->second) - f.base;
    uint32_t v = static_cast<uint32_t>(value);
    std::memcpy(&out_[f.field], &v, 4);
  }
  return out_;
}

}  // namespace

// tokens stays alive for the whole of Run, because the Assembler only borrows it.
std::vector<uint8_t> Assemble(const std::string& source, const std::string& baseDir) {
  std::vector<Token> tokens = Lex(source);
  return Assembler(tokens, baseDir).Run();
}

}  // namespace basil::isa
