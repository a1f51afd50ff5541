// Layouts of declarations, assignments and the operand tokens.
#include <map>

#include "tools/isa/tables.h"

namespace basil::isa {

// Array kinds are the value kind plus 13, so 2 short becomes 15 arr.short; codes 10-12 and 23-28
// have no name here.
const Names kParamKinds = {
    {0, "str"},  {1, "byte"},   {2, "short"},  {3, "long"},   {4, "word"},
    {5, "dword"}, {6, "single"}, {7, "double"}, {8, "fixed"},  {9, "variant"},
    {13, "arr.str"}, {14, "arr.byte"}, {15, "arr.short"}, {16, "arr.long"}, {17, "arr.word"},
    {18, "arr.dword"}, {19, "arr.single"}, {20, "arr.double"}, {21, "arr.fixed"}, {22, "arr.variant"},
    {29, "record"}};

namespace {

const Names kForms = {{1, "scalar"}, {3, "array"}};
const Names kKeep = {{0, "new"}, {1, "keep"}};
const Names kRange = {{9, "to"}, {0, "upper"}};
const Names kMore = {{11, "end"}, {0, "more"}};
const Names kRecordOps = {{0, "declare"}, {63, "assign"}};
const Names kFieldMarker = {{63, "assign"}};
const Names kCopySource = {{12, "param"}, {37, "record"}, {38, "element"}};
const Names kRecordMarker = {{37, "record"}, {38, "element"}};
const Names kFieldOf = {{1, "of"}};
const Names kFieldRef = {{37, "field"}};
const Names kBoundFrom = {{12, "param"}, {0, "array"}};

// Covers arr.byte (14) through arr.fixed (21), leaving out arr.str and arr.variant.
bool ArrayField(int kind) { return kind >= 14 && kind <= 21; }

// Kind bytes that may also name an object class.
const Names& WithClasses(const Names& kinds) {
  // Cached by table address: the first call copies the given kinds and appends every class name,
  // and later calls return the same joined table.
  static std::map<const Names*, Names> joined;
  auto [it, fresh] = joined.try_emplace(&kinds, kinds);
  if (fresh)
    for (auto& entry : ClassNames().entries) it->second.entries.push_back(entry);
  return it->second;
}

// A bounds list: per dimension an expression, "to" and an upper bound or
// "upper", then "more" or "end".
void BoundsList(Codec& c) {
  // At least one dimension is read. For example, expr, 9, expr, 0, expr, 0, 11 reads a dimension
  // with a "to" bound, then an upper-only one, then stops.
  for (;;) {
    c.Expr();
    if (c.U8(&kRange) == 9) c.Expr();
    if (c.U8(&kMore) == 11) return;
  }
}

// Kind or class codes after which a scalar declaration has no number or further operands.
bool NoScalarObject(int code) {
  return (code >= 10 && code <= 29) || code == 67 || code == 73 || code == 77 || code == 78 ||
         code == 81 || code == 82 || code == 85 || (code >= 87 && code <= 99) || code == 103 || code > 115;
}

void Declare(Codec& c) {
  c.U8(&kKeep);
  int form = c.U8(&kForms);
  if (form == 1) {
    int kind = c.U8(&WithClasses(kKinds));
    if (NoScalarObject(kind)) return;
    c.I16();
    // Only fixed (8) carries an extra expression after the number.
    if (kind == 8) c.Expr();
  } else if (form == 3) {
    BoundsList(c);
    int kind = c.U8(&WithClasses(kKinds));
    c.I16();
    if (kind == 8) c.Expr();
  }
}

void Redeclare(Codec& c) {
  c.U8();
  BoundsList(c);
  c.U8(&kKeep);
  int kind = c.U8(&WithClasses(kKinds));
  c.I16();
  if (kind == 8) c.Expr();
}

void FillArray(Codec& c) {
  int kind = c.U8(&kKinds);
  c.I16();
  // The flag list, read until the no marker 11, follows only value kinds 0-7.
  if (kind <= 7) FlagList(c);
}

// A field list: field kinds with their operands up to "end".
void FieldList(Codec& c) {
  static const Names kinds = {{0, "array"}, {1, "byte"},   {2, "short"},  {3, "long"},
                               {4, "word"},  {5, "dword"},  {6, "single"}, {7, "double"},
                               {8, "fixed"}, {11, "end"}};
  for (;;) {
    int kind = c.U8(&kinds);
    if (kind == 11) return;
    // Kinds 1-7 carry nothing and 8 carries one expression. 0, and any other byte except 11, reads
    // a bounds list, an element kind, a number and, for arr.fixed (21), an expression.
    if (kind >= 1 && kind <= 7) continue;
    if (kind == 8) { c.Expr(); continue; }
    BoundsList(c);
    int element = c.U8(&kParamKinds);
    c.I16();
    if (element == 21) c.Expr();
  }
}

// After a field kind and number: array-field subscripts, then the value.
void FieldValue(Codec& c, int kind) {
  if (ArrayField(kind)) Subscripts(c);
  // Array fields read subscripts and then a value, and kinds 1-8 read only a value; str, variant,
  // arr.str, arr.variant and record read nothing more.
  if (ArrayField(kind) || (kind >= 1 && kind <= 8)) c.Expr();
}

void FieldAssignment(Codec& c) {
  int kind = c.U8(&kParamKinds);
  c.I16();
  FieldValue(c, kind);
}

void Record(Codec& c) {
  int what = c.U8(&kRecordOps);
  // Declaring (0) reads keep and form, then a bounds list for any form but scalar (1), then the
  // number and the fields; assigning (63) reads the record number and one field assignment; any
  // other byte reads nothing more.
  if (what == 0) {
    c.U8(&kKeep);
    if (c.U8(&kForms) == 1) {
      c.I16();
    } else {
      BoundsList(c);
      c.I16();
    }
    FieldList(c);
  } else if (what == 63) {
    c.I16();
    FieldAssignment(c);
  }
}

void RecordElement(Codec& c) {
  // Without the assign marker 63, the element form reads nothing more.
  if (c.U8(&kFieldMarker) != 63) return;
  c.I16();
  Subscripts(c);
  FieldAssignment(c);
}

void CopySource(Codec& c) {
  int marker = c.U8(&kCopySource);
  // A param source is only a slot byte; record (37) reads a number, and element (38) or any other
  // marker reads a number and subscripts.
  if (marker == 12) { c.U8(); return; }
  c.I16();
  if (marker != 37) Subscripts(c);
}

void CopyRecord(Codec& c) { c.U8(); c.I16(); CopySource(c); }
void CopyRecordToElement(Codec& c) { c.U8(); c.I16(); Subscripts(c); CopySource(c); }

void KindIndexValue(Codec& c) { c.U8(&kKinds); c.I16(); c.Expr(); }

void AssignElement(Codec& c) {
  int kind = c.U8(&kKinds);
  c.I16();
  // Kinds above 9 stop after the number, with no subscripts or value.
  if (kind > 9) return;
  Subscripts(c);
  c.Expr();
}

void AssignParameter(Codec& c) {
  int kind = c.U8(&WithClasses(kParamKinds));
  c.U8();
  // Value kinds 0-9 take one expression. Array kinds 13-22 take subscripts and a value, except
  // arr.fixed (21), which stops. A record (29) needs field marker 37 and then assign marker 63
  // before its field assignment. Every other code, class codes included, goes to ParameterMember
  // as a statement.
  if (kind <= 9) { c.Expr(); return; }
  if (kind >= 13 && kind <= 22) {
    if (kind == 21) return;
    Subscripts(c);
    c.Expr();
    return;
  }
  if (kind == 29) {
    if (c.U8(&kFieldRef) != 37 || c.U8(&kFieldMarker) != 63) return;
    FieldAssignment(c);
    return;
  }
  ParameterMember(c, kind, false);
}
void OneExpression(Codec& c) { c.Expr(); }

// Tokens.
void KindIndex(Codec& c) { c.U8(&kKinds); c.I16(); }

void ElementToken(Codec& c) {
  int kind = c.U8(&kKinds);
  c.I16();
  if (kind <= 9) Subscripts(c);
}

void FieldRef(Codec& c) {
  int kind = c.U8(&kParamKinds);
  c.I16();
  if (ArrayField(kind)) Subscripts(c);
}

void ParameterToken(Codec& c) {
  int kind = c.U8(&WithClasses(kParamKinds));
  c.U8();
  // Kinds 0-7 and 9 read nothing after the slot, and 13-20 and 22 read subscripts. A record reads
  // a field reference only after marker 37. The remaining codes, class codes included, go to
  // ParameterMember as a query.
  if (kind <= 7 || kind == 9) return;
  if ((kind >= 13 && kind <= 20) || kind == 22) { Subscripts(c); return; }
  if (kind == 29) {
    if (c.U8(&kFieldRef) == 37) FieldRef(c);
    return;
  }
  ParameterMember(c, kind, true);
}

void FieldToken(Codec& c) {
  c.I16();
  // Without the of marker (1), the token ends after its number.
  if (c.U8(&kFieldOf) != 1) return;
  FieldRef(c);
}

void ElementFieldToken(Codec& c) { c.I16(); Subscripts(c); FieldRef(c); }

void RecordSizeToken(Codec& c) {
  int marker = c.U8(&kRecordMarker);
  c.I16();
  // Record (37) is a number alone; element (38) adds subscripts.
  if (marker != 37) Subscripts(c);
}

void RecordAddressToken(Codec& c) { c.I16(); }
void ElementAddressToken(Codec& c) { c.I16(); Subscripts(c); }

void Bound(Codec& c) {
  // The param form reads a slot byte and a kind, and any other marker reads a kind and a number;
  // both end with one expression.
  if (c.U8(&kBoundFrom) == 12) {
    c.U8();
    c.U8(&kKinds);
  } else {
    c.U8(&kKinds);
    c.I16();
  }
  c.Expr();
}

}  // namespace

void AddValueOps(Isa& isa) {
  auto& s = isa.statements;
  s.Describe("declare", Declare);
  s.Describe("redim", Redeclare);
  s.Describe("fillarray", FillArray);
  s.Describe("record", Record);
  s.Describe("record.element", RecordElement);
  s.Describe("copyrecord", CopyRecord);
  s.Describe("copyrecord.element", CopyRecordToElement);
  s.Describe("assign.global", KindIndexValue);
  s.Describe("assign.local", KindIndexValue);
  s.Describe("assign.element", AssignElement);
  s.Describe("assign.param", AssignParameter);
  s.Describe("setresult", OneExpression);
  s.Describe("settemp.a", OneExpression);
  s.Describe("settemp.b", OneExpression);
  auto& t = isa.tokens;
  t.Describe("var", KindIndex);
  t.Describe("local", KindIndex);
  t.Describe("elem", ElementToken);
  t.Describe("param", ParameterToken);
  t.Describe("field", FieldToken);
  t.Describe("elemfield", ElementFieldToken);
  t.Describe("recsize", RecordSizeToken);
  t.Describe("recaddr", RecordAddressToken);
  t.Describe("elemaddr", ElementAddressToken);
  isa.builtins.Describe("lbound", Bound);
  isa.builtins.Describe("ubound", Bound);
}

}  // namespace basil::isa
