// Button glyphs (bitmap buttons and speed buttons): a picture the button
// shows beside its caption, kept as the bytes of its picture file, which
// the window layer decodes.
#pragma once
#include <string>

#include "objects/member_table.h"

namespace basil {

// The glyph statement: a text names a picture file; anything else takes
// the picture operand from the picture register. Missing files and bytes
// that are no picture are the platform's errors.
std::string GlyphFromOperand(MemberCall& call);
// The glyph of an embedded resource.
std::string GlyphFromResource(MemberCall& call);
// The glyph query: the picture register gets a copy of the glyph and the
// button's class as its source; pushes 0.
void GlyphToRegister(MemberCall& call, const std::string& glyph);
// Shows `glyph` on the button.
void ShowGlyph(MemberCall& call, const std::string& glyph);

}  // namespace basil
