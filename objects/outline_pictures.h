// An outline's pictures (open, closed, leaf, plus, minus) and what its
// outline style shows, in the form the window layer's tree takes them:
// lists of pictures of one size (BASIL_ACT_SET_IMAGES).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui_abi.h"

namespace basil {

// The pictures in the order of the class's members.
enum OutlinePictureSlot : int32_t { kPictureClosed, kPictureLeaf, kPictureMinus, kPictureOpen, kPicturePlus,
                                    kOutlinePictureCount };

// Rows are at most this high, and pictures are cut to this size, so that a
// row or a list never grows without bound.
inline constexpr int32_t kMaxItemHeight = 1024;
inline constexpr int32_t kMaxOutlinePictureSide = 256;

// A decoded picture: 0xAARRGGBB, the pixels of its bottom-left pixel's
// colour transparent (alpha 0), as glyphs are. Empty: none loaded.
struct OutlinePicture {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> argb;
  bool Empty() const { return argb.empty(); }
};
// Decodes a picture file's bytes; one that holds no picture is the
// platform's bitmap error.
OutlinePicture DecodeOutlinePicture(const BasilGui& gui, std::string_view bytes);

// What a row shows besides its text, by outline style (0 text; 1 plus and
// minus, text; 2 picture, text; 3 plus and minus, picture, text; 4 tree,
// text; 5 tree, picture, text). The tree styles have buttons too.
struct OutlineParts {
  bool lines = false, buttons = false, pictures = false;
};
OutlineParts PartsOfStyle(int32_t style);

// A list of the pictures `which`, each in a cell of one size: the largest
// picture's, each centred in it; or, with `stretchTo` above 0, each
// stretched to that height (its width in proportion). No picture loaded
// gives no list (width 0).
struct PictureCell {
  int32_t width = 0, height = 0, count = 0;
  std::string pixels;  // count cells of width x height 0xAARRGGBB, little-endian
};
PictureCell PictureList(const OutlinePicture (&pictures)[kOutlinePictureCount], std::initializer_list<int32_t> which,
                        int32_t stretchTo);

}  // namespace basil
