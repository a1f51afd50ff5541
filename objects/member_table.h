// Member tables: one declarative table per class, read by the registry (to
// run member statements and queries), the assembler and the disassembler
// (for member names and operand layouts) and the tests.
//
// A row names a member code, its assembler name, and for its statement and
// its query the operands they read (in image order) and the short function
// that acts. The registry reads the operands the row lists, then calls the
// function with them; a member with no row does nothing and reads nothing.
#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/runtime.h"

namespace basil {

struct EvalStack;
struct Object;

// How one operand stands in the image and what its value becomes.
enum class Opd : uint8_t {
  kEnd,         // no more operands
  kNum,         // expression: truncated toward zero to 32 bits
  kRound,       // expression: rounded half to even to 32 bits
  kReal,        // expression: the number as it is
  kBool,        // expression: the truncated number's low 8 bits, non-zero = 1
  kEnum,        // expression: the truncated number's low 8 bits
  kText,        // expression: its text (empty for a number)
  kValue,       // expression: a number or a text, whichever it gives
  kDiscard,     // expression: evaluated, value unused
  kObject,      // object operand: kind byte, class byte, slot or index (+ subscripts)
  kListed,      // listed object operand: class byte first, then as kObject
  kListedList,  // listed object operands until the byte 11 in place of a class
  kHandler,     // 4 bytes: an image position
  kResource,    // 1 byte: an embedded resource number
  kByte,        // 1 byte, kept in the operand's number
  kItems,       // item list: (ignored byte, expression) pairs ended by the byte 11
  kShapeSource, // 1 byte: 18 then a resource byte, else an expression (a file name)
  kArrayStart,  // an array element to start at: marker byte (3: a global array, else a
                // parameter), kind byte, int16 array number or a parameter slot byte,
                // subscripts; gives the kind (ref.cls), the number (ref.index) and the
                // element's position in its store (num)
  kRecordField, // an array field of a record: marker byte (37 a record, 38 a record-array
                // element), int16 record or array number, subscripts (38 only), field kind
                // byte, int16 field number; gives the field kind (ref.cls, 0 for a marker
                // that names no record), the record instance (ref.index), the element's
                // number within its array (num, -1 for a record) and the field (extra)
  kByteArray,   // int16 array number, -1: a parameter slot byte follows that holds it (num)
  kSameClass,   // object of the member's own class: kind byte, then slot or index (+ subscripts), no class byte
  kPutValue,    // 1 byte; when it is 1 an expression follows (isText tells which kind): num 1 and the value
                // in extra/text, else num 0
  kItemNum,     // list item: one ignored byte, then an expression truncated toward zero to 32 bits
  kItemRound,   // list item: one ignored byte, then an expression rounded half to even to 32 bits
  kItemReal,    // list item: one ignored byte, then an expression, the number as it is
  kItemText,    // list item: one ignored byte, then an expression's text
};

inline constexpr int kMaxOperands = 16;
using Operands = std::array<Opd, kMaxOperands>;

// An object named by an operand: class code and index, not yet looked up.
struct ObjRef {
  uint8_t cls = 0;
  int32_t index = 0;
};

// One operand's value.
struct Operand {
  double num = 0;
  Str text;
  bool isText = false;
  ObjRef ref;
  int32_t extra = 0;  // a second number some operand kinds give (a record field's number)
};

struct Member;

// What a member function gets: the object, the row, the operands read.
struct MemberCall {
  MemberCall(Runtime& r, Object& o, const Member& m) : rt(r), self(o), row(m) {}
  Runtime& rt;
  Object& self;
  const Member& row;
  Operand args[kMaxOperands];
  std::vector<Operand> items; // the item list's values, in order
  std::vector<ObjRef> refs;   // the listed objects of a list
  EvalStack* stack = nullptr; // queries: where the result goes

  int32_t Int(int i) const { return static_cast<int32_t>(args[i].num); }
  double Num(int i) const { return args[i].num; }
  bool Bool(int i) const { return args[i].num != 0; }
  const Str& Text(int i) const { return args[i].text; }
  // The object operand i through the object lookup (invalid-cast error
  // for a class that cannot stand as an operand).
  Object& Obj(int i) const;
  void Push(double v) const;
  void Push(Str v) const;
};

using MemberFn = void (*)(MemberCall& call);

struct Member {
  uint8_t code = 0;
  const char* name = nullptr;
  MemberFn stmt = nullptr;   // nullptr: no statement
  Operands stmtOps{};
  MemberFn query = nullptr;  // nullptr: no query
  Operands queryOps{};
  int32_t arg = 0;           // what a shared function acts on (a property, a slot)
};

// Row builders, so that tables read as lists of members.
constexpr Operands Ops(std::initializer_list<Opd> list) {
  Operands ops{};
  int i = 0;
  for (Opd o : list) ops[i++] = o;
  return ops;
}
constexpr Member Stmt(uint8_t code, const char* name, MemberFn fn, Operands ops = {}, int32_t arg = 0) {
  return Member{code, name, fn, ops, nullptr, {}, arg};
}
constexpr Member Query(uint8_t code, const char* name, MemberFn fn, Operands ops = {}, int32_t arg = 0) {
  return Member{code, name, nullptr, {}, fn, ops, arg};
}
constexpr Member Both(uint8_t code, const char* name, MemberFn set, Operands setOps, MemberFn get,
                      Operands getOps = {}, int32_t arg = 0) {
  return Member{code, name, set, setOps, get, getOps, arg};
}
// A property: the statement takes one operand of the given kind.
constexpr Member Prop(uint8_t code, const char* name, Opd kind, MemberFn set, MemberFn get, int32_t arg = 0) {
  return Member{code, name, set, Ops({kind}), get, {}, arg};
}

// Rows as the engine stores them: their names, numbers and operand layouts
// in one array, their functions in another. The loader must rewrite every
// pointer of the engine at start-up, and each page it writes costs a fault,
// so the pointers are kept dense (16 bytes a row) and the rest of each row
// is read-only data that start-up never touches. A table's rows are put
// back together on the heap when the class is first used.
inline constexpr size_t kMemberNameBytes = 24;  // the longest name and its terminator fit
struct MemberData {
  uint8_t code = 0;
  char name[kMemberNameBytes] = {};  // empty: no name
  Operands stmtOps{};
  Operands queryOps{};
  int32_t arg = 0;
};
struct MemberRefs {
  MemberFn stmt = nullptr;
  MemberFn query = nullptr;
};
template <size_t N> constexpr std::array<MemberData, N> StoreData(std::span<const Member, N> rows) {
  std::array<MemberData, N> data{};
  for (size_t i = 0; i < N; ++i) {
    const Member& m = rows[i];
    data[i].code = m.code;
    for (size_t k = 0; m.name && m.name[k]; ++k) {
      if (k + 1 >= kMemberNameBytes) throw "a member name longer than kMemberNameBytes - 1";
      data[i].name[k] = m.name[k];
    }
    data[i].stmtOps = m.stmtOps;
    data[i].queryOps = m.queryOps;
    data[i].arg = m.arg;
  }
  return data;
}
template <size_t N> constexpr std::array<MemberRefs, N> StoreRefs(std::span<const Member, N> rows) {
  std::array<MemberRefs, N> refs{};
  for (size_t i = 0; i < N; ++i) refs[i] = {rows[i].stmt, rows[i].query};
  return refs;
}
struct StoredRows {
  const MemberData* data;
  const MemberRefs* refs;
  size_t count;
};
// The stored form of a constexpr array of rows (which is then never
// emitted itself): `StoredRowsOf<kRows>`. The two arrays are separate
// objects, so that the one without pointers is read-only data.
template <const auto& Rows> inline constexpr auto kStoredData = StoreData(std::span(Rows));
template <const auto& Rows> inline constexpr auto kStoredRefs = StoreRefs(std::span(Rows));
template <const auto& Rows>
inline constexpr StoredRows StoredRowsOf{kStoredData<Rows>.data(), kStoredRefs<Rows>.data(), std::size(Rows)};

// A class's members, as one or more parts of stored rows (a class's own
// rows, the font rows 200-213, the canvas rows ...). Codes are unique per
// kind. The rows and their index by code are built on first use: a
// program touches few classes, and start-up writes nothing for the others.
class MemberTable {
 public:
  static constexpr size_t kMostParts = 4;
  template <class... Parts>
  constexpr MemberTable(const Parts&... parts) : parts_{&parts...}, count_(sizeof...(Parts)) {
    static_assert(sizeof...(Parts) <= kMostParts, "more parts than kMostParts");
  }
  const Member* Statement(int code) const { return Built().stmt[code & 0xFF]; }
  const Member* QueryOf(int code) const { return Built().query[code & 0xFF]; }
  std::span<const std::span<const Member>> Parts() const {
    const Rows& b = Built();
    return {b.parts.data(), count_};
  }

 private:
  struct Rows {
    std::vector<Member> rows;
    std::array<std::span<const Member>, kMostParts> parts{};
    const Member* stmt[256] = {};
    const Member* query[256] = {};
  };
  const Rows& Built() const { return built_ ? *built_ : Build(); }
  const Rows& Build() const;
  std::array<const StoredRows*, kMostParts> parts_{};
  size_t count_ = 0;
  mutable const Rows* built_ = nullptr;  // kept for the rest of the run
};

// What a class group binds to a class code: how its objects are made and
// which members it has.
using CreateFn = Object* (*)(Runtime& rt, int32_t index);
struct ClassBinding {
  uint8_t code;
  CreateFn create;             // nullptr: a plain object with no state
  const MemberTable* members;  // nullptr: no members yet
  // The member that makes the class's objects (glass frames), -1 none: it
  // may run on an index the list does not hold yet, on a stand-in object
  // of that index.
  int16_t makerMember = -1;
};

// The binding of a class code; a default (plain objects, no members) for a
// code that no group binds.
const ClassBinding& BindingOf(int code);

}  // namespace basil
