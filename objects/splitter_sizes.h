// How a splitter resizes the control before it: the class library's
// arithmetic, apart from any window. The control aligned to the same side
// just before the splitter grows or shrinks by the mouse's travel, never
// below the splitter's MinSize and never so far that the space the other
// aligned controls leave in the parent falls below MinSize.
#pragma once
#include <cstdint>
#include <span>

namespace basil {

// The largest size the control may take: the parent's client extent
// along the splitter's axis, less MinSize, less the extents of every
// visible control aligned along that axis (the splitter included), plus
// the control's own.
int32_t SplitterMaxSize(int32_t parentExtent, int32_t minSize, std::span<const int32_t> alignedExtents,
                        int32_t controlExtent);

// The control's new size after the mouse went `travel` pixels along the
// axis (right or down positive); `align` is the splitter's (1 top, 2
// bottom, 3 left, 4 right). A control at the right or bottom grows as the
// splitter moves away from it. A size is never below 0.
int32_t SplitterNewSize(uint8_t align, int32_t controlExtent, int32_t travel, int32_t minSize, int32_t maxSize);

}  // namespace basil
