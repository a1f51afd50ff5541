// Vertex and index buffers per visual (platform/gl_meshes.h).
//
// Each frame the faces are read into the list of corners they would draw
// (position, normal, colour, texture coordinates) and compared with the
// list the buffers were made from. Comparing the values rather than
// counting changes keeps every way of editing a face (its members, a wrap,
// a builder's scale) right without any of them having to report it.
// Corners that are alike in every attribute become one shared vertex, so
// the software renderer lights and fogs each only once.
#include "platform/gl_meshes.h"

#if BASIL_HAVE_GL3D
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace basil::render3d {
namespace {

using namespace scene;
using Corner = MeshBuffers::Corner;
using FaceShape = MeshBuffers::FaceShape;

static_assert(sizeof(Corner) == 12 * sizeof(float), "corners are compared and hashed as bytes");

std::string_view Bytes(const Corner& c) { return {reinterpret_cast<const char*>(&c), sizeof c}; }

struct CornerHash {
  size_t operator()(const Corner& c) const { return std::hash<std::string_view>{}(Bytes(c)); }
};
struct CornerSame {
  bool operator()(const Corner& a, const Corner& b) const { return Bytes(a) == Bytes(b); }
};

const std::shared_ptr<Texture>& TextureOf(const Face& f, const std::shared_ptr<Texture>& inherited) {
  return f.texture ? f.texture : inherited;
}

// The corners the faces draw, in order, and each face's texture and count
// of corners (0 for a face of fewer than three, which draws nothing).
void Gather(const std::vector<const Face*>& faces, const std::shared_ptr<Texture>& inherited, bool smooth,
            std::vector<Corner>& corners, std::vector<FaceShape>& shapes) {
  corners.clear();
  shapes.clear();
  for (const Face* f : faces) {
    const size_t n = f->positions.size();
    shapes.push_back({TextureOf(*f, inherited).get(), n < 3 ? 0 : n});
    if (n < 3) continue;
    const Vec3 faceNormal = f->Normal();
    const Colour& c = f->colour;
    for (size_t i = 0; i < n; ++i) {
      const Vec3 p = f->positions[i];
      const Vec3 nv = smooth && i < f->normals.size() ? f->normals[i] : faceNormal;
      corners.push_back({{p.x, p.y, p.z},
                         {nv.x, nv.y, nv.z},
                         {c.r, c.g, c.b, c.a},
                         {i < f->u.size() ? f->u[i] : 0, i < f->v.size() ? f->v[i] : 0}});
    }
  }
}

bool Same(const MeshBuffers& m, const std::vector<Corner>& corners, const std::vector<FaceShape>& shapes) {
  return m.faces == shapes && m.corners.size() == corners.size() &&
         (corners.empty() || std::memcmp(m.corners.data(), corners.data(), corners.size() * sizeof(Corner)) == 0);
}

// Shares alike corners, fans each face into triangles (corner 0, i, i + 1,
// the order that keeps flat shading's colour on the same corner), groups
// the triangles by texture and uploads both buffers.
void Rebuild(Gl& g, MeshBuffers& m, const std::vector<const Face*>& faces, const std::shared_ptr<Texture>& inherited) {
  std::map<const Texture*, std::pair<std::shared_ptr<Texture>, std::vector<GLuint>>> groups;
  std::unordered_map<Corner, GLuint, CornerHash, CornerSame> shared;
  std::vector<Corner> vertices;
  std::vector<GLuint> index;
  size_t at = 0;
  for (size_t k = 0; k < faces.size(); ++k) {
    const size_t n = m.faces[k].corners;
    if (n == 0) continue;
    auto& group = groups[m.faces[k].texture];
    if (!group.first) group.first = TextureOf(*faces[k], inherited);
    index.clear();
    for (size_t i = 0; i < n; ++i) {
      auto [it, added] = shared.try_emplace(m.corners[at + i], static_cast<GLuint>(vertices.size()));
      if (added) vertices.push_back(m.corners[at + i]);
      index.push_back(it->second);
    }
    at += n;
    for (size_t i = 1; i + 1 < n; ++i) group.second.insert(group.second.end(), {index[0], index[i], index[i + 1]});
  }
  std::vector<GLuint> all;
  m.runs.clear();
  for (auto& [key, group] : groups) {
    m.runs.push_back({group.first, static_cast<GLsizei>(all.size()), static_cast<GLsizei>(group.second.size())});
    all.insert(all.end(), group.second.begin(), group.second.end());
  }
  if (!m.vertices) g.glGenBuffers(1, &m.vertices);
  if (!m.indices) g.glGenBuffers(1, &m.indices);
  g.glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Corner)), vertices.data(),
                 GL_STATIC_DRAW);
  g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  g.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(GLuint)), all.data(),
                 GL_STATIC_DRAW);
}

const void* At(size_t offset) { return reinterpret_cast<const void*>(offset); }

}  // namespace

void DrawMeshFaces(Gl& g, const std::shared_ptr<const Visual>& visual, const std::vector<const Face*>& faces,
                   const std::shared_ptr<Texture>& inherited, bool smooth, int textureQuality) {
  // Kept across calls: gathering a large mesh allocates nothing once warm.
  static std::vector<Corner> corners;
  static std::vector<FaceShape> shapes;
  Gather(faces, inherited, smooth, corners, shapes);
  MeshBuffers& m = g.meshes[{visual.get(), inherited.get()}];
  m.lastUsed = g.frameCount;
  if (m.owner.lock() != visual || m.inherited != inherited || !Same(m, corners, shapes)) {
    m.owner = visual;
    m.inherited = inherited;
    m.corners.swap(corners);
    m.faces.swap(shapes);
    Rebuild(g, m, faces, inherited);
  }
  if (m.runs.empty()) return;
  g.glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  const GLsizei stride = sizeof(Corner);
  g.glVertexPointer(3, GL_FLOAT, stride, At(offsetof(Corner, xyz)));
  g.glNormalPointer(GL_FLOAT, stride, At(offsetof(Corner, normal)));
  g.glColorPointer(4, GL_FLOAT, stride, At(offsetof(Corner, rgba)));
  g.glTexCoordPointer(2, GL_FLOAT, stride, At(offsetof(Corner, uv)));
  for (const auto& run : m.runs) {
    const GLuint texture = TextureId(g, run.texture, textureQuality);
    if (texture) {
      g.glEnable(GL_TEXTURE_2D);
      g.glBindTexture(GL_TEXTURE_2D, texture);
    } else {
      g.glDisable(GL_TEXTURE_2D);
    }
    g.glDrawElements(GL_TRIANGLES, run.count, GL_UNSIGNED_INT, At(run.first * sizeof(GLuint)));
  }
  // Shadows and the background still draw from the program's own memory.
  g.glBindBuffer(GL_ARRAY_BUFFER, 0);
  g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void DropStaleMeshes(Gl& g) {
  constexpr unsigned long kIdleFrames = 120;
  ++g.frameCount;
  for (auto it = g.meshes.begin(); it != g.meshes.end();) {
    MeshBuffers& m = it->second;
    if (!m.owner.expired() && g.frameCount - m.lastUsed <= kIdleFrames) {
      ++it;
      continue;
    }
    if (m.vertices) g.glDeleteBuffers(1, &m.vertices);
    if (m.indices) g.glDeleteBuffers(1, &m.indices);
    it = g.meshes.erase(it);
  }
}

}  // namespace basil::render3d

#endif
