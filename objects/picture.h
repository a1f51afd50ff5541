// The picture register: how members pass pictures and icons to each other.
// A query loads it (a source object, or a copy of an icon), and the member
// that evaluated the query uses it at once. Icons are kept as the bytes of
// their file; the window layer decodes them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime.h"

namespace basil {

struct PictureRegister {
  uint8_t sourceClass = 0;
  int32_t sourceIndex = 0;
  std::string icon;  // the icon's file bytes, empty: no icon
  std::string bitmap;  // the register's own bitmap, as picture file bytes; empty: none
};

// The bytes of the picture file `name` (a program's file name): a missing
// or unreadable file is the platform's stream error.
std::string ReadPictureFile(std::string_view name);
// The bytes of embedded resource `number`.
std::string ResourcePicture(Runtime& rt, int32_t number);

// A handle for an icon's bytes: 0 for no icon, the same number for the
// same bytes.
int32_t IconHandle(const std::string& icon);

}  // namespace basil
