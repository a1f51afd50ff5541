// The OpenGL and EGL entry points the 3-D renderer uses, resolved at run
// time (platform/gl_render.cpp opens libEGL), and the state it keeps
// between frames. Only the renderer's own files include this.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#define EGL_EGLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "objects/scene3d.h"

namespace basil::render3d {

#define BASIL_EGL_ENTRIES(X)                                                                       \
  X(eglGetProcAddress) X(eglGetPlatformDisplay) X(eglInitialize) X(eglChooseConfig) X(eglBindAPI) \
  X(eglCreateContext) X(eglMakeCurrent) X(eglGetError)

#define BASIL_GL_ENTRIES(X)                                                                         \
  X(glViewport) X(glClearColor) X(glClear) X(glEnable) X(glDisable) X(glMatrixMode) X(glLoadMatrixf) \
  X(glLoadIdentity) X(glFrustum) X(glOrtho) X(glScalef) X(glLightfv) X(glLightf) X(glLightModelfv)   \
  X(glLightModeli) X(glColorMaterial) X(glShadeModel) X(glPolygonMode) X(glFogi) X(glFogf)           \
  X(glFogfv) X(glEnableClientState) X(glDisableClientState) X(glVertexPointer) X(glNormalPointer)    \
  X(glColorPointer) X(glTexCoordPointer) X(glDrawArrays) X(glGenTextures) X(glDeleteTextures)        \
  X(glBindTexture) X(glTexImage2D) X(glTexParameteri) X(glTexEnvi) X(glPixelStorei) X(glReadPixels)  \
  X(glGenFramebuffers) X(glBindFramebuffer) X(glFramebufferRenderbuffer) X(glGenRenderbuffers)       \
  X(glBindRenderbuffer) X(glRenderbufferStorage) X(glDeleteRenderbuffers)                            \
  X(glCheckFramebufferStatus) X(glBlendFunc) X(glDepthMask) X(glPolygonOffset) X(glColor4f)          \
  X(glBegin) X(glEnd) X(glVertex2f) X(glTexCoord2f) X(glPointSize) X(glMaterialfv) X(glGetString)    \
  X(glGenBuffers) X(glBindBuffer) X(glBufferData) X(glDeleteBuffers) X(glDrawElements)

// A mesh's triangles as last uploaded: one buffer of shared vertices, one
// of indices, and the run of indices drawn with each texture. `corners`
// and `faces` are what they were built from, so the next frame can tell
// whether anything changed without the scene having to say so.
struct MeshBuffers {
  struct Corner {
    float xyz[3], normal[3], rgba[4], uv[2];
  };
  struct FaceShape {
    const scene::Texture* texture;
    size_t corners;
    bool operator==(const FaceShape&) const = default;
  };
  struct Run {
    std::shared_ptr<scene::Texture> texture;  // held, so its address stays its own
    GLsizei first, count;
  };
  std::weak_ptr<const scene::Visual> owner;
  std::shared_ptr<scene::Texture> inherited;  // held for the same reason
  std::vector<Corner> corners;
  std::vector<FaceShape> faces;
  std::vector<Run> runs;
  GLuint vertices = 0, indices = 0;
  unsigned long lastUsed = 0;
};

struct Gl {
#define BASIL_DECLARE(name) decltype(&::name) name = nullptr;
  BASIL_EGL_ENTRIES(BASIL_DECLARE)
  BASIL_GL_ENTRIES(BASIL_DECLARE)
#undef BASIL_DECLARE
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint fbo = 0, colour = 0, depth = 0;
  int width = 0, height = 0;
  struct CachedTexture {
    std::weak_ptr<const scene::Texture> owner;
    GLuint id;
  };
  std::map<const scene::Texture*, CachedTexture> textures;
  // Per visual and the texture its frame lends it.
  std::map<std::pair<const scene::Visual*, const scene::Texture*>, MeshBuffers> meshes;
  unsigned long frameCount = 0;
};

// The texture's name in OpenGL, uploaded on first use (0: none or empty).
GLuint TextureId(Gl& g, const std::shared_ptr<scene::Texture>& t, int quality);

}  // namespace basil::render3d
