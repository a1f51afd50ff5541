// Mesh files (.x and the other formats Assimp reads) into the scene graph.
// Assimp is opened when the first file is loaded, so programs that load
// none never map it.
#pragma once
#include <string>

#include "objects/scene3d.h"

namespace basil::meshfiles {

// Replaces the builder's faces with every mesh of the file, each placed by
// its node's transform. False (the builder unchanged) when the file cannot
// be read.
bool LoadInto(const std::string& path, scene::MeshBuilder& builder);

// Adds the file's node hierarchy below `frame`: a child frame per node with
// its transform, each showing its meshes as builders. False (the frame
// unchanged) when the file cannot be read.
bool LoadInto(const std::string& path, scene::Frame& frame);

}  // namespace basil::meshfiles
