#include "eval/flat.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/values.h"
#include "eval/compiled.h"

namespace basil {

uint32_t FlatBuilder::NewTemp() {
  uint32_t t = temps_++;
  if (temps_ > maxTemps_) maxTemps_ = temps_;
  return t * 8;
}

FlatLoc FlatBuilder::Const(double v) {
  for (size_t i = 0; i < consts_.size(); ++i)
    if (std::memcmp(&consts_[i], &v, sizeof v) == 0) return {kConstants, static_cast<uint32_t>(i * 8)};
  consts_.push_back(v);
  return {kConstants, static_cast<uint32_t>((consts_.size() - 1) * 8)};
}

FlatLoc FlatBuilder::LoadLong(int64_t offset) {
  FlatOp op;
  op.code = FlatCode::kLoadLong;
  op.a = static_cast<uint32_t>(offset);
  op.d = NewTemp();
  ops_.push_back(op);
  return {kRegisters, op.d};
}

FlatLoc FlatBuilder::LoadParam(int slot, int32_t at) {
  FlatOp op;
  op.code = FlatCode::kLoadParam;
  op.a = static_cast<uint32_t>(slot);
  op.at = at;
  op.d = NewTemp();
  ops_.push_back(op);
  return {kRegisters, op.d};
}

FlatLoc FlatBuilder::Node(const NumNode* n) {
  FlatOp op;
  op.code = FlatCode::kNode;
  op.node = n;
  op.d = NewTemp();
  ops_.push_back(op);
  return {kRegisters, op.d};
}

FlatLoc FlatBuilder::Binary(FlatCode code, FlatLoc a, FlatLoc b, int32_t at, double (*fn)(double, double)) {
  FlatOp op;
  op.code = code;
  op.ab = a.base;
  op.a = a.offset;
  op.bb = b.base;
  op.b = b.offset;
  op.at = at;
  if (code == FlatCode::kBinary) op.fn = fn;
  // Temporaries are used once: the result may take an operand's register.
  if (a.base == kRegisters) op.d = a.offset;
  else if (b.base == kRegisters) op.d = b.offset;
  else op.d = NewTemp();
  ops_.push_back(op);
  return {kRegisters, op.d};
}

bool ElementCodesOf(int kind, ElementCodes& codes) {
  switch (kind) {
    case kByte: codes = {FlatCode::kLoadByteElement, FlatCode::kStoreByteElement}; return true;
    case kLong: codes = {FlatCode::kLoadLongElement, FlatCode::kStoreLongElement}; return true;
    case kDouble: codes = {FlatCode::kLoadDoubleElement, FlatCode::kStoreDoubleElement}; return true;
    default: return false;
  }
}

bool FlatSubscript(int kind, int64_t longOffset, int64_t delta) {
  ElementCodes codes;
  return ElementCodesOf(kind, codes) && longOffset >= 0 && longOffset <= UINT32_MAX &&
         delta >= INT32_MIN && delta <= INT32_MAX;
}

FlatLoc FlatBuilder::ElementAt(const Descriptor* array, int64_t longOffset, int64_t delta, int kind,
                               int32_t subscriptAt) {
  FlatOp op;
  op.code = FlatCode::kElementAt;
  op.array = array;
  op.a = static_cast<uint32_t>(longOffset);
  op.b = static_cast<uint32_t>(static_cast<int32_t>(delta));
  op.width = static_cast<uint8_t>(kKindWidth[kind]);
  op.at = subscriptAt;
  op.d = NewTemp();
  ops_.push_back(op);
  return {kRegisters, op.d};
}

FlatLoc FlatBuilder::LoadElement(const Descriptor* array, int64_t longOffset, int64_t delta, int kind,
                                 int32_t subscriptAt, int32_t at) {
  ElementCodes codes;
  ElementCodesOf(kind, codes);
  FlatOp op;
  op.code = codes.load;
  op.array = array;
  op.a = static_cast<uint32_t>(longOffset);
  op.b = static_cast<uint32_t>(static_cast<int32_t>(delta));
  op.at = at;
  op.to[0] = subscriptAt;  // not a continuation: loads go on to the next operation
  op.d = NewTemp();
  ops_.push_back(op);
  return {kRegisters, op.d};
}

void FlatBuilder::Pin(FlatLoc& a, size_t mark) {
  if (a.base != kGlobalDoubles) return;
  bool mayRun = false;
  for (size_t i = mark; i < ops_.size(); ++i) mayRun |= ops_[i].code == FlatCode::kNode;
  if (!mayRun) return;
  FlatOp copy;
  copy.code = FlatCode::kCopy;
  copy.ab = a.base;
  copy.a = a.offset;
  copy.d = NewTemp();
  ops_.insert(ops_.begin() + static_cast<std::ptrdiff_t>(mark), copy);
  a = {kRegisters, copy.d};
}

// What each operation after the paired ones does with the accumulator:
// whether it leaves its value there too, and whether its operands may be
// read from there. The paired operators read it, and leave their value
// there when their destination is a register.
struct AccumulatorUse {
  bool produces, reads;
};
constexpr AccumulatorUse kAccumulatorUse[] = {
    {true, true},    // kAndTruth
    {true, true},    // kOrTruth
    {true, true},    // kBinary
    {true, true},    // kCopy
    {true, false},   // kLoadLong
    {true, false},   // kLoadParam
    {true, false},   // kNode
    {false, true},   // kStoreDouble
    {false, true},   // kStoreLong
    {false, true},   // kJumpIfZero
    {false, false},  // kJump
    {false, false},  // kNext
    {false, false},  // kStatement
    {false, false},  // kAddLong
    {false, false},  // kStep
    {false, false},  // kElementAt: its register holds an integer
    {true, false},   // kLoadByteElement
    {true, false},   // kLoadLongElement
    {true, false},   // kLoadDoubleElement
    {false, true},   // kStoreByteElement
    {false, true},   // kStoreLongElement
    {false, true},   // kStoreDoubleElement
};
static_assert(std::size(kAccumulatorUse) == static_cast<size_t>(FlatCode::kStoreDoubleElement) + 1 - kFlatPairedCodes);

static bool Produces(const FlatOp& op) {
  int c = static_cast<int>(op.code);
  return c < kFlatPairedCodes ? op.db == kRegisters : kAccumulatorUse[c - kFlatPairedCodes].produces;
}

static bool Reads(const FlatOp& op) {
  int c = static_cast<int>(op.code);
  return c < kFlatPairedCodes || kAccumulatorUse[c - kFlatPairedCodes].reads;
}

std::vector<double> FlatBuilder::Finish() {
  uint32_t constBase = maxTemps_ * 8;
  for (size_t i = 0; i < ops_.size(); ++i) {
    FlatOp& op = ops_[i];
    if (op.ab == kConstants) op.ab = kRegisters, op.a += constBase;
    if (op.bb == kConstants) op.bb = kRegisters, op.b += constBase;
    // A temporary is read only within its statement, whose operations run
    // in the order they are stored (a jump lands on a statement's first
    // operation, which reads none): one written by the operation just
    // before is still in the accumulator.
    if (i > 0 && Reads(op) && Produces(ops_[i - 1]) && ops_[i - 1].d < constBase) {
      uint32_t t = ops_[i - 1].d;
      if (op.ab == kRegisters && op.a == t) op.ab = kAccumulator;
      if (op.bb == kRegisters && op.b == t) op.bb = kAccumulator;
    }
    op.label = FlatLabel(op.code, op.db, op.ab, op.bb);
  }
  return consts_;
}

FlatLoc NumNode::Flatten(FlatBuilder& f) const { return f.Node(this); }

}  // namespace basil
