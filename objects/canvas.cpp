#include "objects/canvas.h"

#include "objects/layer.h"
#include "objects/object.h"

namespace basil {

void CanvasPending(MemberCall&) {}
void CanvasPendingQuery(MemberCall& call) { call.Push(0); }

namespace {

void Extent(MemberCall& call, int32_t* w, int32_t* h) {
  const FontValue* font = call.self.Font();
  const BasilFont f = (font ? *font : FontValue{}).ForLayer();
  Layer(call.rt).raster.text_extent(&f, Bytes(call.Text(0)), w, h);
}

}  // namespace

void CanvasTextHeight(MemberCall& call) {
  int32_t w = 0, h = 0;
  Extent(call, &w, &h);
  call.Push(h);
}

void CanvasTextWidth(MemberCall& call) {
  int32_t w = 0, h = 0;
  Extent(call, &w, &h);
  call.Push(w);
}

}  // namespace basil
