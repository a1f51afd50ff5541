/*
 * Turns subscript expressions read from the image into array positions through descriptor offsets
 * and stride products, and builds those descriptors from declaration bounds. FlatIndex and
 * FloatElement work on a copy of the descriptor, and ElementPosition adds the base and scales by
 * element width. Bounds::Count charges each declaration against the shared gElementsLeft budget,
 * and the LowerBound and UpperBound built-ins read descriptors back.
 */
#include "eval/arrays.h"

#include "engine/convert.h"
#include "engine/limits.h"
#include "engine/reader.h"
#include "eval/evaluate.h"

namespace basil {

// Far beyond what programs declare; keeps a corrupt bound from asking for
// gigabytes.

Descriptor& KindDescriptor(Runtime& rt, int kind, int number) {
  return kind == kVariant ? rt.VariantArray(number) : rt.ArrayDescriptor(kind, number);
}

static int SubscriptCount(Runtime& rt) {
  int n = ReadByte(rt);
  if (n > 5) Fail("An array element with %d subscripts (at most 5)", n);
  // A count below 1 means one subscript, so at least one expression is always read.
  return n < 1 ? 1 : n;
}

int64_t FlatIndex(Runtime& rt, Descriptor d) {
  int n = SubscriptCount(rt);
  // 32-bit wrap-around arithmetic, done unsigned to stay defined.
  uint32_t acc = 0;
  for (int k = 1; k < n; ++k) {
    uint32_t t = static_cast<uint32_t>(TruncInt32(EvaluateNumber(rt)));
    acc += (t + static_cast<uint32_t>(d.d[k])) * static_cast<uint32_t>(d.d[6 + k]);
  }
  // For bounds (0 To 3, 0 To 4), d[7] is 5, so subscripts (2, 3) give 2 * 5 + 3 = 13.
  acc += static_cast<uint32_t>(TruncInt32(EvaluateNumber(rt))) + static_cast<uint32_t>(d.d[n]);
  return static_cast<int32_t>(acc);
}

int64_t ElementPosition(Runtime& rt, int kind, int number) {
  // Copied: evaluating a subscript may run code that redeclares the array.
  Descriptor d = KindDescriptor(rt, kind, number);
  int32_t base = d.d[0];
  int64_t flat = FlatIndex(rt, d);
  uint32_t width = IsNumericKind(kind) ? kKindWidth[kind] : 1;
  // Numeric positions are byte offsets: kind 7 with base 16 and flat index 3 gives 16 + 3 * 8 =
  // 40.
  return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(flat) * width);
}

double FloatElement(Runtime& rt, const Descriptor& desc, double* flatOut) {
  Descriptor d = desc;  // subscripts may redeclare the array
  int n = SubscriptCount(rt);
  double acc = 0;
  for (int k = 1; k < n; ++k) acc += (EvaluateNumber(rt) + d.d[k]) * d.d[6 + k];
  double flat = acc + d.d[n] + EvaluateNumber(rt);
  if (flatOut) *flatOut = flat;
  return d.d[0] + flat;
}

int32_t Bounds::Count() const {
  double t = std::trunc(total);
  // The size limit is checked before the budget; a zero or negative total charges nothing and
  // counts as 0.
  if (t > static_cast<double>(gMaxElements)) Fail("Array of %.0f elements is too large", t);
  if (t > 0) {
    if (t > static_cast<double>(gElementsLeft)) Fail("Out of memory: arrays of too many elements");
    gElementsLeft -= static_cast<int64_t>(t);
  }
  return t < 0 ? 0 : static_cast<int32_t>(t);
}

Bounds ReadBounds(Runtime& rt) {
  Bounds b;
  int64_t extents[5] = {1, 1, 1, 1, 1};
  int dims = 0;
  b.total = 1;
  for (;;) {
    if (dims == 5) Fail("An array with more than 5 dimensions");
    double first = EvaluateNumber(rt);
    // Byte 9 marks the lower To upper form; otherwise the expression is the upper bound and the
    // lower bound's offset stays 0.
    if (ReadByte(rt) == 9) {
      double upper = EvaluateNumber(rt);
      extents[dims] = TruncInt32(upper - first + 1);
      b.d.d[1 + dims] = -TruncInt32(first);
      // Kept in double, so a product beyond 32 bits still reaches Count's limit check.
      b.total *= upper - first + 1;
    } else {
      extents[dims] = int64_t{TruncInt32(first)} + 1;
      b.total *= first + 1;
    }
    ++dims;
    if (ReadByte(rt) == 11) break;
  }
  // Products of the extents of dimensions k..5 (unused dimensions count 1),
  // kept in 32 bits as the descriptor holds them.
  int64_t product = 1;
  // Extents (4, 5, 1, 1, 1) give d[10] to d[7] = 1, 1, 1, 5 and d[6] = 20.
  for (int k = 4; k >= 0; --k) {
    product = static_cast<int32_t>(static_cast<uint32_t>(product) * static_cast<uint32_t>(extents[k]));
    b.d.d[6 + k] = static_cast<int32_t>(product);
  }
  return b;
}

Str& StringElement(Runtime& rt, int64_t position) {
  if (position < 0) Fail("String array position %lld is negative", static_cast<long long>(position));
  if (position >= static_cast<int64_t>(rt.stringArray.size())) {
    if (position >= gMaxElements) Fail("String array position %lld is too large", static_cast<long long>(position));
    rt.stringArray.resize(static_cast<size_t>(position) + 1);
  }
  return rt.stringArray[static_cast<size_t>(position)];
}

// Functions 54 and 55: the array (or a by-reference array parameter), then
// the dimension expression.
static const Descriptor* BoundTarget(Runtime& rt, int& a) {
  int kind, number;
  if (ReadByte(rt) == 12) {
    int slot = ReadByte(rt);
    number = rt.TypeId(rt.depth - 1, slot);
    kind = ReadByte(rt);
  } else {
    kind = ReadByte(rt);
    number = ReadI16(rt);
  }
  int32_t dim = RoundInt32(EvaluateNumber(rt));
  // Negating INT32_MIN would overflow, so it maps to the first dimension like 0; e.g. 7 gives (7 -
  // 1) % 5 = 1, the second dimension.
  a = dim == INT32_MIN ? 0 : (dim < 0 ? -dim : dim);
  if (a != 0) a = (a - 1) % 5;
  // The dimension expression is already read, so the image stays in step even when nothing is
  // pushed.
  if (kind < 0 || kind > 8) return nullptr;  // other kinds are not served
  return &rt.ArrayDescriptor(kind, number);
}

static void LowerBound(Runtime& rt, EvalStack& s) {
  int a;
  if (const Descriptor* d = BoundTarget(rt, a)) s.PushNum(-static_cast<double>(d->d[1 + a]));
}

static void UpperBound(Runtime& rt, EvalStack& s) {
  int a;
  const Descriptor* d = BoundTarget(rt, a);
  if (!d) return;
  if (a < 4) {
    if (d->d[7 + a] == 0) Fail("Floating point division by zero");
    // The extent is this product over the next one; e.g. d[6] = 20 and d[7] = 5 give 4 - 1 - 0 =
    // 3. A zero next product is reported instead of dividing.
    s.PushNum(static_cast<double>(d->d[6 + a]) / d->d[7 + a] - 1 - d->d[1 + a]);
  } else {
    s.PushNum(static_cast<double>(d->d[10]) - d->d[5] - 1);
  }
}

void RegisterArrayBuiltins() {
  gBuiltins[54] = LowerBound;
  gBuiltins[55] = UpperBound;
}

}  // namespace basil
