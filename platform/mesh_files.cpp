/*
 * Reads a mesh file through Assimp and turns its node tree into scene objects. Assimp is loaded
 * with dlopen on first use. One loader flattens every node's meshes into a single builder, with
 * each node's transform applied to the points. The other builds a tree of frames, each keeping its
 * node's local transform and holding untransformed faces. Imported owns the scene for one load,
 * MatrixOf converts node transforms, and AddMesh turns one mesh into faces coloured by its
 * material's diffuse colour.
 */
#include "platform/mesh_files.h"

#if BASIL_HAVE_ASSIMP
#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <dlfcn.h>

namespace basil::meshfiles {
namespace {

using namespace scene;

struct AssimpLibrary {
  decltype(&::aiImportFile) importFile = nullptr;
  decltype(&::aiReleaseImport) release = nullptr;
  decltype(&::aiGetMaterialColor) materialColour = nullptr;
};

// Resolves the three entry points once, through a function-local static; nullptr when the library
// or any entry is missing.
const AssimpLibrary* Library() {
  static AssimpLibrary lib;
  static const bool loaded = [] {
    void* h = dlopen("libassimp.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!h) return false;
    lib.importFile = reinterpret_cast<decltype(lib.importFile)>(dlsym(h, "aiImportFile"));
    lib.release = reinterpret_cast<decltype(lib.release)>(dlsym(h, "aiReleaseImport"));
    lib.materialColour = reinterpret_cast<decltype(lib.materialColour)>(dlsym(h, "aiGetMaterialColor"));
    return lib.importFile && lib.release && lib.materialColour;
  }();
  return loaded ? &lib : nullptr;
}

// A file's scene, released when it goes.
class Imported {
 public:
  // With no library, scene_ stays null, so get() reports the failure to both loaders.
  explicit Imported(const std::string& path) : lib_(Library()) {
    // Direct3D's conventions: left-handed, clockwise front faces, rows of
    // textures top-down.
    if (lib_) scene_ = lib_->importFile(path.c_str(), aiProcess_ConvertToLeftHanded | aiProcess_GenSmoothNormals |
                                                          aiProcess_JoinIdenticalVertices);
  }
  // lib_ is non-null whenever scene_ is set, since a scene is only ever imported through it.
  ~Imported() {
    if (scene_) lib_->release(scene_);
  }
  Imported(const Imported&) = delete;
  Imported& operator=(const Imported&) = delete;
  const aiScene* get() const { return scene_; }
  const AssimpLibrary& lib() const { return *lib_; }

 private:
  const AssimpLibrary* lib_;
  const aiScene* scene_ = nullptr;
};

// The floats are read in aiMatrix4x4's row-major order (a1..a4, b1..) and transposed: f[c*4+r] is
// Assimp's row c, column r, so its translation a4, b4, c4 lands in our bottom row.
Mat4 MatrixOf(const aiMatrix4x4& a) {
  // Assimp's matrices act on column vectors; ours on row vectors.
  const float* f = &a.a1;
  Mat4 m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.at(r, c) = f[c * 4 + r];
  return m;
}

void AddMesh(const Imported& file, const aiMesh& mesh, const Mat4& place, std::vector<std::shared_ptr<Face>>& out) {
  // A face keeps the default Colour when the material index is out of range or the material has no
  // diffuse colour.
  Colour colour;
  if (mesh.mMaterialIndex < file.get()->mNumMaterials) {
    aiColor4D c;
    if (file.lib().materialColour(file.get()->mMaterials[mesh.mMaterialIndex], AI_MATKEY_COLOR_DIFFUSE, &c) ==
        aiReturn_SUCCESS)
      colour = {c.r, c.g, c.b, c.a};
  }
  for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
    const aiFace& af = mesh.mFaces[i];
    auto face = std::make_shared<Face>();
    face->colour = colour;
    for (unsigned k = 0; k < af.mNumIndices; ++k) {
      const unsigned v = af.mIndices[k];
      // Out-of-range indices are skipped, so a face may end with fewer points than the mesh gives
      // it; one left with under three is dropped.
      if (v >= mesh.mNumVertices) continue;
      const aiVector3D& p = mesh.mVertices[v];
      face->positions.push_back(TransformPoint({p.x, p.y, p.z}, place));
      if (mesh.mNormals) {
        const aiVector3D& n = mesh.mNormals[v];
        // Normals are renormalised after placement, since the accumulated transform may scale.
        face->normals.push_back(Normalised(TransformDirection({n.x, n.y, n.z}, place)));
      }
      if (mesh.mTextureCoords[0]) {
        face->u.push_back(mesh.mTextureCoords[0][v].x);
        face->v.push_back(mesh.mTextureCoords[0][v].y);
      }
    }
    if (face->positions.size() >= 3) out.push_back(std::move(face));
  }
}

// Nodes deeper than 256 levels, and their meshes, are ignored; each child receives the placement
// combined from its own transform and its parent's.
void Flatten(const Imported& file, const aiNode& node, const Mat4& parent, std::vector<std::shared_ptr<Face>>& out,
             int depth) {
  if (depth > 256) return;
  const Mat4 place = Then(MatrixOf(node.mTransformation), parent);
  for (unsigned i = 0; i < node.mNumMeshes; ++i)
    if (node.mMeshes[i] < file.get()->mNumMeshes) AddMesh(file, *file.get()->mMeshes[node.mMeshes[i]], place, out);
  for (unsigned i = 0; i < node.mNumChildren; ++i) Flatten(file, *node.mChildren[i], place, out, depth + 1);
}

std::shared_ptr<Frame> FrameOf(const Imported& file, const aiNode& node, int depth) {
  auto frame = std::make_shared<Frame>();
  frame->local = MatrixOf(node.mTransformation);
  auto builder = std::make_shared<MeshBuilder>();
  for (unsigned i = 0; i < node.mNumMeshes; ++i)
    if (node.mMeshes[i] < file.get()->mNumMeshes)
      AddMesh(file, *file.get()->mMeshes[node.mMeshes[i]], Mat4{}, builder->faces);
  if (!builder->faces.empty()) frame->visuals.push_back(builder);
  if (depth < 256)
    for (unsigned i = 0; i < node.mNumChildren; ++i) frame->AddChild(FrameOf(file, *node.mChildren[i], depth + 1));
  return frame;
}

}  // namespace

bool LoadInto(const std::string& path, MeshBuilder& builder) {
  Imported file(path);
  if (!file.get() || !file.get()->mRootNode) return false;
  std::vector<std::shared_ptr<Face>> faces;
  Flatten(file, *file.get()->mRootNode, Mat4{}, faces, 0);
  // Faces are only replaced after a successful import, so a failure leaves the builder as it was.
  builder.faces = std::move(faces);
  return true;
}

bool LoadInto(const std::string& path, Frame& frame) {
  Imported file(path);
  if (!file.get() || !file.get()->mRootNode) return false;
  // The file's root node becomes one new child of `frame`.
  frame.AddChild(FrameOf(file, *file.get()->mRootNode, 0));
  return true;
}

}  // namespace basil::meshfiles

#else  // built without Assimp: no file can be read

namespace basil::meshfiles {
bool LoadInto(const std::string&, scene::MeshBuilder&) { return false; }
bool LoadInto(const std::string&, scene::Frame&) { return false; }
}  // namespace basil::meshfiles

#endif
