// Sub-opcode 64: sorts a range of array elements in place.
#include "interp/sortarray.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/arrays.h"
#include "eval/evaluate.h"
#include "eval/values.h"
#include "interp/dispatch.h"

namespace basil {
namespace {

// Elements of a numeric array store, compared as T.
template <class T> struct NumericElements {
  // Base of the whole array store; positions are byte offsets into it, so PartitionSort is called
  // with step sizeof(T), and memcpy reads elements at any alignment.
  uint8_t* bytes;
  bool descending;
  T Get(int64_t p) const {
    T v;
    std::memcpy(&v, bytes + p, sizeof v);
    return v;
  }
  void Set(int64_t p, T v) { std::memcpy(bytes + p, &v, sizeof v); }
  bool Before(T a, T b) const { return descending ? a > b : a < b; }
  // NaN counts as unordered, so InOrder never takes a range holding one as sorted; the partition
  // pass then runs with every comparison against NaN false.
  bool Ordered(T v) const {
    if constexpr (std::is_floating_point_v<T>) return !std::isnan(v);
    return true;
  }
};

// Strings of the string array store, or the texts of fixed-string records
// (the records stay in place with their declared lengths).
struct StringElements {
  std::vector<Str>& list;
  bool descending;
  // Positions are indices into the runtime's string list, so the sort steps by 1; Get returns a
  // Str by value, which is what PartitionSort keeps as its pivot.
  Str Get(int64_t p) const { return list[static_cast<size_t>(p)]; }
  void Set(int64_t p, const Str& v) { list[static_cast<size_t>(p)] = v; }
  bool Before(const Str& a, const Str& b) const { return descending ? a.Compare(b) > 0 : a.Compare(b) < 0; }
  bool Ordered(const Str&) const { return true; }
};

struct FixedElements {
  std::vector<FixStr*>& list;
  bool descending;
  // Only the text inside each record moves; the FixStr records themselves keep their places in the
  // list.
  Str Get(int64_t p) const { return list[static_cast<size_t>(p)]->text; }
  void Set(int64_t p, const Str& v) { list[static_cast<size_t>(p)]->text = v; }
  bool Before(const Str& a, const Str& b) const { return descending ? a.Compare(b) > 0 : a.Compare(b) < 0; }
  bool Ordered(const Str&) const { return true; }
};

template <class T> void SortNumbers(Runtime& rt, int kind, int64_t lo, int64_t hi, bool descending) {
  ByteStore& store = rt.arrays[kind];
  // The caller has already checked lo < hi, so testing lo and the bytes of the last element covers
  // every position in between.
  if (lo < 0 || !store.Holds(hi, sizeof(T)))
    Fail("Sort range %lld-%lld lies outside the %s array store", static_cast<long long>(lo),
         static_cast<long long>(hi), kKindNames[kind]);
  NumericElements<T> e{store.data(), descending};
  PartitionSort(e, lo, hi, sizeof(T));
}

bool SortArray(Runtime& rt) {
  int firstKind = ReadByte(rt);
  int firstNumber = ReadI16(rt);
  // The start position comes from the first element's kind, while the last element's kind chooses
  // the element type and the store for the whole sort.
  int64_t lo = ElementPosition(rt, firstKind, firstNumber);
  int kind = ReadByte(rt);  // this one chooses how to sort
  int lastNumber = ReadI16(rt);
  int64_t hi = ElementPosition(rt, kind, lastNumber);
  // Only the low byte counts: 256 sorts ascending, 1 or 257 descending.
  bool descending = (TruncInt32(EvaluateNumber(rt)) & 0xFF) != 0;
  // An empty or one-element range returns here, before any range check or element read.
  if (lo >= hi) return true;
  switch (kind) {
    case kByte: SortNumbers<uint8_t>(rt, kind, lo, hi, descending); break;
    case kShort: SortNumbers<int16_t>(rt, kind, lo, hi, descending); break;
    // Both kinds are compared as signed 32-bit values.
    case kLong: case kDword: SortNumbers<int32_t>(rt, kind, lo, hi, descending); break;
    case kWord: SortNumbers<uint16_t>(rt, kind, lo, hi, descending); break;
    case kSingle: SortNumbers<float>(rt, kind, lo, hi, descending); break;
    case kDouble: SortNumbers<double>(rt, kind, lo, hi, descending); break;
    case kString: {
      if (lo < 0) Fail("Sort range starts at string element %lld", static_cast<long long>(lo));
      StringElement(rt, hi);  // the range exists, as element reads would make it
      StringElements e{rt.stringArray, descending};
      PartitionSort(e, lo, hi, 1);
      break;
    }
    case kFixed: {
      FixedElement(rt, lo);
      FixedElement(rt, hi);
      FixedElements e{rt.fixedArray, descending};
      PartitionSort(e, lo, hi, 1);
      break;
    }
    default: break;  // variants are not sorted
  }
  return true;
}

}  // namespace

void RegisterSortStatement() { gKeywords[64] = SortArray; }

}  // namespace basil
