/*
 * Finds a member by name in the object's class table and runs its statement or query with operands
 * given directly as values. A query's result goes onto a fresh EvalStack, and the last number or
 * text pushed becomes the answer.
 */
#include "objects/member_access.h"

#include "eval/evaluate.h"
#include "objects/object.h"

namespace basil {
namespace {

// Searches every part in order and returns the first named row whose statement or query exists;
// nameless rows never match.
const Member* Row(int code, std::string_view name, bool query) {
  const MemberTable* table = BindingOf(code).members;
  if (!table) return nullptr;
  for (std::span<const Member> part : table->Parts())
    for (const Member& m : part)
      if (m.name && name == m.name && (query ? m.query != nullptr : m.stmt != nullptr)) return &m;
  return nullptr;
}

// Operands past kMaxOperands are dropped, and item lists, object references and extra numbers stay
// empty.
void Fill(MemberCall& call, std::initializer_list<MemberValue> operands) {
  int i = 0;
  for (const MemberValue& v : operands) {
    if (i >= kMaxOperands) break;
    call.args[i].num = v.num;
    call.args[i].text = v.text;
    call.args[i].isText = v.isText;
    ++i;
  }
}

// Runs the query into a stack of its own; false without one.
bool Query(Runtime& rt, Object& o, std::string_view name, std::initializer_list<MemberValue> operands,
           EvalStack& s) {
  const Member* row = Row(o.cls, name, true);
  if (!row) return false;
  MemberCall call{rt, o, *row};
  call.stack = &s;
  Fill(call, operands);
  row->query(call);
  return true;
}

}  // namespace

bool HasMember(const Object& o, std::string_view name, bool query) { return Row(o.cls, name, query) != nullptr; }

bool SetMember(Runtime& rt, Object& o, std::string_view name, std::initializer_list<MemberValue> operands) {
  const Member* row = Row(o.cls, name, false);
  if (!row) return false;
  MemberCall call{rt, o, *row};
  Fill(call, operands);
  row->stmt(call);
  return true;
}

std::optional<double> MemberNumber(Runtime& rt, Object& o, std::string_view name,
                                   std::initializer_list<MemberValue> operands) {
  EvalStack s;
  // The last number pushed is the answer; a query that pushed no number gives nullopt.
  if (!Query(rt, o, name, operands, s) || s.nn == 0) return std::nullopt;
  return s.num[s.nn - 1];
}

std::optional<Str> MemberText(Runtime& rt, Object& o, std::string_view name,
                              std::initializer_list<MemberValue> operands) {
  EvalStack s;
  if (!Query(rt, o, name, operands, s) || s.ns == 0) return std::nullopt;
  return s.str[s.ns - 1];
}

}  // namespace basil
