/*
 * Holds the lookups behind the instruction tables and builds them once. Names maps values and
 * names both ways by linear scan, so the first matching entry wins. OpTable keeps its ops in a
 * vector with two index maps, one by name and one by prefix. Add fills both maps, while Describe
 * only attaches a layout to a name already added and silently ignores any other name, so a family
 * that describes an op must run after the family that adds it. TheIsa runs the families in list
 * order on its first call.
 */
#include "tools/isa/tables.h"

namespace basil::isa {

const std::string* Names::NameOf(int value) const {
  for (auto& [v, n] : entries)
    if (v == value) return &n;
  return nullptr;
}

bool Names::ValueOf(const std::string& name, int& value) const {
  for (auto& [v, n] : entries)
    if (n == name) return value = v, true;
  return false;
}

const Names kKinds = {{0, "str"},    {1, "byte"},   {2, "short"}, {3, "long"},  {4, "word"},
                      {5, "dword"},  {6, "single"}, {7, "double"}, {8, "fixed"}, {9, "variant"}};
const Names kFlags = {{11, "no"}, {0, "yes"}};

void Subscripts(Codec& c) {
  int n = c.U8();
  // A count of 0 still reads one expression.
  for (int i = 0; i < (n < 1 ? 1 : n); ++i) c.Expr();
}

void FlagList(Codec& c) {
  while (c.U8(&kFlags) != 11) c.Expr();
}

void OpTable::Add(std::vector<uint8_t> prefix, std::string name, OperandFn operands) {
  byName[name] = ops.size();
  byPrefix[prefix] = ops.size();
  ops.push_back({std::move(prefix), std::move(name), operands});
}

void OpTable::Describe(const std::string& name, OperandFn operands) {
  auto it = byName.find(name);
  if (it != byName.end()) ops[it->second].operands = operands;
}

const Op* OpTable::Find(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : &ops[it->second];
}

const Op* OpTable::FindPrefix(const std::vector<uint8_t>& prefix) const {
  auto it = byPrefix.find(prefix);
  return it == byPrefix.end() ? nullptr : &ops[it->second];
}

// Adding a family: write its Add function and list it here.
static void (*const kFamilies[])(Isa&) = {
    AddCoreOps,
    AddValueOps,
    AddBuiltinOps,
    AddFlowOps,
    AddConsoleOps,
    AddSystemOps,
    AddMemberOps,
};

const Isa& TheIsa() {
  static const Isa* isa = [] {
    auto* built = new Isa();
    for (auto family : kFamilies) family(*built);
    return built;
  }();
  return *isa;
}

}  // namespace basil::isa
