// gdi32's text output and the text colours of a device context, and
// user32's DrawTextA. Text is drawn with the context's font (a window's
// canvas font) by the window layer, on the context's picture.
#include <algorithm>
#include <string>
#include <vector>

#include "objects/gdi.h"
#include "platform/shim_args.h"

namespace basil {
namespace {

using Args = std::span<ShimArg>;

const ShimArg& At(Args a, size_t i) {
  static const ShimArg none{};
  return i < a.size() ? a[i] : none;
}

constexpr int32_t kClrInvalid = -1;
constexpr int32_t kTransparent = 1, kOpaque = 2;

DeviceContext* Dc(const ShimArg& a) { return FindDc(TheRuntime(), a.value); }

// The first `count` characters of a text argument; all of them for -1.
std::optional<std::string> CountedText(const ShimArg& text, int32_t count) {
  std::string s = ShimTextOr(text);
  if (count < -1) return std::nullopt;
  if (count >= 0 && static_cast<size_t>(count) < s.size()) s.resize(static_cast<size_t>(count));
  // A zero byte ends the text, as the platform's strings end.
  if (const size_t zero = s.find('\0'); zero != std::string::npos) s.resize(zero);
  return s;
}

int32_t Background(const DeviceContext& dc) { return dc.bkMode == kTransparent ? -1 : dc.bkColor; }

ShimResult SetTextColor(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  if (!dc) return Int(kClrInvalid);
  const int32_t previous = dc->textColor;
  dc->textColor = At(a, 1).value & 0xFFFFFF;
  return Int(previous);
}

ShimResult SetBkColor(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  if (!dc) return Int(kClrInvalid);
  const int32_t previous = dc->bkColor;
  dc->bkColor = At(a, 1).value & 0xFFFFFF;
  return Int(previous);
}

ShimResult SetBkMode(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  const int32_t mode = At(a, 1).value;
  if (!dc || (mode != kTransparent && mode != kOpaque)) return Int(0);
  const int32_t previous = dc->bkMode;
  dc->bkMode = mode;
  return Int(previous);
}

ShimResult GetTextColor(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  return Int(dc ? dc->textColor : kClrInvalid);
}

ShimResult GetBkColor(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  return Int(dc ? dc->bkColor : kClrInvalid);
}

ShimResult GetBkMode(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  return Int(dc ? dc->bkMode : 0);
}

// TextOutA(dc, x, y, text, count): the text's top-left corner at (x, y).
ShimResult TextOut(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  const std::optional<std::string> text = CountedText(At(a, 3), std::max(At(a, 4).value, -2));
  if (!dc || !text || At(a, 4).value < 0) return Int(0);
  dc->canvas.TextOut(TheRuntime(), At(a, 1).value, At(a, 2).value, *text, dc->textColor, Background(*dc));
  return Int(1);
}

// GetTextExtentPoint32A(dc, text, count, size): width and height.
ShimResult TextExtent(Args a) {
  DeviceContext* dc = Dc(At(a, 0));
  const std::optional<std::string> text = CountedText(At(a, 1), std::max(At(a, 2).value, -2));
  if (!dc || !text || At(a, 2).value < 0) return Int(0);
  int32_t size[2] = {0, 0};
  dc->canvas.TextSize(TheRuntime(), *text, &size[0], &size[1]);
  ShimWrite(At(a, 3), size, sizeof size);
  return Int(1);
}

enum DrawTextFormat : int32_t {
  kDtCenter = 0x1, kDtRight = 0x2, kDtVCenter = 0x4, kDtBottom = 0x8, kDtWordBreak = 0x10,
  kDtSingleLine = 0x20, kDtNoClip = 0x100, kDtCalcRect = 0x400,
};

// The lines DrawTextA shows: split at line ends unless single-line, and
// with word breaks at spaces to fit `width`.
std::vector<std::string> Lines(DeviceContext& dc, const std::string& text, int32_t format, int32_t width) {
  std::vector<std::string> paragraphs;
  if (format & kDtSingleLine) {
    paragraphs.push_back(text);
  } else {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        paragraphs.push_back(line);
        line.clear();
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        line.push_back(text[i]);
      }
    }
    paragraphs.push_back(line);
  }
  if (!(format & kDtWordBreak) || (format & kDtSingleLine)) return paragraphs;
  std::vector<std::string> lines;
  for (const std::string& p : paragraphs) {
    std::string line;
    size_t i = 0;
    while (i <= p.size()) {
      const size_t end = std::min(p.find(' ', i), p.size());
      const std::string word = p.substr(i, end - i);
      const std::string longer = line.empty() ? word : line + " " + word;
      int32_t w = 0, h = 0;
      dc.canvas.TextSize(TheRuntime(), longer, &w, &h);
      if (w > width && !line.empty()) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      i = end + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

// DrawTextA(dc, text, count, rect, format): lines aligned in the rectangle
// and clipped to it (unless DT_NOCLIP); DT_CALCRECT only measures, and
// sets the rectangle's right and bottom edges. Returns the text's height
// (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to the text's
// bottom).
ShimResult DrawText(Args a) {
  Runtime& rt = TheRuntime();
  DeviceContext* dc = Dc(At(a, 0));
  const std::optional<std::string> text = CountedText(At(a, 1), At(a, 2).value);
  if (!dc || !text) return Int(0);
  const int32_t format = At(a, 4).value;
  int32_t r[4];
  ShimRead(At(a, 3), r, sizeof r);
  const int32_t width = static_cast<int32_t>(std::clamp<int64_t>(int64_t{r[2]} - r[0], INT32_MIN, INT32_MAX));
  const std::vector<std::string> lines = Lines(*dc, *text, format, width);
  int32_t lineHeight = 0, widest = 0, unused = 0;
  dc->canvas.TextSize(rt, "Ag", &unused, &lineHeight);
  std::vector<int32_t> widths;
  for (const std::string& line : lines) {
    int32_t w = 0, h = 0;
    dc->canvas.TextSize(rt, line, &w, &h);
    widths.push_back(w);
    widest = std::max(widest, w);
  }
  const int64_t height = int64_t{lineHeight} * static_cast<int64_t>(lines.size());
  if (format & kDtCalcRect) {
    r[2] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{r[0]} + widest, INT32_MIN, INT32_MAX));
    r[3] = static_cast<int32_t>(std::clamp<int64_t>(int64_t{r[1]} + height, INT32_MIN, INT32_MAX));
    ShimWrite(At(a, 3), r, sizeof r);
    return Int(static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX)));
  }
  int64_t top = r[1];
  if (format & kDtSingleLine) {
    if (format & kDtVCenter) top = r[1] + (int64_t{r[3]} - r[1] - lineHeight) / 2;
    else if (format & kDtBottom) top = int64_t{r[3]} - lineHeight;
  }
  const Rect clip{r[0], r[1], r[2], r[3]};
  for (size_t i = 0; i < lines.size(); ++i) {
    int64_t x = r[0];
    if (format & kDtCenter) x = r[0] + (int64_t{r[2]} - r[0] - widths[i]) / 2;
    else if (format & kDtRight) x = int64_t{r[2]} - widths[i];
    const int64_t y = top + int64_t{lineHeight} * static_cast<int64_t>(i);
    const int32_t xi = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    const int32_t yi = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    if (format & kDtNoClip) dc->canvas.TextOut(rt, xi, yi, lines[i], dc->textColor, Background(*dc));
    else dc->canvas.TextRect(rt, clip, xi, yi, lines[i], dc->textColor, Background(*dc));
  }
  const int64_t bottom = (format & (kDtVCenter | kDtBottom)) ? top - r[1] + height : height;
  return Int(static_cast<int32_t>(std::clamp<int64_t>(bottom, INT32_MIN, INT32_MAX)));
}

const ShimEntry kGdiText[] = {
    {"gdi32", "SetTextColor", SetTextColor},
    {"gdi32", "SetBkColor", SetBkColor},
    {"gdi32", "SetBkMode", SetBkMode},
    {"gdi32", "GetTextColor", GetTextColor},
    {"gdi32", "GetBkColor", GetBkColor},
    {"gdi32", "GetBkMode", GetBkMode},
    {"gdi32", "TextOutA", TextOut},
    {"gdi32", "GetTextExtentPoint32A", TextExtent},
    {"gdi32", "GetTextExtentPointA", TextExtent},
    {"user32", "DrawTextA", DrawText},
};

}  // namespace

std::span<const ShimEntry> GdiTextShims() { return kGdiText; }

}  // namespace basil
