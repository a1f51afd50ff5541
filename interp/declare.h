// Array runs shared by array declarations and record array fields.
#pragma once
#include <cstdint>

#include "engine/runtime.h"
#include "eval/arrays.h"

namespace basil {

// Appends a run of `count` elements of value kind `kind` (0-9) at the end of
// its store and points descriptor `number` there (variants get count + 1
// cells). `length` is the declared length of fixed strings.
void AppendArrayRun(Runtime& rt, int kind, int number, const Bounds& b, int32_t count, int32_t length);

// Copies the offsets and products of `b` into `d` and sets its base.
void SetDescriptor(Descriptor& d, const Bounds& b, int64_t base);

void RegisterDeclarations();
void RegisterAssignments();

}  // namespace basil
