// The expression compiler: postfix tokens to a tree of typed nodes.
#include <cmath>
#include <cstring>

#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/arith.h"
#include "eval/arrays.h"
#include "eval/builtin_nodes.h"
#include "eval/compiled.h"
#include "eval/evaluate.h"
#include "eval/nodes.h"
#include "eval/numeric.h"
#include "eval/strfuncs.h"

namespace basil {

// Read only when a position is first looked up. A slot that already holds a compiled expression or
// the refusal marker keeps it after this switch changes.
bool gCompileExpressions = true;

namespace {

// The address of this empty expression marks a position whose compilation was refused, so later
// lookups neither retry it nor hand it to callers.
const CompiledExpr kNotCompiled;

using Refused = NotCompiled;

// A compile-time operand: exactly one of the two is set.
struct Operand {
  const NumNode* num = nullptr;
  const StrNode* str = nullptr;
};

// Each call to Expression compiles through a fresh inner Compiler that shares the cache but has
// its own two stacks, kind flag and purity. The outer compiler only takes over the inner one's end
// position and root.
class Compiler : public CompileReader {
 public:
  Compiler(Runtime& rt, CodeCache& cache, int32_t pos) : CompileReader(rt, pos), rt_(rt), cache_(cache) {}

  // Compiles the expression at the read position; sets its end.
  CompiledExpr Expression();

  // Node factory: the cache owns every node.
  template <class N, class... A> N* Num(A&&... args) {
    // Moving the unique_ptr into the cache does not move the node, so the raw pointer stays valid
    // as long as the cache lives. It is returned non-const so that Comparison can set `truth`
    // afterwards.
    auto node = std::make_unique<N>(std::forward<A>(args)...);
    N* raw = node.get();
    cache_.numNodes.push_back(std::move(node));
    return raw;
  }
  template <class N, class... A> const N* Text(A&&... args) {
    auto node = std::make_unique<N>(std::forward<A>(args)...);
    const N* raw = node.get();
    cache_.strNodes.push_back(std::move(node));
    return raw;
  }

  // Compiles one nested expression up to its own terminating byte 11. A text result is refused
  // because the caller's node needs a number.
  const NumNode* NumberArgument() {
    CompiledExpr e = Expression();
    if (!e.num) throw Refused{};
    return e.num;
  }
  const StrNode* TextArgument() {
    CompiledExpr e = Expression();
    if (!e.str) throw Refused{};
    return e.str;
  }
  // `numberEnd` is the position before the count byte, and `ends` holds the position after each
  // subscript. A count above 5 is refused, and a count of 0 still reads one subscript, since the
  // loop runs max(n, 1) times.
  SubscriptList Subscripts() {
    SubscriptList list;
    list.numberEnd = pos_;
    int n = Byte();
    if (n > 5) throw Refused{};
    for (int i = 0; i < (n < 1 ? 1 : n); ++i) {
      list.subs.push_back(NumberArgument());
      list.ends.push_back(pos_);
    }
    return list;
  }
  // Cleared by a compiled call in this compiler, and by any nested Expression whose own result was
  // impure.
  bool pure = true;

 private:
  void Token(uint8_t t);
  void Call();
  void Builtin(int fn);
  void Operator(uint8_t t);

  // A token's node is pushed once its operands are read: the read position
  // is then where the interpreter's stands when that token's step fails.
  void PushNum(const NumNode* n) {
    // Called only after the token's operands are read, so `at` is the position just past the
    // token, as NumNode::at requires.
    const_cast<NumNode*>(n)->at = pos_;  // the cache owns the node
    // An expression needing more than kStackDepth entries on either stack is refused and left to
    // the token interpreter.
    if (nums_.size() >= kStackDepth) throw Refused{};
    nums_.push_back(n);
    // The kind flag follows the last push. It decides whether the next operator works on text or
    // numbers and which stack gives the result.
    kind_ = 0;
  }
  void PushStr(const StrNode* s) {
    const_cast<StrNode*>(s)->at = pos_;
    if (strs_.size() >= kStackDepth) throw Refused{};
    strs_.push_back(s);
    kind_ = 1;
  }
  // Callers check the stack sizes before popping.
  const NumNode* PopNum() { const NumNode* n = nums_.back(); nums_.pop_back(); return n; }
  const StrNode* PopStr() { const StrNode* s = strs_.back(); strs_.pop_back(); return s; }

  Runtime& rt_;
  CodeCache& cache_;
  std::vector<const NumNode*> nums_;
  std::vector<const StrNode*> strs_;
  // Starts as text, so an expression with no tokens compiles to an empty text constant.
  uint8_t kind_ = 1;
  bool mixed_ = false;  // both stacks held entries at once
};

// Instantiates node template N for a numeric kind read from the image. Any other kind, such as a
// string or variant kind, refuses the expression.
template <template <int> class N, class... A> const NumNode* ByKind(Compiler& c, int kind, A&&... args) {
  switch (kind) {
    case kByte: return c.Num<N<kByte>>(std::forward<A>(args)...);
    case kShort: return c.Num<N<kShort>>(std::forward<A>(args)...);
    case kLong: return c.Num<N<kLong>>(std::forward<A>(args)...);
    case kWord: return c.Num<N<kWord>>(std::forward<A>(args)...);
    case kDword: return c.Num<N<kDword>>(std::forward<A>(args)...);
    case kSingle: return c.Num<N<kSingle>>(std::forward<A>(args)...);
    case kDouble: return c.Num<N<kDouble>>(std::forward<A>(args)...);
    default: throw Refused{};
  }
}

// A binary node whose leaf operands are read in place when they are
// constants, long or double globals, or double parameters.
template <double (*F)(double, double), class A>
NumNode* FuseRight(Compiler& c, A a, const NumNode* y) {
  // The right operand becomes a direct reader when it is a constant, a declared long or double
  // global, or a double parameter; otherwise its node is evaluated. For example, x + 2.5 with x a
  // computed node gives FusedNode<Add, FromNode, FromConst>.
  if (auto* k = dynamic_cast<const ConstNode*>(y)) return c.Num<FusedNode<F, A, FromConst>>(a, FromConst{k->v});
  if (auto* g = dynamic_cast<const DeclaredGlobalNode<kLong>*>(y))
    return c.Num<FusedNode<F, A, FromGlobal<kLong>>>(a, FromGlobal<kLong>{g->offset});
  if (auto* g = dynamic_cast<const DeclaredGlobalNode<kDouble>*>(y))
    return c.Num<FusedNode<F, A, FromGlobal<kDouble>>>(a, FromGlobal<kDouble>{g->offset});
  if (auto* p = dynamic_cast<const ParamNode<kDouble>*>(y))
    return c.Num<FusedNode<F, A, FromDoubleParam>>(a, FromDoubleParam{p->slot, p->at});
  return c.Num<FusedNode<F, A, FromNode>>(a, FromNode{y});
}

// Picks the left reader the same way, so each operator F has five left forms times five right
// forms.
template <double (*F)(double, double)> NumNode* Fuse(Compiler& c, const NumNode* x, const NumNode* y) {
  if (auto* k = dynamic_cast<const ConstNode*>(x)) return FuseRight<F>(c, FromConst{k->v}, y);
  if (auto* g = dynamic_cast<const DeclaredGlobalNode<kLong>*>(x)) return FuseRight<F>(c, FromGlobal<kLong>{g->offset}, y);
  if (auto* g = dynamic_cast<const DeclaredGlobalNode<kDouble>*>(x)) return FuseRight<F>(c, FromGlobal<kDouble>{g->offset}, y);
  if (auto* p = dynamic_cast<const ParamNode<kDouble>*>(x)) return FuseRight<F>(c, FromDoubleParam{p->slot, p->at}, y);
  return FuseRight<F>(c, FromNode{x}, y);
}

// A comparison always yields -1 or 0, so marking it lets AND and OR of two comparisons skip the
// integer conversion.
template <double (*F)(double, double)> NumNode* Comparison(Compiler& c, const NumNode* x, const NumNode* y) {
  NumNode* n = Fuse<F>(c, x, y);
  n->truth = true;
  return n;
}

void Compiler::Operator(uint8_t t) {
  using namespace arith;
  // The last push was text, so the operator takes two text entries. Concatenation and minus stay
  // text; comparisons yield numbers and switch the flag back.
  if (kind_ == 1) {  // string operators
    if (strs_.size() < 2) throw Refused{};
    const StrNode* b = PopStr();
    const StrNode* a = PopStr();
    switch (t) {
      case 54: PushStr(Text<ConcatNode>(a, b)); return;
      case 55: PushStr(Text<MinusNode>(a, b)); return;
      case 60: PushNum(Num<StrCompareNode<StrEq>>(a, b)); return;
      case 61: PushNum(Num<StrCompareNode<StrNe>>(a, b)); return;
      case 62: PushNum(Num<StrCompareNode<StrGt>>(a, b)); return;
      case 63: PushNum(Num<StrCompareNode<StrLt>>(a, b)); return;
      case 64: PushNum(Num<StrCompareNode<StrGe>>(a, b)); return;
      case 65: PushNum(Num<StrCompareNode<StrLe>>(a, b)); return;
      default: throw Refused{};
    }
  }
  // 53 and 73 take one operand, and 53 builds the NOT node.
  if (t == 53 || t == 73) {
    if (nums_.empty()) throw Refused{};
    const NumNode* a = PopNum();
    PushNum(t == 53 ? static_cast<const NumNode*>(Num<NotNode>(a)) : Num<NegateNode>(a));
    return;
  }
  // A minus with only one number on the stack is unary. For example, the tokens for -x leave one
  // entry when 55 arrives.
  if (t == 55 && nums_.size() == 1) {  // a lone number is negated
    PushNum(Num<NegateNode>(PopNum()));
    return;
  }
  if (nums_.size() < 2) throw Refused{};
  const NumNode* b = PopNum();
  const NumNode* a = PopNum();
  const NumNode* r;
  switch (t) {
    // AND of two truth values uses TruthNode; any other pair goes through the fused AND.
    case 50: r = a->truth && b->truth ? Num<TruthNode<false>>(a, b) : Fuse<And>(*this, a, b); break;
    case 51: r = a->truth && b->truth ? Num<TruthNode<true>>(a, b) : Fuse<Or>(*this, a, b); break;
    // These operators always evaluate both operand nodes; they are never fused.
    case 52: r = Num<BinaryNode<Xor>>(a, b); break;
    case 54: r = Fuse<Add>(*this, a, b); break;
    case 55: r = Fuse<Sub>(*this, a, b); break;
    case 56: r = Fuse<Mul>(*this, a, b); break;
    case 57: r = Fuse<Div>(*this, a, b); break;
    case 58: r = Num<BinaryNode<Pow>>(a, b); break;
    case 59: r = Num<BinaryNode<Mod>>(a, b); break;
    case 60: r = Comparison<Eq>(*this, a, b); break;
    case 61: r = Comparison<Ne>(*this, a, b); break;
    case 62: r = Comparison<Gt>(*this, a, b); break;
    case 63: r = Comparison<Lt>(*this, a, b); break;
    case 64: r = Comparison<Ge>(*this, a, b); break;
    case 65: r = Comparison<Le>(*this, a, b); break;
    case 70: r = Num<BinaryNode<Shl>>(a, b); break;
    case 71: r = Num<BinaryNode<Shr>>(a, b); break;
    case 72: r = Num<BinaryNode<ModInv>>(a, b); break;
    case 74: r = Num<BinaryNode<IntDiv>>(a, b); break;
    default: throw Refused{};
  }
  PushNum(r);
}

// Token 13 with a fixed entry, by-value arguments (or plain by-reference
// ids) and no copy-back block.
void Compiler::Call() {
  int kind = Byte();
  // Result kind 9 and any other kind outside 0 and 2..8 are refused here, although the interpreter
  // accepts 9.
  if (kind != 0 && !(kind >= 2 && kind <= 8)) throw Refused{};
  int count = Byte();
  auto call = std::make_unique<CallSpec>();
  call->entry = Raw<int32_t>();
  for (int i = 0; i < count; ++i) {
    CallArgument a;
    int k = Byte();
    // Kinds 13 and above, and kVariant, are by-reference arguments with an int16 id; otherwise the
    // byte precedes a by-value expression. An id of -1 is followed by a caller slot byte. A kind
    // of 29 or above, or kVariant, with a real id carries a marker byte, and markers 29, 3 and 38
    // are refused.
    if (k >= 13 || k == kVariant) {
      a.refKind = static_cast<uint8_t>(k);
      a.id = Raw<int16_t>();
      if (a.id != -1) {
        if (k >= 29 || k == kVariant) {
          int marker = Byte();
          if (marker == 29 || marker == 3 || marker == 38) throw Refused{};
        }
      } else {
        a.callerSlot = Byte();
      }
    } else {
      CompiledExpr e = Expression();
      a.num = e.num;
      a.str = e.str;
    }
    call->args.push_back(a);
  }
  // A call whose arguments are all numbers records their nodes. A single numeric argument also
  // records its ParamConstOf shape and whether that shape is a sum.
  call->numbersOnly = true;
  for (const CallArgument& a : call->args) {
    if (!a.num) call->numbersOnly = false;
    else call->numbers.push_back(a.num);
  }
  if (call->numbersOnly && call->numbers.size() == 1) {
    call->onlyNumber = call->numbers[0];
    call->onlyShape = ParamConstOf(call->onlyNumber);
    call->onlyShaped = call->onlyShape.IsSum();
  }
  // The position after the last argument, where the interpreter's read resumes.
  call->resume = pos_;
  // Token 13 in the interpreter runs a copy-back block after the call; the compiled call has none,
  // so a following byte 33 refuses the expression.
  if (pos_ < rt_.size && rt_.code[pos_] == 33) throw Refused{};  // a copy-back block
  pure = false;
  if (kind == 0) PushStr(Text<CallTextNode>(std::move(call)));
  else PushNum(Num<CallNumberNode>(std::move(call)));
}

void Compiler::Token(uint8_t t) {
  switch (t) {
    case 2: {  // literal
      int kind = Byte();
      switch (kind) {
        case kString: {
          int16_t n = Raw<int16_t>();
          // The length must lie in 0..2048 and fit in what remains of the image. The bytes are
          // copied into the constant and then skipped.
          if (n < 0 || n > 2048 || pos_ > rt_.size - n) throw Refused{};
          PushStr(Text<StrConstNode>(Str(reinterpret_cast<const char*>(rt_.code + pos_), n)));
          pos_ += n;
          return;
        }
        case kByte: PushNum(Num<ConstNode>(Byte())); return;
        case kShort: PushNum(Num<ConstNode>(Raw<int16_t>())); return;
        case kLong: case kDword: PushNum(Num<ConstNode>(Raw<int32_t>())); return;
        case kWord: PushNum(Num<ConstNode>(Raw<uint16_t>())); return;
        case kSingle: PushNum(Num<ConstNode>(Raw<float>())); return;
        case kDouble: PushNum(Num<ConstNode>(Raw<double>())); return;
        default: throw Refused{};
      }
    }
    case 1: case 42: {  // global or local scalar
      int kind = Byte();
      int index = Raw<int16_t>();
      bool local = t == 42;
      if (kind == kString) PushStr(local ? static_cast<const StrNode*>(Text<StrLocalNode>(index)) : Text<StrGlobalNode>(index));
      else if (kind == kFixed) PushStr(local ? static_cast<const StrNode*>(Text<FixedLocalNode>(index)) : Text<FixedGlobalNode>(index));
      else if (local) PushNum(ByKind<LocalNode>(*this, kind, index));
      else if (IsNumericKind(kind) && rt_.scalars[kind].Holds(int64_t{index} * kKindWidth[kind], kKindWidth[kind]))
        PushNum(ByKind<DeclaredGlobalNode>(*this, kind, int64_t{index} * kKindWidth[kind]));
      else PushNum(ByKind<GlobalNode>(*this, kind, index));
      return;
    }
    case 3: {  // array element
      int kind = Byte();
      int number = Raw<int16_t>();
      // Only kinds below kVariant are compiled as array elements.
      if (kind == kVariant || kind > kVariant) throw Refused{};
      auto subs = Subscripts();
      if (kind == kString) PushStr(Text<StrElementNode>(number, std::move(subs)));
      else if (kind == kFixed) PushStr(Text<FixedElementNode>(number, std::move(subs)));
      else {
        FastSubscript fast = FastSubscript::For(rt_, kind, number, subs);
        // With a descriptor, a non-negative long offset and zero delta, the element is addressed
        // directly. Every other element goes through the general subscript node.
        if (fast.d && fast.longOffset >= 0 && fast.delta == 0) PushNum(ByKind<LongIndexElementNode>(*this, kind, fast.d, fast.longOffset));
        else PushNum(ByKind<ElementNode>(*this, kind, rt_, number, std::move(subs)));
      }
      return;
    }
    case 12: {  // parameter of the running routine
      int kind = Byte();
      int slot = Byte();
      if (kind == kString) PushStr(Text<StrParamNode>(slot));
      else PushNum(ByKind<ParamNode>(*this, kind, slot));
      return;
    }
    case 13: Call(); return;
    case 6: Builtin(Byte()); return;
    default:
      // This covers operator tokens 50 through 74.
      if (t >= 50 && t <= 75 && t != 75) {
        Operator(t);
        return;
      }
      throw Refused{};
  }
}

// These never raise errors, so their nodes need no function name for error reports.
double IntegerPart(double x) { return std::trunc(x); }
double AbsoluteValue(double x) { return std::fabs(x); }
double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// The built-in functions that compile; the others stay interpreted.
void Compiler::Builtin(int fn) {
  switch (fn) {
    case 24: PushNum(Num<UnaryNode<AbsoluteValue>>(NumberArgument())); return;
    case 32: case 71: PushNum(Num<UnaryNode<IntegerPart>>(NumberArgument())); return;
    case 66: PushNum(Num<UnaryNode<Sign>>(NumberArgument())); return;
    default: break;
  }
  // The functions of the plain table whose result kind is fixed.
  const PlainBuiltin* row = PlainBuiltinRow(fn);
  if (!row || row->result == 'V') throw Refused{};
  PlainCall call{row};
  // One nested expression per argument letter, with both roots kept. Whichever of the two was set
  // is what the node receives.
  for (int i = 0; row->arguments[i]; ++i) {
    CompiledExpr e = Expression();
    call.num[i] = e.num;
    call.str[i] = e.str;
  }
  if (row->result == 'S') PushStr(Text<PlainTextNode>(call));
  else PushNum(Num<PlainNumberNode>(call));
}

CompiledExpr Compiler::Expression() {
  Compiler inner(rt_, cache_, pos_);
  CompiledExpr e;
  for (;;) {
    uint8_t t = inner.Byte();
    // Byte 11 ends the expression; reaching the image end instead refuses it.
    if (t == 11) break;
    if (inner.pos_ >= rt_.size) throw Refused{};
    inner.Token(t);
    // Once both stacks hold entries, the expression counts as mixed even if one stack later
    // empties.
    if (!inner.nums_.empty() && !inner.strs_.empty()) inner.mixed_ = true;
  }
  // The result is the bottom entry of the selected stack; every other entry
  // would be evaluated for nothing, so such expressions stay interpreted, as
  // do impure ones whose evaluation order a tree could change.
  if (inner.kind_ == 1) {
    if (!inner.nums_.empty() || inner.strs_.size() > 1) throw Refused{};
    e.str = inner.strs_.empty() ? Text<StrConstNode>(Str()) : inner.strs_[0];
  } else {
    if (!inner.strs_.empty() || inner.nums_.size() > 1) throw Refused{};
    e.num = inner.nums_.empty() ? Num<ConstNode>(0.0) : inner.nums_[0];
  }
  // A user call in a mixed expression might run in a different order in a tree than in the
  // interpreter, so the expression is refused.
  if (!inner.pure && inner.mixed_) throw Refused{};
  pure = pure && inner.pure;
  e.pure = inner.pure;
  // The outer read moves past the inner expression's terminator.
  pos_ = inner.pos_;
  e.end = pos_;
  return e;
}

}  // namespace

const CompiledExpr* CompiledAt(Runtime& rt, int32_t pos) {
  // The cache is made on first use, with one slot per image position and one more.
  if (!rt.exprCache) {
    rt.exprCache = std::make_shared<CodeCache>();
    rt.exprCache->exprs.assign(static_cast<size_t>(rt.size) + 1, nullptr);
  }
  CodeCache& cache = *rt.exprCache;
  // Positions outside the image return nullptr without touching the cache.
  if (pos < 0 || pos >= rt.size) return nullptr;
  const CompiledExpr*& slot = cache.exprs[static_cast<size_t>(pos)];
  if (!slot) {
    // Marked refused before compiling, so a refusal thrown at any depth leaves the mark. Nodes
    // built before the refusal stay owned by the cache.
    slot = &kNotCompiled;
    if (gCompileExpressions) {
      try {
        Compiler c(rt, cache, pos);
        auto e = std::make_unique<CompiledExpr>(c.Expression());
        slot = e.get();
        cache.owned.push_back(std::move(e));
      } catch (const Refused&) {
      }
    }
  }
  return slot == &kNotCompiled ? nullptr : slot;
}

}  // namespace basil
