// The file format of surface image lists' picture collections: a resource
// header (byte 0xFF, type 10 as 16 bits, the resource's name, flags, the
// 32-bit size of what follows), then the class library's component
// streaming ("TPF0"): one component with a collection property whose items
// carry Name, PatternWidth, PatternHeight, SkipWidth, SkipHeight,
// SystemMemory, Transparent, TransparentColor and Picture.Data, and
// optionally a ColorTable property of 256 palette entries.
//
// Reading needs no window layer: a picture comes out as the bytes of a
// picture file (a BMP file for the packed device-independent bitmaps the
// format holds), which the caller decodes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basil {

struct CollectionItem {
  std::string name;
  int32_t patternWidth = 0, patternHeight = 0;  // 0: the whole picture
  int32_t skipWidth = 0, skipHeight = 0;
  bool systemMemory = false;
  bool transparent = true;
  int32_t transparentColor = 0;  // 0x00BBGGRR, or a system colour
  std::string picture;           // a picture file's bytes; empty: no picture
};

struct PictureCollection {
  std::vector<CollectionItem> items;
  // The collection's own colour table, else the palette of its first
  // 8-bit picture; none when it has neither.
  std::optional<std::array<uint32_t, 256>> colourTable;
};

// Whether `bytes` start like a picture collection (a resource header or a
// component stream) rather than a picture file.
bool LooksLikeCollection(std::string_view bytes);

// Reads a picture collection. Data that ends too early is the platform's
// "Stream read error", data of another shape "Invalid stream format", a
// picture class that is not a bitmap (icons, metafiles) "Unsupported
// graphic format (CLASS)".
PictureCollection ReadPictureCollection(std::string_view bytes);

// The value of a colour identifier of the class library ("clFuchsia",
// "clBtnFace" ...); nullopt for a name it does not know.
std::optional<int32_t> ColourIdentifier(std::string_view name);

}  // namespace basil
