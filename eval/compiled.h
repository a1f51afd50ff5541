// Compiled expressions: the decode cache of the evaluator.
//
// The image never changes after loading, so the first evaluation of an
// expression at a position may turn its postfix tokens into a tree of typed
// nodes, which later evaluations run without decoding anything. Only
// expressions whose behaviour the tree reproduces exactly are compiled: the
// two stacks and the kind flag are simulated while compiling, and anything
// whose outcome depends on run-time kinds (variants, members, library calls,
// most built-in functions) leaves the expression to the token interpreter.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/runtime.h"

namespace basil {

class FlatBuilder;
struct FlatLoc;

struct NumNode {
  virtual ~NumNode() = default;
  virtual double Eval(Runtime& rt) const = 0;
  // Assignments to a global double or long at byte `offset` of its store:
  // evaluate, then store (the variable was declared when compiled). Nodes that set
  // `assigns` do both in this one call instead of two.
  // A failing store names `storeAt`, the statement's end.
  virtual void AssignDouble(Runtime& rt, int64_t offset, int32_t storeAt) const;
  virtual void AssignLong(Runtime& rt, int64_t offset, int32_t storeAt) const;
  // Emits the node's flat operations (eval/flat.h) and says where its value
  // ends up; by default the node is evaluated by its own Eval.
  virtual FlatLoc Flatten(FlatBuilder& f) const;
  bool assigns = false;
  // The value is always a truth value, -1 or 0 (a comparison, or AND/OR of
  // comparisons): AND and OR of two such need no integer conversion.
  bool truth = false;
  // The image position just past the node's token (its operands, or the
  // subscripts of an element, or a function's last argument): where the
  // token interpreter's read stands when this step fails.
  int32_t at = 0;
};

struct StrNode {
  virtual ~StrNode() = default;
  virtual Str Eval(Runtime& rt) const = 0;
  int32_t at = 0;  // as NumNode::at
};

// Runs `step`, which may raise a run-time error; the error then names `at`.
// Compiled code leaves the read position alone while it runs, so a failing
// step puts it where the token interpreter's read would stand, and the
// error reports the same image position both ways. Costs nothing unless
// the step throws.
template <class Step> [[gnu::always_inline]] inline decltype(auto) AtPosition(Runtime& rt, int32_t at, Step&& step) {
  try {
    return step();
  } catch (...) {
    rt.pos = at;
    throw;
  }
}

// A compiled expression: one of the two roots, and where the expression ends.
struct CompiledExpr {
  const NumNode* num = nullptr;
  const StrNode* str = nullptr;
  int32_t end = 0;
  bool pure = true;  // no user-function calls inside
};

// The per-image caches: compiled expressions and statements by position,
// and the nodes they own.
struct CodeCache {
  std::vector<const CompiledExpr*> exprs;  // by start position; kNotCompiled when refused
  std::vector<std::unique_ptr<NumNode>> numNodes;
  std::vector<std::unique_ptr<StrNode>> strNodes;
  std::vector<std::unique_ptr<CompiledExpr>> owned;
};

// The compiled form of the expression at `pos`, compiling it on first use;
// nullptr when it is left to the token interpreter.
const CompiledExpr* CompiledAt(Runtime& rt, int32_t pos);

// Runs a compiled expression with EvaluateExpression's outputs and result.
inline bool RunCompiled(Runtime& rt, const CompiledExpr& c, double& number, Str& text) {
  if (c.str) {
    number = 0;
    text = c.str->Eval(rt);
    rt.pos = c.end;
    return true;
  }
  text.Clear();
  number = c.num->Eval(rt);
  rt.pos = c.end;
  return false;
}

// Thrown while compiling: the code stays with the interpreter.
struct NotCompiled {};

// Reads operands from the image while compiling, without running anything;
// reading past the end gives up on compiling.
class CompileReader {
 public:
  CompileReader(const Runtime& rt, int32_t pos) : image_(rt.code), size_(rt.size), pos_(pos) {}
  uint8_t Byte() {
    if (pos_ >= size_) throw NotCompiled{};
    return image_[pos_++];
  }
  template <class T> T Raw() {
    if (pos_ > size_ - static_cast<int32_t>(sizeof(T))) throw NotCompiled{};
    T v;
    std::memcpy(&v, image_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  int32_t pos() const { return pos_; }

 protected:
  const uint8_t* image_;
  int32_t size_;
  int32_t pos_;
};

// Switches the decode cache off (for tests that compare both paths).
extern bool gCompileExpressions;

}  // namespace basil
