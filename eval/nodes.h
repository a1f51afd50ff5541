// The node types of compiled expressions. Each computes exactly what the
// token interpreter computes for the tokens it stands for.
#pragma once
#include <cstring>
#include <memory>
#include <vector>

#include "engine/convert.h"
#include "eval/arrays.h"
#include "eval/compiled.h"
#include "eval/strfuncs.h"

namespace basil {

// Reports a variable that was never declared, naming image position `at`.
[[noreturn]] void UndeclaredScalar(Runtime& rt, int32_t at, bool global, int kind, int index);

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
  ByteStore& s = rt.scalars[K];
  if (!s.Holds(offset, kKindWidth[K])) UndeclaredScalar(rt, at, true, K, static_cast<int>(offset / kKindWidth[K]));
  if constexpr (K == kDouble) {
    std::memcpy(s.data() + offset, &v, sizeof v);
  } else {
    int32_t i = AtPosition(rt, at, [&] { return TruncInt32(v); });
    std::memcpy(s.data() + offset, &i, sizeof i);
  }
}

struct ConstNode : NumNode {
  double v;
  explicit ConstNode(double value) : v(value) {}
  double Eval(Runtime&) const override { return v; }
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
    return AtPosition(rt, at, [&]() -> double {
      double v = rt.NumSlot(rt.depth - 1, slot);
      if constexpr (K == kByte) return static_cast<uint8_t>(RoundInt32(v));
      else if constexpr (K == kShort) return static_cast<int16_t>(RoundInt32(v));
      else if constexpr (K == kLong || K == kDword) return RoundInt32(v);
      else if constexpr (K == kWord) return static_cast<uint16_t>(RoundInt32(v));
      else return v;
    });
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
// a subscript that is a long global is read in place.
struct FastSubscript {
  const Descriptor* d = nullptr;  // nullptr: use CompiledPosition
  int64_t longOffset = -1;        // >= 0: the subscript is that long global
  int32_t longAt = 0;             // and the position past its token
  int32_t end = 0;                // the subscript's end
  static FastSubscript For(Runtime& rt, int kind, int number, const SubscriptList& list);
  // Inlined into every element access: it is most of one.
  [[gnu::always_inline]] int64_t Position(Runtime& rt, uint32_t width, const NumNode* sub) const {
    uint32_t base = static_cast<uint32_t>(d->d[0]), off = static_cast<uint32_t>(d->d[1]);
    double s;
    if (longOffset >= 0) {
      const ByteStore& g = rt.scalars[kLong];
      if (!g.Holds(longOffset, 4)) UndeclaredScalar(rt, longAt, true, kLong, static_cast<int>(longOffset / 4));
      s = LoadKind<kLong>(g.data() + longOffset);
    } else {
      s = sub->Eval(rt);
    }
    uint32_t t = static_cast<uint32_t>(AtPosition(rt, end, [&] { return TruncInt32(s); }));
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
    if (!s.Holds(p, kKindWidth[K])) [[unlikely]]
      return AtPosition(rt, at, [&] { return LoadNumber(s, K, p); });  // reports the error
    return LoadKind<K>(s.data() + p);
  }
};

template <double (*F)(double, double)> struct BinaryNode : NumNode {
  const NumNode* a;
  const NumNode* b;
  BinaryNode(const NumNode* x, const NumNode* y) : a(x), b(y) {}
  double Eval(Runtime& rt) const override {
    double x = a->Eval(rt);
    double y = b->Eval(rt);
    return AtPosition(rt, at, [&] { return F(x, y); });
  }
};

template <double (*F)(double)> struct UnaryNode : NumNode {
  const NumNode* a;
  explicit UnaryNode(const NumNode* x) : a(x) {}
  double Eval(Runtime& rt) const override {
    double x = a->Eval(rt);
    return AtPosition(rt, at, [&] { return F(x); });
  }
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
    return AtPosition(rt, at, [&] { return ~RoundInt32(x); });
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

// A user-function call: its arguments, its entry, and the position the
// call pushes (just after the arguments).
struct CallArgument {
  const NumNode* num = nullptr;  // by value: one of the two
  const StrNode* str = nullptr;
  uint8_t refKind = 0;            // by reference: kind and id,
  int16_t id = 0;                 // or id -1 and the caller's slot
  int callerSlot = -1;
};

struct CallSpec {
  int32_t entry = 0;
  int32_t resume = 0;
  std::vector<CallArgument> args;
  void PassArguments(Runtime& rt) const;  // into the frame about to be entered
  void Run(Runtime& rt) const;            // pushes the resume position, runs, returns
};

struct CallNumberNode : NumNode {
  std::unique_ptr<CallSpec> call;
  explicit CallNumberNode(std::unique_ptr<CallSpec> c) : call(std::move(c)) {}
  double Eval(Runtime& rt) const override;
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
};
struct FromConst {
  double v;
  double Get(Runtime&) const { return v; }
};
template <int K> struct FromGlobal {
  int64_t offset;
  int32_t at;
  double Get(Runtime& rt) const {
    const ByteStore& s = rt.scalars[K];
    if (!s.Holds(offset, kKindWidth[K])) UndeclaredScalar(rt, at, true, K, static_cast<int>(offset / kKindWidth[K]));
    return LoadKind<K>(s.data() + offset);
  }
};
struct FromDoubleParam {
  int slot;
  int32_t at;
  double Get(Runtime& rt) const {
    return AtPosition(rt, at, [&]() -> double { return rt.NumSlot(rt.depth - 1, slot); });
  }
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
};

template <double (*F)(double, double), class A, class B> struct FusedNode : NumNode {
  A a;
  B b;
  FusedNode(A x, B y) : a(x), b(y) { assigns = true; }
  double Eval(Runtime& rt) const override {
    double x = a.Get(rt);
    double y = b.Get(rt);
    return AtPosition(rt, at, [&] { return F(x, y); });
  }
  void AssignDouble(Runtime& rt, int64_t offset, int32_t storeAt) const override {
    double x = a.Get(rt);
    double y = b.Get(rt);
    StoreGlobalNumber<kDouble>(rt, offset, AtPosition(rt, at, [&] { return F(x, y); }), storeAt);
  }
  void AssignLong(Runtime& rt, int64_t offset, int32_t storeAt) const override {
    double x = a.Get(rt);
    double y = b.Get(rt);
    StoreGlobalNumber<kLong>(rt, offset, AtPosition(rt, at, [&] { return F(x, y); }), storeAt);
  }
};

}  // namespace basil
