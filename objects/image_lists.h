// What other classes read of an image list (class 57): its pictures, for
// controls that show them.
#pragma once
#include <cstdint>
#include <vector>

namespace basil {

struct Object;

// The pictures of image list `list` one after the other, each `width` x
// `height` rows of 0xAARRGGBB pixels (alpha 0 where the mask leaves a
// pixel out, 255 elsewhere). Returns how many; 0 for an object that is no
// image list.
int32_t ImageListPictures(Object& list, int32_t& width, int32_t& height, std::vector<uint32_t>& argb);

}  // namespace basil
