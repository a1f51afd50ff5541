/*
 * Keeps every object of a run, created on first use for each Runtime. Each class code's low byte
 * selects one of 256 stores, each holding an instance list and up to kMaxRefArrays array
 * descriptors. The owned deque holds every object ever made or adopted, so the pointers in lists
 * and in byHandle stay valid for the whole run, even when a list holds the same object twice.
 * Member statements and queries find a row in the class's binding, read its operands from the
 * image, and then call it.
 */
#include "objects/registry.h"

#include <cmath>
#include <deque>
#include <memory>

#include "engine/convert.h"
#include "engine/limits.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "objects/classes.h"
#include "objects/object.h"

namespace basil {

// Every object of the run, by class code: the instance list (or the slots
// of a fixed table) and the class's object-array descriptors.
struct ObjectRegistry {
  struct ClassStore {
    std::vector<Object*> list;
    std::unique_ptr<Descriptor> arrays[kMaxRefArrays];
  };
  ClassStore stores[256];
  // Owns every object. Nothing is removed during the run, and its size is what gMaxObjects bounds.
  std::deque<std::unique_ptr<Object>> owned;
  // Indexed directly by handle value. A handle of n makes the vector at least n + 1 entries long.
  std::vector<Object*> byHandle;
  WindowRunState windows;
};

namespace {

ObjectRegistry& Objects(Runtime& rt) {
  if (!rt.objects) rt.objects = std::make_shared<ObjectRegistry>();
  return *rt.objects;
}

const char* NameOf(int code) {
  const char* name = ClassOf(code).name;
  return name ? name : "?";
}

Object* Create(Runtime& rt, int code, int32_t index) {
  ObjectRegistry& reg = Objects(rt);
  // A corrupt image that asks for millions of objects gets an error
  // instead of exhausting memory.
  if (static_cast<int64_t>(reg.owned.size()) >= gMaxObjects)
    Fail("Too many objects (more than %lld)", static_cast<long long>(gMaxObjects));
  const ClassBinding& b = BindingOf(code);
  // A class without a create function gets a plain Object of that code.
  Object* object = b.create ? b.create(rt, index) : new Object(static_cast<uint8_t>(code), index);
  reg.owned.emplace_back(object);
  return object;
}

// The mask keeps any code within the 256 stores.
std::vector<Object*>& ListOf(Runtime& rt, int code) { return Objects(rt).stores[code & 0xFF].list; }

void AppendNew(Runtime& rt, int code, int64_t count) {
  auto& list = ListOf(rt, code);
  for (int64_t i = 0; i < count; ++i) {
    // Each new object's index is the list position it takes.
    Object* object = Create(rt, code, static_cast<int32_t>(list.size()));
    list.push_back(object);
  }
}

// With create false, an array that was never declared is an error rather than a new empty
// descriptor.
Descriptor& ArraySlot(Runtime& rt, int code, int number, bool create) {
  if (number < 0 || number >= kMaxRefArrays)
    Fail("Object array number %d of class %s is outside 0-%d", number, NameOf(code), kMaxRefArrays - 1);
  auto& slot = Objects(rt).stores[code & 0xFF].arrays[number];
  if (!slot) {
    if (!create) Fail("Object array %d of class %s was never declared", number, NameOf(code));
    slot = std::make_unique<Descriptor>();
  }
  return *slot;
}

// The element count of a declaration, truncated; charged against the
// element budget that bounds every declaration.
int64_t TotalOf(const Bounds& b) {
  // Truncated first, so 9.7 elements count as 9. A NaN total fails the check because the
  // comparison is false.
  const double t = std::trunc(b.total);
  if (!(t < static_cast<double>(gMaxObjects))) Fail("Object array of %.0f elements is too large", t);
  if (t >= 0) b.Count();
  // Every total below -1 becomes -1, which makes no elements. A total from -1 up to 0 truncates to
  // -1 or 0.
  return t < -1 ? -1 : static_cast<int64_t>(t);
}

}  // namespace

void CreateScalarObjects(Runtime& rt, int code, int index) {
  const ClassInfo& info = ClassOf(code);
  if (!info.declares || index < 0) return;
  if (info.storage == Storage::kList) {
    auto& list = ListOf(rt, code);
    if (static_cast<size_t>(index) >= list.size()) AppendNew(rt, code, index + 1 - static_cast<int64_t>(list.size()));
  } else if (info.storage == Storage::kTable) {
    ObjectAt(rt, code, index);
  }
}

void DeclareObjectArray(Runtime& rt, int code, int number, const Bounds& bounds) {
  const ClassInfo& info = ClassOf(code);
  if (!info.arrays) return;
  const int64_t total = TotalOf(bounds);
  auto& list = ListOf(rt, code);
  const bool madeByMembers = code == kGlassFrame;
  if (!madeByMembers) {
    // A list class first gets its 51 scalar objects (101 for menu items), so that array elements
    // always come after them.
    const size_t lead = code == kMenuItem ? 101 : 51;
    if (list.size() < lead) AppendNew(rt, code, static_cast<int64_t>(lead - list.size()));
  }
  Descriptor& d = ArraySlot(rt, code, number, true);
  d = bounds.d;
  // d[0] is where element 0 starts in the list. For example, an empty list and a total of 9 give
  // base 51 and 10 new objects, for a list of 61.
  d.d[0] = static_cast<int32_t>(list.size());
  // total + 1 objects, elements 0 through total. Glass frames get none here.
  if (!madeByMembers && total >= 0) AppendNew(rt, code, total + 1);
}

void ResizeObjectArray(Runtime& rt, int code, int number, const Bounds& bounds) {
  const ClassInfo& info = ClassOf(code);
  if (!info.resizes) return;
  const int64_t fresh = TotalOf(bounds);
  Descriptor& d = ArraySlot(rt, code, number, true);
  const int64_t old = d.d[6];
  const int64_t oldBase = d.d[0];
  auto& list = ListOf(rt, code);
  const int64_t base = static_cast<int64_t>(list.size());
  // For example, old 5 and fresh 8 on a list of 70: the 5 entries from the old base are pushed
  // again at 70-74, and 4 new objects follow at 75-78. Shrinking only copies.
  const int64_t kept = old >= fresh ? fresh : old;
  // Checked before copying, so that list[oldBase + i] stays inside the list.
  if (kept > 0 && (oldBase < 0 || oldBase + kept > base))
    Fail("Object array %d of class %s lies outside its instance list", number, NameOf(code));
  // The old entries stay where they were too. Both positions hold the same objects.
  for (int64_t i = 0; i < kept; ++i) list.push_back(list[oldBase + i]);
  if (old < fresh) AppendNew(rt, code, fresh - old + 1);
  d = bounds.d;
  d.d[0] = static_cast<int32_t>(base);
}

int32_t ResolveObjectElement(Runtime& rt, int code, int number) {
  const Descriptor* d = nullptr;
  if (code == kVariant) d = &rt.VariantArray(number);
  else if (code == kRefRecord) d = &rt.RecordArray(number);
  else if (ClassOf(code).arrays) d = &ArraySlot(rt, code, number, false);
  else Fail("Class %d has no object arrays", code);
  // The element holds an index as a number, truncated to 32 bits.
  return TruncInt32(FloatElement(rt, *d));
}

Object& ObjectAt(Runtime& rt, int code, int32_t index) {
  const ClassInfo& info = ClassOf(code);
  auto& list = ListOf(rt, code);
  switch (info.storage) {
    case Storage::kList:
      // List classes never grow here. Only declarations add objects.
      if (index >= 0 && static_cast<size_t>(index) < list.size()) return *list[index];
      Fail("Object %d of class %s does not exist", index, NameOf(code));
    case Storage::kTable:
      if (index < 0 || index >= info.tableSize)
        Fail("Object %d of class %s is outside its table (0-%d)", index, NameOf(code), info.tableSize - 1);
      // Table slots are grown all at once, as nullptr, and each object is made on its first
      // access.
      if (list.size() < info.tableSize) list.resize(info.tableSize, nullptr);
      if (!list[index]) list[index] = Create(rt, code, index);
      return *list[index];
    case Storage::kPlatform:
      // Every index names the one object in slot 0.
      if (list.empty()) list.push_back(Create(rt, code, 0));
      return *list[0];
    case Storage::kNone:
      break;
  }
  Fail("Class %d has no objects", code);
}

Object* ExistingObject(Runtime& rt, int code, int32_t index) {
  auto& list = ListOf(rt, code);
  // Table slots that have never been accessed are nullptr, because the table was grown with
  // nullptr.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[index];
}

Object& LookupObject(Runtime& rt, int code, int32_t index) {
  switch (code) {
    case kForm: case kPanel: case kFontClass: case kMenuItem: case kPopupMenu: case kImage:
    case kPaintBox: case kTabControl: case kImageList: case kBitmap: case kGroupBox:
    case kScrollBox: case kStringList:
      return ObjectAt(rt, code, index);
    default:
      Fail("Invalid class typecast");
  }
}

Object& AppendObject(Runtime& rt, int code) {
  AppendNew(rt, code, 1);
  return *ListOf(rt, code).back();
}

int32_t ObjectCount(Runtime& rt, int code) {
  return static_cast<int32_t>(ListOf(rt, code).size());
}

Object* ObjectOfHandle(Runtime& rt, BasilHandle handle) {
  auto& map = Objects(rt).byHandle;
  // A handle beyond the map, or one that was never bound, gives nullptr.
  return handle < map.size() ? map[handle] : nullptr;
}

void BindHandle(Runtime& rt, Object& object, BasilHandle handle) {
  object.handle = handle;
  auto& map = Objects(rt).byHandle;
  if (handle >= map.size()) map.resize(handle + 1, nullptr);
  // Rebinding a handle replaces the earlier object. The object's previous handle still maps to it.
  map[handle] = &object;
}

WindowRunState& RunState(Runtime& rt) { return Objects(rt).windows; }

Object* Adopt(Runtime& rt, Object* object) {
  // Adopted objects count toward the gMaxObjects limit that Create checks.
  Objects(rt).owned.emplace_back(object);
  return object;
}

// --- Member statements and queries.

void MemberStatement(Runtime& rt, int code, int32_t index, int member) {
  const ClassBinding& b = BindingOf(code);
  const Member* row = b.members ? b.members->Statement(member) : nullptr;
  // A member code that the class lacks does nothing, and no operands are read.
  if (!row) return;
  const bool missing = index < 0 || index >= ObjectCount(rt, code);
  // Lets the class's maker member run for an index with no object yet. It gets a plain Object with
  // that class and index, which lives only for this call, so the member must not keep a reference
  // to it.
  if (missing && member == b.makerMember) {
    Object standIn(static_cast<uint8_t>(code), index);
    MemberCall call{rt, standIn, *row};
    ReadOperands(call, row->stmtOps);
    row->stmt(call);
    return;
  }
  MemberCall call{rt, ObjectAt(rt, code, index), *row};
  // The operands are always read before the member runs, so the image position moves past them.
  ReadOperands(call, row->stmtOps);
  row->stmt(call);
}

void MemberQuery(Runtime& rt, int code, int32_t index, int member, EvalStack& s) {
  const ClassBinding& b = BindingOf(code);
  const Member* row = b.members ? b.members->QueryOf(member) : nullptr;
  if (!row) return;
  // Unlike statements, a query on an index without an object is ObjectAt's run-time error.
  MemberCall call{rt, ObjectAt(rt, code, index), *row};
  // Set before the operands are read and the query pushes its result. Push writes through this
  // pointer.
  call.stack = &s;
  ReadOperands(call, row->queryOps);
  row->query(call);
}

// Object operands go through LookupObject, so only the classes it serves can be passed.
Object& MemberCall::Obj(int i) const { return LookupObject(rt, args[i].ref.cls, args[i].ref.index); }
void MemberCall::Push(double v) const { stack->PushNum(v); }
void MemberCall::Push(Str v) const { stack->PushStr(std::move(v)); }

}  // namespace basil
