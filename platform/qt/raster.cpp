// Text measurement; drawing arrives with the canvases.
#include <QFontMetrics>

#include "platform/qt/api.h"
#include "platform/qt/convert.h"
#include "platform/qt/layer.h"

namespace basil::qtl {

void TextExtent(const BasilFont* font, BasilBytes text, int32_t* w, int32_t* h) {
  int32_t width = 0, height = 0;
  if (font && EnsureStarted()) {
    const QFontMetrics metrics(ToFont(*font, nullptr));
    width = metrics.horizontalAdvance(FromCp1252(text));
    height = metrics.height();
  }
  if (w) *w = width;
  if (h) *h = height;
}

}  // namespace basil::qtl
