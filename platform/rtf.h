// Rich text files: the files word processors exchange, starting with
// "{\rtf". The reader takes text with its fonts, sizes, colours, bold,
// italic, underline and strike-out, and paragraphs with their alignment;
// everything else a file holds (pictures, tables, styles, fields'
// instructions, headers) is passed over. The writer writes those same
// attributes in a form word processors open.
#pragma once
#include <string>
#include <string_view>

#include "platform/rich_text.h"

namespace basil::rich {

// True for bytes that start as a rich text file does.
bool IsRtf(std::string_view bytes);

// The document of a rich text file. Never fails: what cannot be read is
// passed over, unbalanced groups end where the bytes end.
Document ReadRtf(std::string_view bytes);

// The rich text file of a document; characters that show the control's
// font (and formats without a name or size) take `base`'s.
std::string WriteRtf(const Document& document, const Format& base);

}  // namespace basil::rich
