// Built-in functions of the plain table inside compiled expressions. The
// node evaluates the compiled arguments in order and runs the same row as
// the token interpreter, so both paths compute the same result and report
// the same errors.
#pragma once
#include "eval/builtin_table.h"
#include "eval/compiled.h"

namespace basil {

struct PlainCall {
  const PlainBuiltin* row = nullptr;
  // Per argument, the root of its compiled expression: exactly one is set.
  // Like the evaluation's outputs, a number argument that yields text is 0
  // and a text argument that yields a number is empty.
  const NumNode* num[kMaxPlainArguments] = {};
  const StrNode* str[kMaxPlainArguments] = {};

  void Run(Runtime& rt, EvalStack& s, int32_t at) const {
    BuiltinArgs a;
    for (int i = 0; row->arguments[i]; ++i) {
      if (str[i]) {
        a.text[i] = str[i]->Eval(rt);
        a.isText[i] = true;
      } else {
        a.num[i] = num[i]->Eval(rt);
      }
    }
    AtPosition(rt, at, [&] { ComputePlainBuiltin(*row, a, s); });
  }
};

struct PlainNumberNode : NumNode {
  PlainCall call;
  explicit PlainNumberNode(const PlainCall& c) : call(c) {}
  double Eval(Runtime& rt) const override {
    EvalStack s;
    call.Run(rt, s, at);
    return s.nn > 0 ? s.num[0] : 0.0;
  }
};

struct PlainTextNode : StrNode {
  PlainCall call;
  explicit PlainTextNode(const PlainCall& c) : call(c) {}
  Str Eval(Runtime& rt) const override {
    EvalStack s;
    call.Run(rt, s, at);
    return s.ns > 0 ? std::move(s.str[0]) : Str();
  }
};

}  // namespace basil
