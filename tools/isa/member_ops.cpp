// Object members in the tools: class names, member names and the operand
// layouts, all read from the engine's own class and member tables.
//
//   member form 0 caption [lit str "Hello"]          ; statement: class, index, member, operands
//   member.element menuitem 2 1 [lit long 3] caption [...]
//   [member form 0 width]                             ; query token
//
// Object operands: KIND CLASS INDEX, where KIND is obj (any plain index),
// param (a slot of the running routine's parameters) or elem (an element:
// array number and subscripts); listed operands put the class first:
// CLASS KIND INDEX. Lists of them end with "end"; handlers are labels.
#include "objects/classes.h"
#include "objects/member_table.h"
#include "tools/isa/tables.h"

namespace basil::isa {
namespace {

const Names kObjectKinds = {{8, "obj"}, {12, "param"}, {29, "elem"}};

Names MakeClassNames(bool withEnd) {
  Names names;
  if (withEnd) names.entries.emplace_back(11, "end");
  for (int code = 30; code <= 115; ++code)
    if (const char* name = ClassOf(code).name) names.entries.emplace_back(code, name);
  return names;
}

const Names& ListedClassNames() {
  static const Names names = MakeClassNames(true);
  return names;
}

const Names& MemberNames(int cls, bool query) {
  static Names cache[2][256];
  static bool built[2][256];
  Names& names = cache[query][cls & 0xFF];
  if (!built[query][cls & 0xFF]) {
    built[query][cls & 0xFF] = true;
    if (const MemberTable* table = BindingOf(cls).members)
      for (auto part : table->Parts())
        for (const Member& m : part)
          if (query ? m.query != nullptr : m.stmt != nullptr) names.entries.emplace_back(m.code, m.name);
  }
  return names;
}

void ObjectIndex(Codec& c, int kind) {
  if (kind == 12) {
    c.U8();
    return;
  }
  c.I16();
  if (kind == 29) Subscripts(c);
}

void Operand(Codec& c, Opd opd) {
  switch (opd) {
    case Opd::kEnd: return;
    case Opd::kNum: case Opd::kRound: case Opd::kReal: case Opd::kBool: case Opd::kEnum:
    case Opd::kText: case Opd::kValue: case Opd::kDiscard:
      c.Expr();
      return;
    case Opd::kObject: {
      const int kind = c.U8(&kObjectKinds);
      c.U8(&ClassNames());
      ObjectIndex(c, kind);
      return;
    }
    case Opd::kListed: {
      c.U8(&ClassNames());
      ObjectIndex(c, c.U8(&kObjectKinds));
      return;
    }
    case Opd::kListedList:
      while (c.U8(&ListedClassNames()) != 11) ObjectIndex(c, c.U8(&kObjectKinds));
      return;
    case Opd::kHandler: c.Abs(); return;
    case Opd::kResource: case Opd::kByte: c.U8(); return;
    case Opd::kItems: FlagList(c); return;
    case Opd::kShapeSource:
      if (c.U8() == 18) c.U8();
      else c.Expr();
      return;
    case Opd::kArrayStart: {
      const int marker = c.U8();
      c.U8(&kKinds);
      if (marker == 3) c.I16();
      else c.U8();
      Subscripts(c);
      return;
    }
    case Opd::kRecordField: {
      const int marker = c.U8();
      c.I16();
      if (marker == 38) Subscripts(c);
      c.U8();
      c.I16();
      return;
    }
    case Opd::kByteArray:
      if (c.I16() == -1) c.U8();
      return;
    case Opd::kSameClass: ObjectIndex(c, c.U8(&kObjectKinds)); return;
    case Opd::kPutValue:
      if (c.U8() == 1) c.Expr();
      return;
    case Opd::kItemNum: case Opd::kItemRound: case Opd::kItemReal: case Opd::kItemText:
      c.U8();
      c.Expr();
      return;
  }
}

void MemberCodeAndOperands(Codec& c, int cls, bool query) {
  const int code = c.U8(&MemberNames(cls, query));
  const MemberTable* table = BindingOf(cls).members;
  const Member* row = table ? (query ? table->QueryOf(code) : table->Statement(code)) : nullptr;
  if (!row) return;
  for (Opd opd : query ? row->queryOps : row->stmtOps) Operand(c, opd);
}

template <bool Query> void ObjectMember(Codec& c) {
  const int cls = c.U8(&ClassNames());
  c.I16();
  MemberCodeAndOperands(c, cls, Query);
}

template <bool Query> void ElementMember(Codec& c) {
  const int cls = c.U8(&ClassNames());
  c.I16();
  Subscripts(c);
  MemberCodeAndOperands(c, cls, Query);
}

}  // namespace

const Names& ClassNames() {
  static const Names names = MakeClassNames(false);
  return names;
}

void ParameterMember(Codec& c, int cls, bool query) { MemberCodeAndOperands(c, cls, query); }

void AddMemberOps(Isa& isa) {
  isa.statements.Describe("member", ObjectMember<false>);
  isa.statements.Describe("member.element", ElementMember<false>);
  isa.tokens.Describe("member", ObjectMember<true>);
  isa.tokens.Describe("member.element", ElementMember<true>);
}

}  // namespace basil::isa
