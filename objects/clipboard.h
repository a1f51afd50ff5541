// The clipboard as classes use it: text and pictures through the window
// layer's clipboard (opened on first use), and the platform's numbers for
// what it holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime.h"

namespace basil {

// Clipboard formats: text comes as 1, 7 and 13, a picture as 2 and 8.
inline constexpr int32_t kFormatText = 1, kFormatBitmap = 2, kFormatOemText = 7, kFormatDib = 8,
                         kFormatUnicodeText = 13;

struct ClipboardPicture {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

std::string ClipboardText(Runtime& rt);
// The text up to its first zero byte, as the platform's text format ends there.
void SetClipboardText(Runtime& rt, std::string_view text);
// False when the clipboard holds no picture.
bool GetClipboardPicture(Runtime& rt, ClipboardPicture& picture);
void SetClipboardPicture(Runtime& rt, const ClipboardPicture& picture);
void ClearClipboard(Runtime& rt);
// The formats it holds now, in the order the platform lists them.
std::vector<int32_t> ClipboardFormats(Runtime& rt);

}  // namespace basil
