// The array sort's partition scheme: the guarded implementation (smaller part
// first, ranges already in order recognised) must leave every element
// exactly where the plain recursive scheme leaves it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/str.h"
#include "interp/sortarray.h"

namespace basil {
namespace {

// Elements of a vector, with positions counted in elements times `step`.
template <class T> struct VectorElements {
  std::vector<T>& v;
  bool descending;
  int64_t step = 1;
  T Get(int64_t p) const { return v[static_cast<size_t>(p / step)]; }
  void Set(int64_t p, const T& x) { v[static_cast<size_t>(p / step)] = x; }
  bool Before(const T& a, const T& b) const {
    if constexpr (std::is_same_v<T, Str>) return descending ? a.Compare(b) > 0 : a.Compare(b) < 0;
    else return descending ? a > b : a < b;
  }
  bool Ordered(const T& x) const {
    if constexpr (std::is_floating_point_v<T>) return !std::isnan(x);
    return true;
  }
};

// The scheme step by step, recursing into both parts.
template <class E> void PlainSort(E& e, int64_t lo, int64_t hi, int64_t w) {
  if (lo >= hi) return;
  auto pivot = e.Get(lo);
  int64_t i = lo, j = hi;
  for (;;) {
    while (j > i && !e.Before(e.Get(j), pivot)) j -= w;
    if (i >= j) { e.Set(i, pivot); break; }
    e.Set(i, e.Get(j));
    i += w;
    while (i < j && e.Before(e.Get(i), pivot)) i += w;
    if (i >= j) { e.Set(j, pivot); i = j; break; }
    e.Set(j, e.Get(i));
  }
  PlainSort(e, lo, i - w, w);
  PlainSort(e, i + w, hi, w);
}

template <class T> bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  if constexpr (std::is_same_v<T, Str>) return a == b;
  else return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Sorts random sub-ranges of `values` both ways with both implementations.
template <class T> void ExpectSameOrder(const std::vector<T>& values, std::mt19937& random) {
  for (int round = 0; round < 40; ++round) {
    auto n = static_cast<int64_t>(values.size());
    int64_t lo = std::uniform_int_distribution<int64_t>(0, n - 1)(random);
    int64_t hi = std::uniform_int_distribution<int64_t>(lo, n - 1)(random);
    bool descending = round % 2;
    std::vector<T> plain = values, guarded = values;
    VectorElements<T> p{plain, descending}, g{guarded, descending};
    PlainSort(p, lo, hi, 1);
    PartitionSort(g, lo, hi, 1);
    ASSERT_TRUE(SameBits(plain, guarded)) << "range " << lo << "-" << hi << (descending ? " descending" : "");
  }
}

TEST(SortArray, SameOrderAsThePlainScheme) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 30; ++trial) {
    size_t n = 1 + random() % 300;
    std::vector<int32_t> ints(n);
    // Few distinct values: many equal elements, and sorted runs.
    for (auto& x : ints) x = static_cast<int32_t>(random() % 6) - 2;
    if (trial % 3 == 0) std::sort(ints.begin(), ints.end());
    ExpectSameOrder(ints, random);

    // Zeros of both signs and NaNs are where the placement of equal (or
    // unordered) elements shows.
    const double kinds[] = {0.0, -0.0, 1.5, -1.5, std::numeric_limits<double>::quiet_NaN(), 2.0};
    std::vector<double> doubles(n);
    for (auto& x : doubles) x = kinds[random() % (trial % 2 ? 6 : 4)];
    ExpectSameOrder(doubles, random);

    std::vector<Str> strings(n);
    const char* texts[] = {"b", "B", "a", "", "ab", "a"};
    for (auto& s : strings) s = Str(texts[random() % 6]);
    ExpectSameOrder(strings, random);
  }
}

TEST(SortArray, StepsOverElementWidths) {
  // Byte positions 8 apart, as in a double array store.
  std::vector<double> v = {3, 1, 2, -0.0, 0.0, 5};
  std::vector<double> expected = v;
  VectorElements<double> e{v, false, 8}, x{expected, false, 8};
  PartitionSort(e, 8, 40, 8);
  PlainSort(x, 8, 40, 8);
  EXPECT_TRUE(SameBits(v, expected));
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[5], 5);
}

TEST(SortArray, LargeSortedRangesStayPut) {
  // 200,000 elements in order: the plain scheme would need 2 * 10^10
  // comparisons and as many nested calls.
  std::vector<int32_t> v(200000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int32_t>(i / 3);
  std::vector<int32_t> before = v;
  VectorElements<int32_t> e{v, false};
  PartitionSort(e, 0, static_cast<int64_t>(v.size()) - 1, 1);
  EXPECT_EQ(v, before);
  // Descending order sorted descending.
  std::reverse(v.begin(), v.end());
  before = v;
  VectorElements<int32_t> d{v, true};
  PartitionSort(d, 0, static_cast<int64_t>(v.size()) - 1, 1);
  EXPECT_EQ(v, before);
}

TEST(SortArray, LargeRandomRangeIsSorted) {
  std::mt19937 random(11);
  std::vector<int32_t> v(300000);
  for (auto& x : v) x = static_cast<int32_t>(random());
  std::vector<int32_t> expected = v;
  std::sort(expected.begin(), expected.end());
  VectorElements<int32_t> e{v, false};
  PartitionSort(e, 0, static_cast<int64_t>(v.size()) - 1, 1);
  EXPECT_EQ(v, expected);
}

}  // namespace
}  // namespace basil
