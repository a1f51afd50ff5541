// One description of every operand layout, used both ways.
//
// Each statement, expression token and built-in function describes its
// operands once, as a function over a Codec. The assembler runs it with an
// encoding Codec (each call takes the next source item and emits its bytes);
// the disassembler runs the same function with a decoding Codec (each call
// reads bytes and prints them). Both return the value, so descriptions can
// branch on flag bytes exactly as the engine does.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace basil::isa {

// Names for the values of one operand byte (value kinds, flags, ...).
struct Names {
  std::vector<std::pair<int, std::string>> entries;
  Names(std::initializer_list<std::pair<int, std::string>> list) : entries(list) {}
  Names() = default;
  const std::string* NameOf(int value) const;
  bool ValueOf(const std::string& name, int& value) const;
};

class Codec {
 public:
  virtual ~Codec() = default;
  virtual int U8(const Names* names = nullptr) = 0;
  virtual int I16(const Names* names = nullptr) = 0;
  virtual int32_t I32() = 0;
  virtual double F32() = 0;
  virtual double F64() = 0;
  virtual void Rel() = 0;    // 32-bit jump offset, from the byte after it
  virtual void Abs() = 0;    // 32-bit absolute image position
  virtual void Expr() = 0;   // an expression closed by the end token
  virtual void Str16() = 0;  // 16-bit length, then that many bytes
  // After a call: an optional copy-back block, the byte 33 then statements
  // up to and including a leave ("copyback ... leave" in the text).
  virtual void CopyBack() = 0;
  // Fails the current description (a malformed layout).
  [[noreturn]] virtual void Invalid(const char* why) = 0;
};

// Shared layouts.
void Subscripts(Codec& c);  // count byte, then max(count, 1) expressions
void FlagList(Codec& c);    // flag byte; while not 11: expression, flag
using OperandFn = void (*)(Codec& c);

extern const Names kKinds;   // value kinds 0-9
extern const Names kFlags;   // 11 = no, 0 = yes

}  // namespace basil::isa
