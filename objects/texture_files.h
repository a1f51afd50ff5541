// Textures from picture files.
#pragma once
#include <memory>
#include <string_view>

#include "engine/runtime.h"
#include "objects/scene3d.h"

namespace basil {

// The picture file `name` as a texture; nullptr when it cannot be read or
// decoded (a texture that does not load stays empty, unreported).
std::shared_ptr<scene::Texture> LoadTexture(Runtime& rt, std::string_view name);

}  // namespace basil
