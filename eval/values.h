// Pushing stored values onto an evaluation's stacks with the read
// conversions of their kinds.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

struct EvalStack;

// A variant adapts to what stands before it: text after a pending string,
// a number otherwise.
void PushVariant(EvalStack& s, const VariantCell& cell);
// Array element at `position` of the kind's array store (kinds 0-9).
void PushElement(Runtime& rt, EvalStack& s, int kind, int64_t position);
// A global scalar, or a local one of the current depth (kinds 0-8).
void PushGlobal(Runtime& rt, EvalStack& s, int kind, int index);
void PushLocal(Runtime& rt, EvalStack& s, int kind, int index);

// The list entry of a fixed-string or variant array element.
FixStr& FixedElement(Runtime& rt, int64_t position);
VariantCell& VariantElement(Runtime& rt, int64_t position);

}  // namespace basil
