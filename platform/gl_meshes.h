// The faces of meshes and mesh builders drawn from vertex and index buffers
// kept between frames: rebuilt only when a face, its colour, texture or
// shading changed since the last frame, so a still mesh costs one pass
// over its faces and one draw call per texture.
#pragma once
#include <memory>
#include <vector>

#include "platform/gl_api.h"

namespace basil::render3d {

// Draws the visual's faces (the current modelview places them); faces
// without a texture of their own take `inherited`. Smooth shading uses the
// faces' vertex normals where they have them, flat shading the face normal.
void DrawMeshFaces(Gl& g, const std::shared_ptr<const scene::Visual>& visual,
                   const std::vector<const scene::Face*>& faces, const std::shared_ptr<scene::Texture>& inherited,
                   bool smooth, int textureQuality);

// Gives back the buffers of visuals that are gone or were not drawn lately.
void DropStaleMeshes(Gl& g);

}  // namespace basil::render3d
