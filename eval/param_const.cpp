/*
 * Recognises a numeric node that is a lone parameter load, or a parameter load followed by one
 * add, subtract or comparison against a constant. It builds the node's flat form and records the
 * parameter slot, the operator, the constant and the image positions, so callers can work on that
 * shape directly.
 */
#include "eval/nodes.h"

namespace basil {

// The node's flat form tells its shape: a parameter load, then at most one
// operator on that load's register and a constant.
ParamConst ParamConstOf(const NumNode* n) {
  ParamConst shape;
  if (!n) return shape;
  FlatBuilder f;
  f.BeginStatement();
  FlatLoc result = n->Flatten(f);
  const std::vector<FlatOp>& ops = f.ops();
  if (ops.empty() || ops[0].code != FlatCode::kLoadParam || result.base != kRegisters) return shape;
  const FlatOp& load = ops[0];
  if (ops.size() == 1) {
    if (result.offset != load.d) return shape;
    shape.code = FlatCode::kLoadParam;
  } else {
    const FlatOp& op = ops[1];
    bool operatorShape = op.code == FlatCode::kAdd || op.code == FlatCode::kSub ||
                         (op.code >= FlatCode::kEq && op.code <= FlatCode::kLe);
    // Any other op count, operand placement or destination register means the node is not this
    // shape, and the default-built shape is returned.
    if (ops.size() != 2 || !operatorShape || op.ab != kRegisters || op.a != load.d || op.bb != kConstants ||
        result.offset != op.d)
      return shape;
    shape.code = op.code;
    shape.at = op.at;
    shape.c = f.ConstAt(op.b);
    // For a subtraction the addend is the negated constant, so x - 3 stores addend -3.
    shape.addend = op.code == FlatCode::kSub ? -shape.c : shape.c;
  }
  shape.slot = static_cast<int>(load.a);
  shape.paramAt = load.at;
  return shape;
}

double ParamConst::SumFails(Runtime& rt, double x) const {
  // Any code other than kAdd runs the subtraction step.
  return code == FlatCode::kAdd ? Step<&arith::Add>::Run(rt, at, x, c) : Step<&arith::Sub>::Run(rt, at, x, c);
}

}  // namespace basil
