// Rectangle records (class 68).
#pragma once
#include "objects/object.h"

namespace basil {

inline constexpr int32_t kEventRectangle = 50;

struct Rectangle : Object {
  explicit Rectangle(int32_t index);
  int32_t* fields;  // left, top, right, bottom: 16 bytes of low memory
};

}  // namespace basil
