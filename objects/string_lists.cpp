// String lists (class 74): the members over objects/string_list.h, and
// loading and saving them through files and streams as text with CR LF
// line ends.
#include <memory>

#include "engine/error.h"
#include "objects/classes.h"
#include "objects/file_stream.h"
#include "objects/member_table.h"
#include "objects/object.h"
#include "objects/streams.h"
#include "objects/string_list.h"

namespace basil {
namespace {

using enum Opd;

// Create and read-write modes of file streams.
constexpr int32_t kCreate = 0xFFFF, kRead = 0;

// The runtime object of class 74, holding the generic object header and the list it wraps; L casts
// a call's self to it.
struct StringListObject : Object {
  explicit StringListObject(int32_t index) : Object(kStringList, index) {}
  StringList list;
};

Object* CreateStringList(Runtime&, int32_t index) { return new StringListObject(index); }

StringList& L(MemberCall& c) { return static_cast<StringListObject&>(c.self).list; }

// Only the low byte is stored, and StringList::Add then treats any value other than 0 or 2 as
// accept.
void SetDuplicates(MemberCall& c) { L(c).duplicates = static_cast<uint8_t>(c.Int(0)); }
void GetDuplicates(MemberCall& c) { c.Push(L(c).duplicates); }
void Count(MemberCall& c) { c.Push(L(c).Count()); }
void SetSorted(MemberCall& c) { L(c).SetSorted(c.Bool(0)); }
void GetSorted(MemberCall& c) { c.Push(L(c).sorted() ? 1 : 0); }
void Clear(MemberCall& c) { L(c).Clear(); }
// The argument numbers follow the row's operand layout: for add, Ops({kByte, kText, kByte}), the
// text is operand 1.
void Add(MemberCall& c) { L(c).Add(c.Text(1)); }
void Delete(MemberCall& c) { L(c).Delete(c.Int(1)); }
// The two indices are operands 1 and 3, the kNum slots of exchange's layout.
void Exchange(MemberCall& c) { L(c).Exchange(c.Int(1), c.Int(3)); }
// Statement form of indexof and join: it takes the discarded operands and does nothing, since only
// the query form has a result.
void Discard(MemberCall&) {}
void IndexOf(MemberCall& c) { c.Push(L(c).IndexOf(c.Text(0).view())); }
void Insert(MemberCall& c) { L(c).Insert(c.Int(1), c.Text(3)); }
void Sort(MemberCall& c) { L(c).Sort(); }
void SetString(MemberCall& c) { L(c).Put(c.Int(0), c.Text(1)); }
void GetString(MemberCall& c) { c.Push(L(c).At(c.Int(0))); }
void SetText(MemberCall& c) { L(c).SetText(c.Text(0).view()); }
void GetText(MemberCall& c) { c.Push(Str(L(c).Text())); }

// A sandboxed runtime refuses every file; otherwise a failed open raises the error text that
// FileStream::Open reported.
std::unique_ptr<FileStream> OpenFile(MemberCall& c, int32_t mode) {
  if (c.rt.sandboxed) Fail("Files are not available here");
  std::string error;
  auto file = FileStream::Open(c.Text(1).view(), mode, &error);
  if (!file) Fail("%s", error.c_str());
  return file;
}
// The stream is read from its start to its end, and the unique_ptr owning it dies when this
// statement ends.
void LoadFromFile(MemberCall& c) { L(c).SetText(ReadRest(*OpenFile(c, kRead))); }
void SaveToFile(MemberCall& c) { WriteBytes(*OpenFile(c, kCreate), L(c).Text()); }
// From the stream's position to its end; saving writes at the position.
void LoadFromStream(MemberCall& c) { L(c).SetText(ReadRest(StreamOf(c.rt, c.args[0].ref))); }
void SaveToStream(MemberCall& c) { WriteBytes(StreamOf(c.rt, c.args[0].ref), L(c).Text()); }

void AddStrings(MemberCall& c) {
  // Operand 1 is the object operand; a list of any other class is the invalid-cast error.
  Object& other = c.Obj(1);
  if (other.cls != kStringList) Fail("Invalid class typecast");
  // A copy first: the list may be this one.
  const StringList from = static_cast<StringListObject&>(other).list;
  // Strings go in through Add, so a sorted target keeps its order and applies its own duplicates
  // setting; adding a list to itself doubles it.
  for (int32_t i = 0; i < from.Count(); ++i) L(c).Add(from.At(i));
}

void Split(MemberCall& c) { L(c).Split(c.Text(0).view(), c.Text(1).view()); }
// Query form: pushes how many strings Split appended, while the statement form throws that count
// away.
void SplitQuery(MemberCall& c) { c.Push(L(c).Split(c.Text(0).view(), c.Text(1).view())); }
void Join(MemberCall& c) { c.Push(L(c).Join(c.Int(0), c.Int(1), c.Text(2).view())); }

// Each row is a member number, a name, its handlers and the operand layout they read; Both rows
// give a statement layout and a query layout separately.
constexpr Member kRows[] = {
    Prop(0, "duplicates", kEnum, SetDuplicates, GetDuplicates),
    Query(1, "count", Count),
    Prop(2, "sorted", kBool, SetSorted, GetSorted),
    Stmt(3, "clear", Clear, Ops({kByte})),
    Stmt(4, "add", Add, Ops({kByte, kText, kByte})),
    Stmt(5, "delete", Delete, Ops({kByte, kNum, kByte})),
    Stmt(6, "exchange", Exchange, Ops({kByte, kNum, kByte, kNum, kByte})),
    Both(7, "indexof", Discard, Ops({kDiscard}), IndexOf, Ops({kText})),
    Stmt(8, "insert", Insert, Ops({kByte, kNum, kByte, kText, kByte})),
    Stmt(9, "sort", Sort, Ops({kByte})),
    Both(10, "strings", SetString, Ops({kNum, kText}), GetString, Ops({kRound})),
    Prop(11, "text", kText, SetText, GetText),
    Stmt(12, "loadfromfile", LoadFromFile, Ops({kByte, kText, kByte})),
    Stmt(13, "loadfromstream", LoadFromStream, Ops({kListed, kByte})),
    Stmt(14, "savetofile", SaveToFile, Ops({kByte, kText, kByte})),
    Stmt(15, "savetostream", SaveToStream, Ops({kListed, kByte})),
    Stmt(16, "addstrings", AddStrings, Ops({kByte, kObject, kByte})),
    Both(17, "split", Split, Ops({kText, kText}), SplitQuery, Ops({kText, kText})),
    Both(18, "join", Discard, Ops({kDiscard, kDiscard, kDiscard}), Join, Ops({kNum, kNum, kText})),
};
const MemberTable kStringListMembers{StoredRowsOf<kRows>};

}  // namespace

extern const ClassBinding kStringListBinding{kStringList, CreateStringList, &kStringListMembers};

}  // namespace basil
