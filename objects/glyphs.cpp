#include "objects/glyphs.h"

#include "engine/error.h"
#include "objects/layer.h"
#include "objects/object.h"
#include "objects/picture.h"
#include "objects/registry.h"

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
// own bitmap.
std::string GlyphFromOperand(MemberCall& c) {
  if (c.args[0].isText) return Checked(c, ReadPictureFile(c.Text(0)));
  return RunState(c.rt).picture.bitmap;
}

std::string GlyphFromResource(MemberCall& c) { return Checked(c, ResourcePicture(c.rt, c.Int(0))); }

void GlyphToRegister(MemberCall& c, const std::string& glyph) {
  PictureRegister& r = RunState(c.rt).picture;
  r.bitmap = glyph;
  r.sourceClass = c.self.cls;
  r.sourceIndex = c.self.index;
  c.Push(0);
}

void ShowGlyph(MemberCall& c, const std::string& glyph) {
  Layer(c.rt).controls.invoke(c.self.handle, BASIL_ACT_SET_GLYPH, nullptr, 0, Bytes(glyph));
}

}  // namespace basil
