// What other classes see of image lists (class 57): their pictures in the
// form the window layer shows them, and word of every change, so that a
// control showing a list's pictures (a tree view's node images) shows the
// list as it is now.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace basil {

struct Object;

// A list's pictures for BASIL_ACT_SET_IMAGES: each picture's 0xAARRGGBB
// pixels, rows top first, one picture after another; alpha 0 where the
// list's mask leaves a pixel out.
struct LayerImages {
  int32_t width = 0, height = 0, count = 0;
  std::string pixels;
};
LayerImages ImagesForLayer(Object& list);

// Calls `changed` after every change of `list`'s pictures, for `watcher`
// until it watches another list with the same `slot`.
void WatchImageList(Object& list, const Object& watcher, int slot, std::function<void()> changed);
void UnwatchImageList(Object& list, const Object& watcher, int slot);
// The pictures of image list `list` one after the other, each `width` x
// `height` rows of 0xAARRGGBB pixels (alpha 0 where the mask leaves a
// pixel out, 255 elsewhere). Returns how many; 0 for an object that is no
// image list.
int32_t ImageListPictures(Object& list, int32_t& width, int32_t& height, std::vector<uint32_t>& argb);

}  // namespace basil
