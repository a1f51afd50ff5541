// Embedded resources: blocks of the image preamble, each a 32-bit length and
// that many bytes, found through the resource table.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/runtime.h"

namespace basil {

// The bytes of the resource whose length field is at image position
// `position` (a resource table entry). The read position does not move. A
// position or length that leaves the image is a run-time error.
std::string_view ResourceAt(const Runtime& rt, int64_t position);

// The bytes of resource number `number` (0 .. resource count - 1).
std::string_view ResourceNumbered(const Runtime& rt, int32_t number);

}  // namespace basil
