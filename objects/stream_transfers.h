// Moving a program's stored values through a stream: runs of array
// elements, the array fields of records and embedded resources. Numbers go
// as their stored bytes, strings as their characters only.
#pragma once
#include <cstdint>

#include "engine/runtime.h"
#include "objects/streams.h"

namespace basil {

// `count` consecutive elements of value kind `kind` (0-8), the first at
// `position` of the kind's array store (a byte offset for numbers, an
// entry for strings). Numbers move as their stored bytes; a string element
// gives its characters and takes back as many bytes as it holds; a
// fixed-length string element moves as many characters as the first
// element's declared length (padded with spaces when its text is
// shorter). Elements outside the store are a run-time error, except that
// a run of strings ends where the string store ends.
void WriteElements(Runtime& rt, Stream& s, int kind, int64_t position, int64_t count);
void ReadElements(Runtime& rt, Stream& s, int kind, int64_t position, int64_t count);

// The array field `field` (field kind 14-21) of record instance `record`:
// for a record (element -1) its whole array, for element j of a record
// array the element's own slice of the shared array. Other field kinds
// move nothing.
void WriteRecordField(Runtime& rt, Stream& s, int fieldKind, int32_t record, int64_t element, int32_t field);
void ReadRecordField(Runtime& rt, Stream& s, int fieldKind, int32_t record, int64_t element, int32_t field);

// The embedded resource whose length field is at image position `position`.
void WriteResource(Runtime& rt, Stream& s, int64_t position);

}  // namespace basil
