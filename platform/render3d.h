// Draws a 3-D stage into pixels: OpenGL (compatibility profile, fixed
// function) through EGL on Mesa's surfaceless software renderer, into a
// framebuffer object read straight back into the picture. The libraries
// are opened when the first frame is rendered, so programs without 3-D
// never load them.
#pragma once
#include <string>

#include "objects/pixels.h"
#include "objects/scene3d.h"

namespace basil::render3d {

// Renders `stage` over all of `target` (viewport clear, scene, read back).
// False, with the reason in `error`, when OpenGL cannot be had here; the
// pixels are then left as they were.
bool Render(const scene::Stage& stage, PixelView target, std::string* error);

// Whether rendering is possible on this machine (opens the libraries).
bool Available();

}  // namespace basil::render3d
