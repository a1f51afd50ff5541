// Pictures in files and streams: what bitmaps load and save.
#pragma once
#include <string>
#include <string_view>

#include "engine/runtime.h"
#include "objects/member_table.h"
#include "objects/pixels.h"

namespace basil {

// Writes `picture` to the program's file `name`: PNG or JPEG when the name
// ends so (the window layer encodes them), a BMP file otherwise, of 32 bits
// a pixel when `bits` is 32, else 24. Failures are the platform's errors.
void SavePicture(Runtime& rt, const Picture& picture, std::string_view name, int bits);

// The bytes of a BMP file of `picture`.
std::string BmpOf(const Picture& picture, int bits);

// The BMP file that starts at a stream's position (the position moves past
// it), and a BMP file written at it. `stream` is the stream operand: class
// 46 (a file-stream slot) or 47 (a memory stream).
std::string ReadPictureFromStream(Runtime& rt, const ObjRef& stream);
void WritePictureToStream(Runtime& rt, const ObjRef& stream, std::string_view bytes);

}  // namespace basil
