// The instruction set as the tools see it: every statement, expression token
// and built-in function with its mnemonic and operand layout.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/isa/codec.h"

namespace basil::isa {

struct Op {
  std::vector<uint8_t> prefix;  // opcode (and sub-opcode) or token bytes
  std::string name;
  OperandFn operands = nullptr;  // nullptr: layout not described
};

struct OpTable {
  std::vector<Op> ops;
  std::map<std::string, size_t> byName;
  std::map<std::vector<uint8_t>, size_t> byPrefix;
  void Add(std::vector<uint8_t> prefix, std::string name, OperandFn operands);
  // Sets the layout of an op added earlier (by name).
  void Describe(const std::string& name, OperandFn operands);
  const Op* Find(const std::string& name) const;
  const Op* FindPrefix(const std::vector<uint8_t>& prefix) const;
};

struct Isa {
  OpTable statements;  // prefixes: {opcode} or {0, sub-opcode}
  OpTable tokens;      // prefixes: {token}
  OpTable builtins;    // prefixes: {function number}
  Names builtinNames;  // for the byte after token 6
};

const Isa& TheIsa();

// Families add their entries here; the list is in tables.cpp.
void AddCoreOps(Isa& isa);
void AddValueOps(Isa& isa);
void AddBuiltinOps(Isa& isa);
void AddFlowOps(Isa& isa);
void AddConsoleOps(Isa& isa);
void AddSystemOps(Isa& isa);
void AddMemberOps(Isa& isa);

// Class names (30-115) for object operands and declarations.
const Names& ClassNames();
// After an object parameter's kind and slot: the member code and its
// operands (statement or query).
void ParameterMember(Codec& c, int cls, bool query);

extern const Names kParamKinds;  // value kinds, arr.KIND (13-22), record (29)

}  // namespace basil::isa
