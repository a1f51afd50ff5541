// The clipboard as the picture classes will use it, on the null layer's
// in-process clipboard: text and pictures replace each other, and the
// formats follow what it holds.
#include <gtest/gtest.h>

#include "events/dispatch.h"
#include "objects/clipboard.h"
#include "platform/gui.h"

namespace basil {
namespace {

TEST(Clipboard, TextAndPicturesReplaceEachOther) {
  ResetGuiForTests();
  Runtime rt;
  rt.sandboxed = true;  // the null layer
  SetClipboardText(rt, std::string("ab\0cd", 5));
  EXPECT_EQ(ClipboardText(rt), "ab");
  EXPECT_EQ(ClipboardFormats(rt), (std::vector<int32_t>{kFormatText, kFormatOemText, kFormatUnicodeText}));
  ClipboardPicture picture;
  EXPECT_FALSE(GetClipboardPicture(rt, picture));

  SetClipboardPicture(rt, ClipboardPicture{2, 1, {0x112233, 0x445566}});
  EXPECT_EQ(ClipboardFormats(rt), (std::vector<int32_t>{kFormatBitmap, kFormatDib}));
  EXPECT_EQ(ClipboardText(rt), "");
  ASSERT_TRUE(GetClipboardPicture(rt, picture));
  EXPECT_EQ(picture.width, 2);
  EXPECT_EQ(picture.height, 1);
  EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{0x112233, 0x445566}));

  ClearClipboard(rt);
  EXPECT_TRUE(ClipboardFormats(rt).empty());
  EXPECT_FALSE(GetClipboardPicture(rt, picture));
  ResetGuiForTests();
  SetEventRuntime(nullptr);
}

}  // namespace
}  // namespace basil
