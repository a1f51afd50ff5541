// The node types of compiled expressions. Each computes exactly what the
// token interpreter computes for the tokens it stands for.
#pragma once
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/convert.h"
#include "eval/arith.h"
#include "eval/arrays.h"
#include "eval/compiled.h"
#include "eval/flat.h"
#include "eval/strfuncs.h"

namespace basil {

// Reports a variable that was never declared, naming image position `at`.
[[noreturn]] void UndeclaredScalar(Runtime& rt, int32_t at, bool global, int kind, int index);
// The failure paths of the hot steps, apart so that the fast paths stay
// as they were: each puts the read position at `at` first.
[[noreturn]] void InvalidOperationAt(Runtime& rt, int32_t at);
double NonFiniteAt(Runtime& rt, int32_t at, double result, double a, double b, InfiniteResult infinite);
[[noreturn]] void BadFrameSlotAt(Runtime& rt, int32_t at, int64_t frame, int slot);

// TruncInt32 with its failure naming `at`.
[[gnu::always_inline]] inline int32_t TruncAt(Runtime& rt, int32_t at, double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) [[unlikely]] InvalidOperationAt(rt, at);
  return static_cast<int32_t>(v);
}

// The running routine's parameter slot, its failure naming `at`.
[[gnu::always_inline]] inline double ParamAt(Runtime& rt, int32_t at, int slot) {
  int64_t frame = rt.depth - 1;
  int64_t i = frame * kFrameSlots + slot;
  if (i < 0 || i >= static_cast<int64_t>(rt.numFrames.size())) [[unlikely]] BadFrameSlotAt(rt, at, frame, slot);
  return rt.numFrames[i];
}

// A binary operator's step at position `at`. The float operators keep their
// one finiteness test on the fast path; the comparisons cannot fail; the
// others (integer conversions inside) name the position before they run.
template <double (*F)(double, double)> struct Step {
  static double Run(Runtime& rt, int32_t at, double x, double y) {
    rt.pos = at;
    return F(x, y);
  }
};
#define BASIL_FLOAT_STEP(Name, expr, infinite)                                         \
  template <> struct Step<&arith::Name> {                                              \
    [[gnu::always_inline]] static double Run(Runtime& rt, int32_t at, double x, double y) { \
      double r = expr;                                                                 \
      if (std::isfinite(r)) [[likely]] return r;                                       \
      return NonFiniteAt(rt, at, r, x, y, infinite);                                   \
    }                                                                                  \
  };
BASIL_FLOAT_STEP(Add, x + y, InfiniteResult::Overflow)
BASIL_FLOAT_STEP(Sub, x - y, InfiniteResult::Overflow)
BASIL_FLOAT_STEP(Mul, x * y, InfiniteResult::Overflow)
BASIL_FLOAT_STEP(Div, x / y, y == 0 ? InfiniteResult::DivisionByZero : InfiniteResult::Overflow)
#undef BASIL_FLOAT_STEP
#define BASIL_SAFE_STEP(Name)                                                          \
  template <> struct Step<&arith::Name> {                                              \
    static double Run(Runtime&, int32_t, double x, double y) { return arith::Name(x, y); } \
  };
BASIL_SAFE_STEP(Eq)
BASIL_SAFE_STEP(Ne)
BASIL_SAFE_STEP(Gt)
BASIL_SAFE_STEP(Lt)
BASIL_SAFE_STEP(Ge)
BASIL_SAFE_STEP(Le)
#undef BASIL_SAFE_STEP

template <int K> inline double LoadKind(const uint8_t* p) {
  if constexpr (K == kByte) return *p;
  else if constexpr (K == kShort) { int16_t v; std::memcpy(&v, p, 2); return v; }
  else if constexpr (K == kLong || K == kDword) { int32_t v; std::memcpy(&v, p, 4); return v; }
  else if constexpr (K == kWord) { uint16_t v; std::memcpy(&v, p, 2); return v; }
  else if constexpr (K == kSingle) { float v; std::memcpy(&v, p, 4); return v; }
  else { double v; std::memcpy(&v, p, 8); return v; }
}

// Stores into a global double or long, which must be declared; a long
// takes the truncation, as every store of that kind does.
template <int K> inline void StoreGlobalNumber(Runtime& rt, int64_t offset, double v, int32_t at) {
  static_assert(K == kDouble || K == kLong);
  ByteStore& s = rt.scalars[K];  // declared when compiled (see DeclaredGlobalNode)
  if constexpr (K == kDouble) {
    std::memcpy(s.data() + offset, &v, sizeof v);
  } else {
    int32_t i = TruncAt(rt, at, v);
    std::memcpy(s.data() + offset, &i, sizeof i);
  }
}

struct ConstNode : NumNode {
  double v;
  explicit ConstNode(double value) : v(value) {}
  double Eval(Runtime&) const override { return v; }
  FlatLoc Flatten(FlatBuilder& f) const override { return f.Const(v); }
};

template <int K> struct GlobalNode : NumNode {
  int64_t offset;
  explicit GlobalNode(int index) : offset(int64_t{index} * kKindWidth[K]) {}
  double Eval(Runtime& rt) const override {
    const ByteStore& s = rt.scalars[K];
    if (!s.Holds(offset, kKindWidth[K])) UndeclaredScalar(rt, at, true, K, static_cast<int>(offset / kKindWidth[K]));
    return LoadKind<K>(s.data() + offset);
  }
};

// Global stores only grow, so a global found declared when its expression
// is compiled stays declared: it is read without the check.
template <int K> struct DeclaredGlobalNode : NumNode {
  int64_t offset;
  explicit DeclaredGlobalNode(int64_t o) : offset(o) {}
  double Eval(Runtime& rt) const override { return LoadKind<K>(rt.scalars[K].data() + offset); }
  FlatLoc Flatten(FlatBuilder& f) const override {
    if constexpr (K == kDouble) return f.GlobalDouble(offset);
    else if constexpr (K == kLong) return f.LoadLong(offset);
    else return NumNode::Flatten(f);
  }
};

template <int K> struct LocalNode : NumNode {
  int64_t offset;
  explicit LocalNode(int index) : offset(int64_t{index} * kKindWidth[K]) {}
  double Eval(Runtime& rt) const override {
    const ByteStore& s = AtPosition(rt, at, [&]() -> LocalStores& { return rt.Locals(); }).numeric[K];
    if (!s.Holds(offset, kKindWidth[K])) UndeclaredScalar(rt, at, false, K, static_cast<int>(offset / kKindWidth[K]));
    return LoadKind<K>(s.data() + offset);
  }
};

// A by-value parameter: integer kinds round the slot's double and keep
// their width.
template <int K> struct ParamNode : NumNode {
  int slot;
  explicit ParamNode(int s) : slot(s) {}
  double Eval(Runtime& rt) const override {
    double v = ParamAt(rt, at, slot);
    if constexpr (K == kSingle || K == kDouble) {
      return v;
    } else {
      rt.pos = at;  // the rounding may fail
      if constexpr (K == kByte) return static_cast<uint8_t>(RoundInt32(v));
      else if constexpr (K == kShort) return static_cast<int16_t>(RoundInt32(v));
      else if constexpr (K == kLong || K == kDword) return RoundInt32(v);
      else return static_cast<uint16_t>(RoundInt32(v));
    }
  }
  FlatLoc Flatten(FlatBuilder& f) const override {
    if constexpr (K == kSingle || K == kDouble) return f.LoadParam(slot, at);
    else return NumNode::Flatten(f);
  }
};

// Element position from compiled subscripts, as ElementPosition computes it;
// an error names the position the interpreter's read has reached: past the
// element's number for the array, past each subscript for its value.
struct SubscriptList {
  std::vector<const NumNode*> subs;
  std::vector<int32_t> ends;  // where each subscript's expression ends
  int32_t numberEnd = 0;      // just past the array's number
};
int64_t CompiledPosition(Runtime& rt, int kind, int number, const SubscriptList& list);

// The common case, decided when compiling: one subscript into an array of
// kind 0-8, whose descriptor sits at a fixed place in the run-time state;
// a subscript that is a long global, or one plus or minus a whole number,
// is read in place and added as an integer (exactly the double sum, which
// is only worked out when it leaves 32 bits, to report the error).
struct FastSubscript {
  const Descriptor* d = nullptr;  // nullptr: use CompiledPosition
  int64_t longOffset = -1;        // >= 0: the subscript is that declared long global
  int64_t delta = 0;              // plus this
  int32_t end = 0;                // the subscript's end
  static FastSubscript For(Runtime& rt, int kind, int number, const SubscriptList& list);
  // Inlined into every element access: it is most of one.
  [[gnu::always_inline]] int64_t Position(Runtime& rt, uint32_t width, const NumNode* sub) const {
    uint32_t base = static_cast<uint32_t>(d->d[0]), off = static_cast<uint32_t>(d->d[1]);
    int64_t s;
    if (longOffset >= 0) {
      int32_t i;
      std::memcpy(&i, rt.scalars[kLong].data() + longOffset, sizeof i);
      s = int64_t{i} + delta;
      if (s != static_cast<int32_t>(s)) [[unlikely]] s = TruncAt(rt, end, sub->Eval(rt));  // reports it
    } else {
      s = TruncAt(rt, end, sub->Eval(rt));
    }
    uint32_t t = static_cast<uint32_t>(s);
    return static_cast<int32_t>(base + (t + off) * width);
  }
};

template <int K> struct ElementNode : NumNode {
  int number;
  SubscriptList list;
  FastSubscript fast;
  ElementNode(Runtime& rt, int n, SubscriptList s)
      : number(n), list(std::move(s)), fast(FastSubscript::For(rt, K, n, list)) {}
  double Eval(Runtime& rt) const override {
    int64_t p = fast.d ? fast.Position(rt, kKindWidth[K], list.subs[0]) : CompiledPosition(rt, K, number, list);
    const ByteStore& s = rt.arrays[K];
    if (!s.Holds(p, kKindWidth[K])) [[unlikely]] {
      rt.pos = at;
      return LoadNumber(s, K, p);  // reports the error
    }
    return LoadKind<K>(s.data() + p);
  }
  FlatLoc Flatten(FlatBuilder& f) const override {
    if (!fast.d || !FlatSubscript(K, fast.longOffset, fast.delta)) return NumNode::Flatten(f);
    return f.LoadElement(fast.d, fast.longOffset, fast.delta, K, fast.end, at);
  }
};

// An element of a one-dimensional array of kind 0-8 whose subscript is a
// declared long global: the subscript is already a 32-bit integer, so it
// is read in place and its conversion cannot fail.
template <int K> struct LongIndexElementNode : NumNode {
  const Descriptor* d;
  int64_t longOffset;
  LongIndexElementNode(const Descriptor* desc, int64_t offset) : d(desc), longOffset(offset) {}
  double Eval(Runtime& rt) const override {
    int32_t i;
    std::memcpy(&i, rt.scalars[kLong].data() + longOffset, sizeof i);
    uint32_t base = static_cast<uint32_t>(d->d[0]), off = static_cast<uint32_t>(d->d[1]);
    int64_t p = static_cast<int32_t>(base + (static_cast<uint32_t>(i) + off) * kKindWidth[K]);
    const ByteStore& s = rt.arrays[K];
    if (!s.Holds(p, kKindWidth[K])) [[unlikely]] {
      rt.pos = at;
      return LoadNumber(s, K, p);  // reports the error
    }
    return LoadKind<K>(s.data() + p);
  }
  FlatLoc Flatten(FlatBuilder& f) const override {
    if (!FlatSubscript(K, longOffset, 0)) return NumNode::Flatten(f);
    return f.LoadElement(d, longOffset, 0, K, at, at);
  }
};

template <double (*F)(double, double)> struct BinaryNode : NumNode {
  const NumNode* a;
  const NumNode* b;
  BinaryNode(const NumNode* x, const NumNode* y) : a(x), b(y) {}
  double Eval(Runtime& rt) const override {
    double x = a->Eval(rt);
    double y = b->Eval(rt);
    return Step<F>::Run(rt, at, x, y);
  }
  FlatLoc Flatten(FlatBuilder& f) const override {
    FlatLoc x = a->Flatten(f);
    size_t mark = f.Mark();
    FlatLoc y = b->Flatten(f);
    f.Pin(x, mark);
    return f.Binary(FlatCodeOf<F>(), x, y, at, F);
  }
};

// Functions that cannot fail (absolute value, integer part, sign).
template <double (*F)(double)> struct UnaryNode : NumNode {
  const NumNode* a;
  explicit UnaryNode(const NumNode* x) : a(x) {}
  double Eval(Runtime& rt) const override { return F(a->Eval(rt)); }
};

struct NegateNode : NumNode {
  const NumNode* a;
  explicit NegateNode(const NumNode* x) : a(x) {}
  double Eval(Runtime& rt) const override { return -a->Eval(rt); }
};

struct NotNode : NumNode {
  const NumNode* a;
  explicit NotNode(const NumNode* x) : a(x) {}
  double Eval(Runtime& rt) const override {
    double x = a->Eval(rt);
    rt.pos = at;  // the rounding may fail
    return ~RoundInt32(x);
  }
};

inline bool StrEq(int c) { return c == 0; }
inline bool StrNe(int c) { return c != 0; }
inline bool StrGt(int c) { return c > 0; }
inline bool StrLt(int c) { return c < 0; }
inline bool StrGe(int c) { return c >= 0; }
inline bool StrLe(int c) { return c <= 0; }

template <bool (*T)(int)> struct StrCompareNode : NumNode {
  const StrNode* a;
  const StrNode* b;
  StrCompareNode(const StrNode* x, const StrNode* y) : a(x), b(y) { truth = true; }
  double Eval(Runtime& rt) const override {
    Str x = a->Eval(rt);
    Str y = b->Eval(rt);
    return T(x.Compare(y)) ? -1.0 : 0.0;
  }
};

struct StrConstNode : StrNode {
  Str v;
  explicit StrConstNode(Str s) : v(std::move(s)) {}
  Str Eval(Runtime&) const override { return v; }
};

struct StrGlobalNode : StrNode {
  int index;
  explicit StrGlobalNode(int i) : index(i) {}
  Str Eval(Runtime& rt) const override {
    return AtPosition(rt, at, [&]() -> Str& { return rt.StringVar(index); });
  }
};

struct FixedGlobalNode : StrNode {
  int index;
  explicit FixedGlobalNode(int i) : index(i) {}
  Str Eval(Runtime& rt) const override {
    return AtPosition(rt, at, [&] { return LoadFixed(rt.FixedVar(index)); });
  }
};

struct StrLocalNode : StrNode {
  int index;
  explicit StrLocalNode(int i) : index(i) {}
  Str Eval(Runtime& rt) const override;
};

struct FixedLocalNode : StrNode {
  int index;
  explicit FixedLocalNode(int i) : index(i) {}
  Str Eval(Runtime& rt) const override;
};

struct StrParamNode : StrNode {
  int slot;
  explicit StrParamNode(int s) : slot(s) {}
  Str Eval(Runtime& rt) const override {
    return AtPosition(rt, at, [&]() -> Str& { return rt.StrSlot(rt.depth - 1, slot); });
  }
};

struct StrElementNode : StrNode {
  int number;
  SubscriptList list;
  StrElementNode(int n, SubscriptList s) : number(n), list(std::move(s)) {}
  Str Eval(Runtime& rt) const override {
    int64_t p = CompiledPosition(rt, kString, number, list);
    return AtPosition(rt, at, [&]() -> Str& { return StringElement(rt, p); });
  }
};

struct FixedElementNode : StrNode {
  int number;
  SubscriptList list;
  FixedElementNode(int n, SubscriptList s) : number(n), list(std::move(s)) {}
  Str Eval(Runtime& rt) const override;
};

struct ConcatNode : StrNode {
  const StrNode* a;
  const StrNode* b;
  ConcatNode(const StrNode* x, const StrNode* y) : a(x), b(y) {}
  Str Eval(Runtime& rt) const override {
    Str x = a->Eval(rt);
    Str y = b->Eval(rt);
    AtPosition(rt, at, [&] { x.Append(y); });
    return x;
  }
};

struct MinusNode : StrNode {
  const StrNode* a;
  const StrNode* b;
  MinusNode(const StrNode* x, const StrNode* y) : a(x), b(y) {}
  Str Eval(Runtime& rt) const override {
    Str x = a->Eval(rt);
    Str y = b->Eval(rt);
    return AtPosition(rt, at, [&] { return Str(RemoveOccurrences(x, y)); });
  }
};

// The commonest operands of a small recursive function's tests and calls:
// a double parameter alone, or with a constant after it under one sum or
// comparison (n, n - 1, n < 2). Calls and direct routines
// (interp/direct_calls.h) read and compute them in place instead of
// calling the node, with the node's results and errors.
struct ParamConst {
  // kLoadParam: the parameter alone; kAdd, kSub, kEq .. kLe: under that
  // operator; anything else: the expression has another shape.
  FlatCode code = FlatCode::kNode;
  int slot = 0;
  int32_t paramAt = 0;  // where a bad parameter slot is reported
  int32_t at = 0;       // where the operator fails
  double c = 0;
  double addend = 0;    // kAdd c, kSub -c: a subtraction is exactly the addition of the negation

  bool IsParam() const { return code == FlatCode::kLoadParam; }
  bool IsSum() const { return code == FlatCode::kAdd || code == FlatCode::kSub; }
  bool IsComparison() const { return code >= FlatCode::kEq && code <= FlatCode::kLe; }

  [[gnu::always_inline]] double Param(Runtime& rt) const { return ParamAt(rt, paramAt, slot); }
  [[gnu::always_inline]] double Sum(Runtime& rt) const {
    double x = Param(rt);
    double r = x + addend;
    if (std::isfinite(r)) [[likely]] return r;
    return SumFails(rt, x);
  }
  // A comparison's value, -1 or 0, by the operator F of `code`.
  template <double (*F)(double, double)> [[gnu::always_inline]] double Compare(Runtime& rt) const {
    return F(Param(rt), c);
  }

 private:
  // The operator's own step, for its error.
  [[gnu::cold, gnu::noinline]] double SumFails(Runtime& rt, double x) const;
};

// The node's shape; code kNode when it has none of the above.
ParamConst ParamConstOf(const NumNode* n);

// A user-function call: its arguments, its entry, and the position the
// call pushes (just after the arguments).
struct CallArgument {
  const NumNode* num = nullptr;  // by value: one of the two
  const StrNode* str = nullptr;
  uint8_t refKind = 0;            // by reference: kind and id,
  int16_t id = 0;                 // or id -1 and the caller's slot
  int callerSlot = -1;
};

struct DirectRoutine;

struct CallSpec {
  int32_t entry = 0;
  int32_t resume = 0;
  // The callee when it runs without the statement loop, looked for once.
  mutable const DirectRoutine* direct = nullptr;
  mutable bool directKnown = false;
  std::vector<CallArgument> args;
  // The commonest shape, every argument a number by value: their nodes alone.
  std::vector<const NumNode*> numbers;
  bool numbersOnly = false;
  const NumNode* onlyNumber = nullptr;  // the one argument, a number by value
  ParamConst onlyShape;                 // its shape, used when onlyShaped (a sum)
  bool onlyShaped = false;
  // Into the frame about to be entered.
  [[gnu::always_inline]] void PassArguments(Runtime& rt) const {
    if (onlyShaped) {
      int64_t frame = rt.depth;
      double v = onlyShape.Sum(rt);
      rt.NumSlot(frame, 0) = v;
    } else if (onlyNumber) {
      int64_t frame = rt.depth;
      double v = onlyNumber->Eval(rt);
      rt.NumSlot(frame, 0) = v;
    } else {
      PassOthers(rt);
    }
  }
  void Run(Runtime& rt) const;  // pushes the resume position, runs, returns

 private:
  [[gnu::noinline]] void PassOthers(Runtime& rt) const;
};

struct CallNumberNode : NumNode {
  std::unique_ptr<CallSpec> call;
  explicit CallNumberNode(std::unique_ptr<CallSpec> c) : call(std::move(c)) {}
  double Eval(Runtime& rt) const override;

 private:
  double CallThroughLoop(Runtime& rt) const;
};

struct CallTextNode : StrNode {
  std::unique_ptr<CallSpec> call;
  explicit CallTextNode(std::unique_ptr<CallSpec> c) : call(std::move(c)) {}
  Str Eval(Runtime& rt) const override;
};

}  // namespace basil

namespace basil {

// Operand access policies for fused binary nodes: the leaves that most
// expressions are made of are read in place instead of through a call.
struct FromNode {
  const NumNode* n;
  double Get(Runtime& rt) const { return n->Eval(rt); }
  FlatLoc Flatten(FlatBuilder& f) const { return n->Flatten(f); }
};
struct FromConst {
  static constexpr int64_t kNotWhole = INT64_MIN;
  double v;
  // The constant as an integer when it is a whole number within 32 bits.
  int64_t whole = v >= -2147483648.0 && v <= 2147483647.0 && v == static_cast<double>(static_cast<int64_t>(v))
                      ? static_cast<int64_t>(v)
                      : kNotWhole;
  double Get(Runtime&) const { return v; }
  FlatLoc Flatten(FlatBuilder& f) const { return f.Const(v); }
};
template <int K> struct FromGlobal {  // a declared global (see DeclaredGlobalNode)
  static_assert(K == kLong || K == kDouble);
  int64_t offset;
  double Get(Runtime& rt) const { return LoadKind<K>(rt.scalars[K].data() + offset); }
  FlatLoc Flatten(FlatBuilder& f) const {
    if constexpr (K == kDouble) return f.GlobalDouble(offset);
    else return f.LoadLong(offset);
  }
};
struct FromDoubleParam {
  int slot;
  int32_t at;
  double Get(Runtime& rt) const { return ParamAt(rt, at, slot); }
  FlatLoc Flatten(FlatBuilder& f) const { return f.LoadParam(slot, at); }
};

// AND and OR of two truth values: the same result as the bitwise operators
// on -1 and 0. Both sides are evaluated, left first, as the operators do.
template <bool kOr> struct TruthNode : NumNode {
  const NumNode* a;
  const NumNode* b;
  TruthNode(const NumNode* x, const NumNode* y) : a(x), b(y) { truth = true; }
  double Eval(Runtime& rt) const override {
    bool x = a->Eval(rt) != 0;
    bool y = b->Eval(rt) != 0;
    return (kOr ? x || y : x && y) ? -1.0 : 0.0;
  }
  FlatLoc Flatten(FlatBuilder& f) const override {
    FlatLoc x = a->Flatten(f);
    size_t mark = f.Mark();
    FlatLoc y = b->Flatten(f);
    f.Pin(x, mark);
    return f.Binary(kOr ? FlatCode::kOrTruth : FlatCode::kAndTruth, x, y, at);
  }
};

template <double (*F)(double, double), class A, class B> struct FusedNode : NumNode {
  A a;
  B b;
  FusedNode(A x, B y) : a(x), b(y) { assigns = true; }
  double Eval(Runtime& rt) const override {
    double x = a.Get(rt);
    double y = b.Get(rt);
    return Step<F>::Run(rt, at, x, y);
  }
  void AssignDouble(Runtime& rt, int64_t offset, int32_t storeAt) const override {
    double x = a.Get(rt);
    double y = b.Get(rt);
    StoreGlobalNumber<kDouble>(rt, offset, Step<F>::Run(rt, at, x, y), storeAt);
  }
  void AssignLong(Runtime& rt, int64_t offset, int32_t storeAt) const override {
    // A long plus or minus a whole number, the counter of most loops, adds
    // as integers: exactly the double sum truncated back, without the two
    // conversions in the loop's chain of dependent steps. A sum outside 32
    // bits takes the double path, which reports it.
    constexpr FlatCode kCode = FlatCodeOf<F>();
    if constexpr (std::is_same_v<A, FromGlobal<kLong>> && std::is_same_v<B, FromConst> &&
                  (kCode == FlatCode::kAdd || kCode == FlatCode::kSub)) {
      if (b.whole != FromConst::kNotWhole) {
        uint8_t* longs = rt.scalars[kLong].data();
        int32_t i;
        std::memcpy(&i, longs + a.offset, sizeof i);
        int64_t r = kCode == FlatCode::kAdd ? int64_t{i} + b.whole : int64_t{i} - b.whole;
        if (r == static_cast<int32_t>(r)) [[likely]] {
          int32_t r32 = static_cast<int32_t>(r);
          std::memcpy(longs + offset, &r32, sizeof r32);
          return;
        }
      }
    }
    double x = a.Get(rt);
    double y = b.Get(rt);
    StoreGlobalNumber<kLong>(rt, offset, Step<F>::Run(rt, at, x, y), storeAt);
  }
  FlatLoc Flatten(FlatBuilder& f) const override {
    FlatLoc x = a.Flatten(f);
    size_t mark = f.Mark();
    FlatLoc y = b.Flatten(f);
    f.Pin(x, mark);
    return f.Binary(FlatCodeOf<F>(), x, y, at, F);
  }
};

}  // namespace basil
