// Storing values: the conversion on store into every kind of place.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

// Stores into array element `position` of kind 0-9 (string elements beyond
// the end grow the store). `isString`, `v` and `s` are an evaluation's
// report and outputs.
void StoreElement(Runtime& rt, int kind, int64_t position, bool isString, double v, const Str& s);
// Stores into a global scalar of kind 0-9.
void StoreGlobal(Runtime& rt, int kind, int index, bool isString, double v, const Str& s);
// Stores into a local scalar (kinds 0-8) of the current depth.
void StoreLocal(Runtime& rt, int kind, int index, double v, const Str& s);
// Stores the numeric value of a loop or other integer-kind variable: scope
// 1 is global, anything else local.
void StoreScalarNumber(Runtime& rt, bool global, int kind, int index, double v);

// Field assignment of record `record` (fields after the field kind and
// number have been read; array-field subscripts and the value follow).
// `element` is the flat record-array element, -1 for a record variable.
void AssignField(Runtime& rt, int record, int fieldKind, int field, int64_t element);

void RegisterRecordDeclarations();

}  // namespace basil
