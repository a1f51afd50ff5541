// The object registry as the statements and the evaluator see it: object
// declarations, object-array elements, member statements and queries. The
// class groups fill in the behaviour as they arrive; until then objects are
// declared without effect and members do nothing and read nothing more.
#pragma once
#include <cstdint>

#include "engine/runtime.h"
#include "eval/arrays.h"

namespace basil {

struct EvalStack;

// Declaration of scalar object `index` of class `code`.
void CreateScalarObjects(Runtime& rt, int code, int index);
// Declaration and resize of object array `number` of class `code`.
void DeclareObjectArray(Runtime& rt, int code, int number, const Bounds& bounds);
void ResizeObjectArray(Runtime& rt, int code, int number, const Bounds& bounds);
// Reads subscripts and returns the element's index in the class's instance
// list (or the variant list for code 9, the record list for code 29).
int32_t ResolveObjectElement(Runtime& rt, int code, int number);
void MemberStatement(Runtime& rt, int code, int32_t index, int member);
void MemberQuery(Runtime& rt, int code, int32_t index, int member, EvalStack& s);

}  // namespace basil
