// The array sort: a partition-exchange sort with the first element of the
// range as pivot, working in place on positions lo..hi (inclusive) that lie
// `step` apart. `Elements` supplies
//   Value Get(int64_t position);  void Set(int64_t position, const Value&);
//   bool Before(const Value& a, const Value& b);   // a sorts before b
//   bool Ordered(const Value& v);  // false for values (NaN) that break the
//                                  // transitivity of Before
// Equal elements land where this exact scheme leaves them, so every caller
// gets the same order. The recursion goes into the smaller part and loops
// on the larger one, and a range already in order is recognised in one pass
// (the scheme would leave it unchanged at quadratic cost), so neither depth
// nor time explodes on large or already sorted ranges.
#pragma once
#include <cstdint>

namespace basil {

template <class Elements>
bool InOrder(Elements& e, int64_t lo, int64_t hi, int64_t step) {
  auto previous = e.Get(lo);
  if (!e.Ordered(previous)) return false;
  for (int64_t k = lo + step; k <= hi; k += step) {
    auto next = e.Get(k);
    if (!e.Ordered(next) || e.Before(next, previous)) return false;
    previous = next;
  }
  return true;
}

template <class Elements>
void PartitionSort(Elements& e, int64_t lo, int64_t hi, int64_t step) {
  while (lo < hi) {
    // With the pivot no greater than anything after it, the scheme only
    // peels off the first element, again and again: nothing moves.
    if (InOrder(e, lo, hi, step)) return;
    auto pivot = e.Get(lo);
    int64_t i = lo, j = hi;
    for (;;) {
      while (j > i && !e.Before(e.Get(j), pivot)) j -= step;
      if (i >= j) {
        e.Set(i, pivot);
        break;
      }
      e.Set(i, e.Get(j));
      i += step;
      while (i < j && e.Before(e.Get(i), pivot)) i += step;
      if (i >= j) {
        e.Set(j, pivot);
        i = j;
        break;
      }
      e.Set(j, e.Get(i));
    }
    // The two parts are independent: sorting the smaller one first changes
    // nothing in the result.
    if (i - lo < hi - i) {
      PartitionSort(e, lo, i - step, step);
      lo = i + step;
    } else {
      PartitionSort(e, i + step, hi, step);
      hi = i - step;
    }
  }
}

}  // namespace basil
