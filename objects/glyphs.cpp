#include "objects/glyphs.h"

#include "engine/error.h"
#include "objects/layer.h"
#include "objects/object.h"
#include "objects/picture.h"
#include "objects/registry.h"
#include "objects/canvas_core.h"
#include "platform/bmp.h"

namespace basil {
namespace {

// Bytes that the layer cannot decode are not a picture.
std::string Checked(MemberCall& c, std::string bytes) {
  int32_t w = 0, h = 0;
  const uint32_t* pixels = nullptr;
  if (!bytes.empty() && Layer(c.rt).raster.decode(Bytes(bytes), &w, &h, &pixels) != 0) Fail("Bitmap image is not valid");
  return bytes;
}

}  // namespace

// The picture operand: the register's source object when it is a bitmap
// or an image (their classes bring their pictures), else the register's
// own bitmap; handed to the layer as a picture file.
std::string GlyphFromOperand(MemberCall& c) {
  if (c.args[0].isText) return Checked(c, ReadPictureFile(c.Text(0)));
  const PictureSource source = RegisterPicture(c.rt);
  if (!source.picture || source.picture->Empty()) return std::string();
  const PixelView v = source.picture->View();
  return EncodeBmp(v.pixels, v.width, v.height, v.stride, 24);
}

std::string GlyphFromResource(MemberCall& c) { return Checked(c, ResourcePicture(c.rt, c.Int(0))); }

void GlyphToRegister(MemberCall& c, const std::string& glyph) {
  PictureRegister& r = RunState(c.rt).picture;
  if (glyph.empty()) r.bitmap.Resize(0, 0, 0);
  else DecodePicture(c.rt, glyph, r.bitmap);
  r.sourceClass = c.self.cls;
  r.sourceIndex = c.self.index;
  c.Push(0);
}

void ShowGlyph(MemberCall& c, const std::string& glyph) {
  Layer(c.rt).controls.invoke(c.self.handle, BASIL_ACT_SET_GLYPH, nullptr, 0, Bytes(glyph));
}

}  // namespace basil
