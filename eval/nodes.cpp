/*
 * Holds the out-of-line parts of compiled expression nodes: failure helpers that set rt.pos to a
 * node's position before reporting, element positions worked out from array descriptors, the
 * compile-time choice of a one-subscript fast path, local string reads, and user-function calls. A
 * call writes its arguments into the frame at rt.depth, runs the callee as a direct routine or
 * through the statement loop, and takes its result from the result registers, restoring what they
 * held.
 */
#include "eval/nodes.h"

#include "eval/values.h"
#include "interp/calls.h"
#include "interp/direct_calls.h"

namespace basil {

// The position is set first so that the failure names this node, not wherever reading had got to.
void UndeclaredScalar(Runtime& rt, int32_t at, bool global, int kind, int index) {
  rt.pos = at;
  Fail("%s %s variable %d was never declared", global ? "Global" : "Local", kKindNames[kind], index);
}

// Subscript k's value as the 32-bit integer the position arithmetic uses.
static uint32_t SubscriptValue(Runtime& rt, const SubscriptList& list, size_t k) {
  // Out-of-range values fail, naming the subscript's end; negatives become large unsigned values,
  // so the position arithmetic wraps modulo 2^32.
  return static_cast<uint32_t>(TruncAt(rt, list.ends[k], list.subs[k]->Eval(rt)));
}

void InvalidOperationAt(Runtime& rt, int32_t at) {
  rt.pos = at;
  InvalidOperation();
}

double NonFiniteAt(Runtime& rt, int32_t at, double result, double a, double b, InfiniteResult infinite) {
  rt.pos = at;  // harmless when the value only propagates: compiled code sets the position when it ends
  return CheckNonFinite(result, a, b, infinite);
}

void BadFrameSlotAt(Runtime& rt, int32_t at, int64_t frame, int slot) {
  rt.pos = at;
  BadFrameSlot(frame, slot);
}

// Descriptor entries are read before any subscript is evaluated. Entry 0 is the base; subscript j
// adds offset entry j + 1 and, all but the last, multiplier entry j + 7. Two dimensions with
// offsets 0, multiplier 10, subscripts 2 and 3 and width 4: acc = 2 * 10 + 3 = 23, position 92.
int64_t CompiledPosition(Runtime& rt, int kind, int number, const SubscriptList& list) {
  uint32_t width = IsNumericKind(kind) ? kKindWidth[kind] : 1;
  size_t n = list.subs.size();
  auto descriptor = [&]() -> Descriptor& { return KindDescriptor(rt, kind, number); };
  if (n == 1) {  // one dimension: the descriptor's base and offset are read first
    const Descriptor& live = AtPosition(rt, list.numberEnd, descriptor);
    uint32_t base = static_cast<uint32_t>(live.d[0]), off = static_cast<uint32_t>(live.d[1]);
    uint32_t t = SubscriptValue(rt, list, 0);
    return static_cast<int32_t>(base + (t + off) * width);
  }
  Descriptor d = AtPosition(rt, list.numberEnd, descriptor);
  uint32_t acc = 0;
  for (size_t k = 1; k < n; ++k) {
    uint32_t t = SubscriptValue(rt, list, k - 1);
    acc += (t + static_cast<uint32_t>(d.d[k])) * static_cast<uint32_t>(d.d[6 + k]);
  }
  acc += SubscriptValue(rt, list, n - 1) + static_cast<uint32_t>(d.d[n]);
  return static_cast<int32_t>(static_cast<uint32_t>(d.d[0]) + acc * width);
}

FastSubscript FastSubscript::For(Runtime& rt, int kind, int number, const SubscriptList& list) {
  FastSubscript f;
  // A null d sends every access through CompiledPosition: several subscripts, a kind outside 0-8,
  // or an array number out of range.
  if (list.subs.size() != 1 || kind < 0 || kind > 8 || number < 0 || number >= kMaxArrays) return f;
  f.d = &rt.descriptors[kind][number];
  f.end = list.ends[0];
  const NumNode* sub = list.subs[0];
  using AddWhole = FusedNode<&arith::Add, FromGlobal<kLong>, FromConst>;
  using SubWhole = FusedNode<&arith::Sub, FromGlobal<kLong>, FromConst>;
  // Only a declared long global, alone or plus or minus a whole 32-bit constant, is read in place;
  // x - 3 gives delta -3. Other shapes leave longOffset at -1.
  if (auto* g = dynamic_cast<const DeclaredGlobalNode<kLong>*>(sub)) {
    f.longOffset = g->offset;
  } else if (auto* a = dynamic_cast<const AddWhole*>(sub); a && a->b.whole != FromConst::kNotWhole) {
    f.longOffset = a->a.offset;
    f.delta = a->b.whole;
  } else if (auto* m = dynamic_cast<const SubWhole*>(sub); m && m->b.whole != FromConst::kNotWhole) {
    f.longOffset = m->a.offset;
    f.delta = -m->b.whole;
  }
  return f;
}

Str StrLocalNode::Eval(Runtime& rt) const {
  LocalStores& l = AtPosition(rt, at, [&]() -> LocalStores& { return rt.Locals(); });
  if (index < 0 || index >= static_cast<int>(l.strings.size())) UndeclaredScalar(rt, at, false, kString, index);
  return l.strings[index];
}

Str FixedLocalNode::Eval(Runtime& rt) const {
  LocalStores& l = AtPosition(rt, at, [&]() -> LocalStores& { return rt.Locals(); });
  if (index < 0 || index >= static_cast<int>(l.fixed.size())) UndeclaredScalar(rt, at, false, kFixed, index);
  return LoadFixed(l.fixed[index]);
}

Str FixedElementNode::Eval(Runtime& rt) const {
  // The position comes first, so subscript errors name their own ends before the load names this
  // node.
  int64_t p = CompiledPosition(rt, kFixed, number, list);
  return AtPosition(rt, at, [&] { return LoadFixed(FixedElement(rt, p)); });
}

void NumNode::AssignDouble(Runtime& rt, int64_t offset, int32_t storeAt) const {
  StoreGlobalNumber<kDouble>(rt, offset, Eval(rt), storeAt);
}

void NumNode::AssignLong(Runtime& rt, int64_t offset, int32_t storeAt) const {
  StoreGlobalNumber<kLong>(rt, offset, Eval(rt), storeAt);
}

// Numbers by value, the common shape, without the general loop's registers:
// a call's every entry would pay for them.
void CallSpec::PassOthers(Runtime& rt) const {
  // Running parameters are read at depth - 1, so the frame about to be entered is at the current
  // depth.
  int64_t frame = rt.depth;
  int slot = 0;
  if (numbersOnly) {
    for (const NumNode* n : numbers) {
      double v = n->Eval(rt);
      rt.NumSlot(frame, slot++) = v;
    }
    return;
  }
  for (const CallArgument& a : args) {
    if (a.num) {
      rt.NumSlot(frame, slot) = a.num->Eval(rt);
    } else if (a.str) {
      rt.StrSlot(frame, slot) = a.str->Eval(rt);
    } else {
      // A reference passed on from the caller's own reference parameter takes its type id from the
      // caller's frame, one below.
      int16_t id = a.callerSlot >= 0 ? rt.TypeId(frame - 1, a.callerSlot) : a.id;
      rt.SetTypeSlot(frame, slot, a.refKind, id);
    }
    ++slot;
  }
}

void CallSpec::Run(Runtime& rt) const {
  rt.pos = resume;
  RunRoutine(rt, entry);
}

// Arguments in place: the first call looks for a direct routine; calls of
// others run the statement loop. Out of line, so that the direct path's
// frame holds none of the loop's registers.
[[gnu::noinline]] double CallNumberNode::CallThroughLoop(Runtime& rt) const {
  // The lookup runs once per call site; when a direct routine is found, later calls take Eval's
  // direct branch.
  if (!call->directKnown) {
    call->direct = DirectRoutineAt(rt, call->entry);
    call->directKnown = true;
    if (call->direct) return RunDirect(rt, *call->direct, call->resume);
  }
  // The callee leaves its result in rt.resultNum; the earlier value is put back for any enclosing
  // computation.
  double saved = rt.resultNum;
  call->Run(rt);
  double result = rt.resultNum;
  rt.resultNum = saved;
  return result;
}

double CallNumberNode::Eval(Runtime& rt) const {
  call->PassArguments(rt);
  if (call->direct) [[likely]] return RunDirect(rt, *call->direct, call->resume);
  return CallThroughLoop(rt);
}

Str CallTextNode::Eval(Runtime& rt) const {
  call->PassArguments(rt);
  Str saved = rt.resultStr;
  call->Run(rt);
  Str result = std::move(rt.resultStr);
  rt.resultStr = std::move(saved);
  return result;
}

}  // namespace basil
