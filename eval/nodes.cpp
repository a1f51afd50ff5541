#include "eval/nodes.h"

#include "eval/values.h"
#include "interp/calls.h"

namespace basil {

void UndeclaredScalar(bool global, int kind, int index) {
  Fail("%s %s variable %d was never declared", global ? "Global" : "Local", kKindNames[kind], index);
}

int64_t CompiledPosition(Runtime& rt, int kind, int number, const std::vector<const NumNode*>& subs) {
  uint32_t width = IsNumericKind(kind) ? kKindWidth[kind] : 1;
  size_t n = subs.size();
  if (n == 1) {  // one dimension: the descriptor's base and offset are read first
    const Descriptor& live = KindDescriptor(rt, kind, number);
    uint32_t base = static_cast<uint32_t>(live.d[0]), off = static_cast<uint32_t>(live.d[1]);
    uint32_t t = static_cast<uint32_t>(TruncInt32(subs[0]->Eval(rt)));
    return static_cast<int32_t>(base + (t + off) * width);
  }
  Descriptor d = KindDescriptor(rt, kind, number);
  uint32_t acc = 0;
  for (size_t k = 1; k < n; ++k) {
    uint32_t t = static_cast<uint32_t>(TruncInt32(subs[k - 1]->Eval(rt)));
    acc += (t + static_cast<uint32_t>(d.d[k])) * static_cast<uint32_t>(d.d[6 + k]);
  }
  acc += static_cast<uint32_t>(TruncInt32(subs[n - 1]->Eval(rt))) + static_cast<uint32_t>(d.d[n]);
  return static_cast<int32_t>(static_cast<uint32_t>(d.d[0]) + acc * width);
}

FastSubscript FastSubscript::For(Runtime& rt, int kind, int number, const std::vector<const NumNode*>& subs) {
  FastSubscript f;
  if (subs.size() != 1 || kind < 0 || kind > 8 || number < 0 || number >= kMaxArrays) return f;
  f.d = &rt.descriptors[kind][number];
  if (auto* g = dynamic_cast<const GlobalNode<kLong>*>(subs[0])) f.longOffset = g->offset;
  return f;
}

Str StrLocalNode::Eval(Runtime& rt) const {
  LocalStores& l = rt.Locals();
  if (index < 0 || index >= static_cast<int>(l.strings.size())) UndeclaredScalar(false, kString, index);
  return l.strings[index];
}

Str FixedLocalNode::Eval(Runtime& rt) const {
  LocalStores& l = rt.Locals();
  if (index < 0 || index >= static_cast<int>(l.fixed.size())) UndeclaredScalar(false, kFixed, index);
  return LoadFixed(l.fixed[index]);
}

Str FixedElementNode::Eval(Runtime& rt) const {
  return LoadFixed(FixedElement(rt, CompiledPosition(rt, kFixed, number, subs)));
}

void NumNode::AssignDouble(Runtime& rt, int64_t offset) const {
  StoreGlobalNumber<kDouble>(rt, offset, Eval(rt));
}

void NumNode::AssignLong(Runtime& rt, int64_t offset) const {
  StoreGlobalNumber<kLong>(rt, offset, Eval(rt));
}

void CallSpec::PassArguments(Runtime& rt) const {
  int64_t frame = rt.depth;
  int slot = 0;
  for (const CallArgument& a : args) {
    if (a.num) {
      rt.NumSlot(frame, slot) = a.num->Eval(rt);
    } else if (a.str) {
      rt.StrSlot(frame, slot) = a.str->Eval(rt);
    } else {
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

double CallNumberNode::Eval(Runtime& rt) const {
  call->PassArguments(rt);
  double saved = rt.resultNum;
  call->Run(rt);
  double result = rt.resultNum;
  rt.resultNum = saved;
  return result;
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
