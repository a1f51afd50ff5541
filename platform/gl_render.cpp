// The fixed-function OpenGL renderer of 3-D stages (platform/render3d.h).
// Meshes draw from buffers kept between frames (platform/gl_meshes.cpp);
// each frame's visuals get the lights that reach them
// (objects/scene3d_lights.h).
//
// Every entry point comes from libEGL, opened on first use: EGL's own
// functions through dlsym, OpenGL's through eglGetProcAddress (Mesa
// answers it for core functions too), so the engine links neither.
#include "platform/render3d.h"

#if BASIL_HAVE_GL3D
#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "objects/scene3d_lights.h"
#include "platform/gl_api.h"
#include "platform/gl_meshes.h"

namespace basil::render3d {
namespace {

using namespace scene;

// The software renderer allocates its bins and vertex buffers anew every
// frame, a few megabytes freed again at the end of it. With the allocator's
// default thresholds, which follow the largest block freed, that memory
// goes back to the system after each frame and comes back page fault by
// page fault on the next: over half of a large scene's frame. Keeping up
// to 64 MiB of freed memory (and serving blocks under 32 MiB from it)
// makes a frame reuse the last one's pages.
void KeepFrameMemory() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

bool Open(Gl& g, std::string& why) {
  KeepFrameMemory();
  void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!egl) return why = "libEGL.so.1 cannot be opened", false;
  bool ok = true;
#define BASIL_RESOLVE(name) ok = ok && (g.name = reinterpret_cast<decltype(g.name)>(dlsym(egl, #name)));
  BASIL_EGL_ENTRIES(BASIL_RESOLVE)
#undef BASIL_RESOLVE
  if (!ok) return why = "libEGL lacks an entry point", false;
  g.display = g.eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (g.display == EGL_NO_DISPLAY || !g.eglInitialize(g.display, &major, &minor))
    return why = "no surfaceless EGL display", false;
  const EGLint want[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!g.eglChooseConfig(g.display, want, &config, 1, &count) || count < 1) return why = "no OpenGL configuration", false;
  if (!g.eglBindAPI(EGL_OPENGL_API)) return why = "OpenGL cannot be bound", false;
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  g.context = g.eglCreateContext(g.display, config, EGL_NO_CONTEXT, attributes);
  if (g.context == EGL_NO_CONTEXT) return why = "no OpenGL context", false;
  if (!g.eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g.context)) return why = "the context cannot be made current", false;
#define BASIL_RESOLVE(name) ok = ok && (g.name = reinterpret_cast<decltype(g.name)>(g.eglGetProcAddress(#name)));
  BASIL_GL_ENTRIES(BASIL_RESOLVE)
#undef BASIL_RESOLVE
  if (!ok) return why = "OpenGL lacks an entry point", false;
  return true;
}

Gl* Library(std::string* error) {
  static std::string why;
  static Gl* gl = [] {
    auto* g = new Gl;  // kept for the process: the context lives as long
    if (Open(*g, why)) return g;
    delete g;
    return static_cast<Gl*>(nullptr);
  }();
  if (!gl && error) *error = "3-D rendering is not available: " + why;
  return gl;
}

bool Framebuffer(Gl& g, int w, int h) {
  if (g.fbo && g.width == w && g.height == h) return true;
  if (!g.fbo) {
    g.glGenFramebuffers(1, &g.fbo);
    g.glGenRenderbuffers(1, &g.colour);
    g.glGenRenderbuffers(1, &g.depth);
  }
  g.glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  g.glBindRenderbuffer(GL_RENDERBUFFER, g.colour);
  g.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  g.glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  g.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colour);
  g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  g.width = w, g.height = h;
  return g.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Textures whose owners are gone give their memory back.
void DropStaleTextures(Gl& g) {
  for (auto it = g.textures.begin(); it != g.textures.end();)
    if (it->second.owner.expired()) g.glDeleteTextures(1, &it->second.id), it = g.textures.erase(it);
    else ++it;
}

// One draw call's worth of triangles sharing a texture.
struct Batch {
  std::vector<float> xyz, normal, rgba, uv;
  void Vertex(Vec3 p, Vec3 n, const Colour& c, float u, float v) {
    xyz.insert(xyz.end(), {p.x, p.y, p.z});
    normal.insert(normal.end(), {n.x, n.y, n.z});
    rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    uv.insert(uv.end(), {u, v});
  }
};

void Draw(Gl& g, const Batch& b, GLuint texture) {
  if (b.xyz.empty()) return;
  if (texture) {
    g.glEnable(GL_TEXTURE_2D);
    g.glBindTexture(GL_TEXTURE_2D, texture);
  } else {
    g.glDisable(GL_TEXTURE_2D);
  }
  g.glVertexPointer(3, GL_FLOAT, 0, b.xyz.data());
  g.glNormalPointer(GL_FLOAT, 0, b.normal.data());
  g.glColorPointer(4, GL_FLOAT, 0, b.rgba.data());
  g.glTexCoordPointer(2, GL_FLOAT, 0, b.uv.data());
  g.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.xyz.size() / 3));
}

struct Context {
  Gl& g;
  const Stage& stage;
  Mat4 view;
  std::vector<PlacedLight> lights;  // the scene's, ambient ones aside
  std::vector<size_t> lit;          // those the OpenGL lights hold now
  bool litSet = false;
};

void DrawFaces(Context& c, const std::shared_ptr<const Visual>& visual, const std::vector<const Face*>& faces,
               const std::shared_ptr<Texture>& defaultTexture, int32_t quality) {
  Gl& g = c.g;
  const bool smooth = (quality & 7) != 0;
  g.glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
  if (quality & 0x38) g.glEnable(GL_LIGHTING);
  else g.glDisable(GL_LIGHTING);
  const int fill = quality & 0x1C0;
  g.glPolygonMode(GL_FRONT_AND_BACK, fill == 0 ? GL_POINT : fill == 0x40 ? GL_LINE : GL_FILL);
  DrawMeshFaces(g, visual, faces, defaultTexture, smooth, c.stage.textureQuality);
}

// The builder's faces pressed onto the shadow's plane along the light's
// rays, in the coordinates of the frame that shows the shadow.
void DrawShadow(Context& c, const Shadow& s, const Mat4& world) {
  if (!s.builder || !s.light) return;
  // Where the light is, in the frame's coordinates: found through the
  // scene, since the light knows no frame of its own.
  Vec3 lightPos{0, 1000, 0}, lightDir{0, -1, 0};
  bool directional = true;
  const Mat4 toFrame = Inverse(world);
  std::vector<std::pair<const Frame*, Mat4>> stack{{c.stage.scene.get(), c.stage.scene->local}};
  while (!stack.empty()) {
    auto [f, m] = stack.back();
    stack.pop_back();
    for (auto& l : f->lights)
      if (l == s.light) {
        directional = l->type == kDirectional;
        lightPos = TransformPoint(TransformPoint({0, 0, 0}, m), toFrame);
        lightDir = Normalised(TransformDirection(TransformDirection({0, 0, 1}, m), toFrame));
      }
    for (auto& child : f->children) stack.push_back({child.get(), Then(child->local, m)});
  }
  const Vec3 n = Normalised(s.normal);
  Batch b;
  const Colour dark{0, 0, 0, 0.5f};
  for (const auto& face : s.builder->faces) {
    if (face->positions.size() < 3) continue;
    std::vector<Vec3> flat;
    for (const Vec3& p : face->positions) {
      const Vec3 ray = directional ? lightDir : p - lightPos;
      const float along = Dot(ray, n);
      if (std::fabs(along) < 1e-6f) break;
      flat.push_back(p - ray * (Dot(p - s.point, n) / along));
    }
    if (flat.size() != face->positions.size()) continue;
    for (size_t i = 1; i + 1 < flat.size(); ++i)
      for (size_t k : {size_t{0}, i, i + 1}) b.Vertex(flat[k], n, dark, 0, 0);
  }
  Gl& g = c.g;
  g.glDisable(GL_LIGHTING);
  g.glEnable(GL_BLEND);
  g.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  g.glEnable(GL_POLYGON_OFFSET_FILL);
  g.glPolygonOffset(-1, -1);
  g.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  Draw(g, b, 0);
  g.glDisable(GL_POLYGON_OFFSET_FILL);
  g.glDisable(GL_BLEND);
}

void UseLightsFor(Context& c, const Frame& f, const Mat4& world);

void DrawVisuals(Context& c, const Frame& f, const Mat4& world, const std::shared_ptr<Texture>& texture) {
  if (f.visuals.empty()) return;
  UseLightsFor(c, f, world);
  c.g.glMatrixMode(GL_MODELVIEW);
  c.g.glLoadMatrixf(Then(world, c.view).m.data());
  for (const auto& v : f.visuals) {
    if (auto* b = dynamic_cast<const MeshBuilder*>(v.get())) {
      std::vector<const Face*> faces;
      for (auto& face : b->faces) faces.push_back(face.get());
      DrawFaces(c, v, faces, b->texture ? b->texture : texture, b->quality);
    } else if (auto* m = dynamic_cast<const Mesh*>(v.get())) {
      std::vector<const Face*> faces;
      for (auto& face : m->faces) faces.push_back(&face);
      DrawFaces(c, v, faces, m->texture ? m->texture : texture, 0x89);
    } else if (auto* s = dynamic_cast<const Shadow*>(v.get())) {
      DrawShadow(c, *s, world);
    }
  }
}

// Every frame of the scene with its world transform and the texture it
// takes from its parents; iterative, so deep hierarchies are safe.
void DrawScene(Context& c) {
  struct Pending {
    const Frame* frame;
    Mat4 parentWorld;
    std::shared_ptr<Texture> inherited;
  };
  std::vector<Pending> pending{{c.stage.scene.get(), Mat4{}, nullptr}};
  while (!pending.empty()) {
    Pending p = std::move(pending.back());
    pending.pop_back();
    const Mat4 world = Then(p.frame->local, p.parentWorld);
    const auto& texture = p.frame->texture ? p.frame->texture : p.inherited;
    DrawVisuals(c, *p.frame, world, texture);
    for (const auto& child : p.frame->children) pending.push_back({child.get(), world, texture});
  }
}

// Fixed function has eight lights at a time.
constexpr size_t kGlLights = 8;

void SetLight(Context& c, GLenum id, const PlacedLight& p) {
  Gl& g = c.g;
  const Light* l = p.light;
  g.glLoadMatrixf(Then(p.world, c.view).m.data());
  const float colour[4] = {l->colour.r, l->colour.g, l->colour.b, 1};
  const float none[4] = {0, 0, 0, 1};
  g.glLightfv(id, GL_AMBIENT, none);
  g.glLightfv(id, GL_DIFFUSE, colour);
  g.glLightfv(id, GL_SPECULAR, none);
  const float directional[4] = {0, 0, -1, 0};  // shines along the frame's z axis
  const float origin[4] = {0, 0, 0, 1};
  g.glLightfv(id, GL_POSITION, l->type == kDirectional ? directional : origin);
  g.glLightf(id, GL_CONSTANT_ATTENUATION, l->constant);
  g.glLightf(id, GL_LINEAR_ATTENUATION, l->linear);
  g.glLightf(id, GL_QUADRATIC_ATTENUATION, l->quadratic);
  if (l->type == kSpot) {
    const float along[3] = {0, 0, 1};
    g.glLightfv(id, GL_SPOT_DIRECTION, along);
    const float cutoff = std::clamp(l->penumbra * 0.5f * 180 / 3.14159265f, 0.0f, 90.0f);
    g.glLightf(id, GL_SPOT_CUTOFF, cutoff);
    g.glLightf(id, GL_SPOT_EXPONENT, l->umbra < l->penumbra ? 2 : 0);
  } else {
    g.glLightf(id, GL_SPOT_CUTOFF, 180);
  }
  g.glEnable(id);
}

// The scene's lights, placed once a frame; the ambient ones light
// everything through the light model.
void PlaceSceneLights(Context& c) {
  Colour ambient;
  c.lights = PlaceLights(*c.stage.scene, ambient);
  const float colour[4] = {ambient.r, ambient.g, ambient.b, 1};
  c.g.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
}

// Fixed function knows neither a light's range nor more than eight
// lights, so each frame's visuals get the lights that reach them (at
// most eight, the brightest there). Lights are set again only when that
// choice differs from the last frame's.
void UseLightsFor(Context& c, const Frame& f, const Mat4& world) {
  const bool allReach = c.lights.size() <= kGlLights &&
                        std::all_of(c.lights.begin(), c.lights.end(),
                                    [](const PlacedLight& p) { return p.light->type == kDirectional; });
  std::vector<size_t> chosen;
  Sphere bounds;
  if (allReach) {
    for (size_t i = 0; i < c.lights.size(); ++i) chosen.push_back(i);
  } else if (VisualBounds(f, world, bounds)) {
    chosen = LightsFor(c.lights, bounds, kGlLights);
  }
  if (c.litSet && chosen == c.lit) return;
  c.g.glMatrixMode(GL_MODELVIEW);
  for (size_t i = 0; i < chosen.size(); ++i) SetLight(c, GL_LIGHT0 + static_cast<GLenum>(i), c.lights[chosen[i]]);
  for (size_t i = chosen.size(); i < kGlLights; ++i) c.g.glDisable(GL_LIGHT0 + static_cast<GLenum>(i));
  c.lit = std::move(chosen);
  c.litSet = true;
}

void SetFog(Gl& g, const Fog& fog) {
  if (!fog.enabled) return g.glDisable(GL_FOG);
  g.glEnable(GL_FOG);
  g.glFogi(GL_FOG_MODE, fog.mode == 1 ? GL_EXP : fog.mode == 2 ? GL_EXP2 : GL_LINEAR);
  g.glFogf(GL_FOG_START, fog.start);
  g.glFogf(GL_FOG_END, fog.end);
  g.glFogf(GL_FOG_DENSITY, fog.density);
  const Colour c = Unpacked(fog.colour);
  const float colour[4] = {c.r, c.g, c.b, 1};
  g.glFogfv(GL_FOG_COLOR, colour);
}

void DrawBackground(Gl& g, const Stage& stage) {
  const Colour bg = Unpacked(stage.scene->background);
  g.glClearColor(bg.r, bg.g, bg.b, 1);
  g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const GLuint image = TextureId(g, stage.scene->backgroundImage, 1);
  if (!image) return;
  g.glMatrixMode(GL_PROJECTION);
  g.glLoadIdentity();
  g.glOrtho(0, 1, 1, 0, -1, 1);  // rows top-down, as the picture is read
  g.glMatrixMode(GL_MODELVIEW);
  g.glLoadIdentity();
  g.glDisable(GL_LIGHTING);
  g.glDisable(GL_DEPTH_TEST);
  g.glEnable(GL_TEXTURE_2D);
  g.glBindTexture(GL_TEXTURE_2D, image);
  g.glColor4f(1, 1, 1, 1);
  g.glBegin(GL_QUADS);
  g.glTexCoord2f(0, 0), g.glVertex2f(0, 1);
  g.glTexCoord2f(1, 0), g.glVertex2f(1, 1);
  g.glTexCoord2f(1, 1), g.glVertex2f(1, 0);
  g.glTexCoord2f(0, 1), g.glVertex2f(0, 0);
  g.glEnd();
}

void SetCamera(Context& c, int w, int h) {
  Gl& g = c.g;
  const Stage& s = c.stage;
  float l = s.left, r = s.right, b = s.bottom, t = s.top;
  if (!s.planeSet) {
    // The field is half the larger side of the viewing plane at distance 1.
    const float ww = w >= h ? s.field : s.field * w / std::max(h, 1);
    const float hh = h >= w ? s.field : s.field * h / std::max(w, 1);
    l = -ww, r = ww, b = -hh, t = hh;
  }
  const float front = s.front > 0 ? s.front : 1;
  const float back = s.back > front ? s.back : front * 2;
  g.glMatrixMode(GL_PROJECTION);
  g.glLoadIdentity();
  g.glScalef(1, -1, 1);  // picture rows run top-down
  g.glFrustum(l * front, r * front, b * front, t * front, front, back);
  // The camera's inverse, then left-handed z (away) into OpenGL's (towards).
  Mat4 flip;
  flip.at(2, 2) = -1;
  c.view = Then(Inverse(s.camera->World()), flip);
}

}  // namespace

GLuint TextureId(Gl& g, const std::shared_ptr<Texture>& t, int quality) {
  if (!t || t->Empty()) return 0;
  auto it = g.textures.find(t.get());
  if (it != g.textures.end() && it->second.owner.lock() == t) return it->second.id;
  GLuint id = it != g.textures.end() ? it->second.id : 0;
  if (!id) g.glGenTextures(1, &id);
  g.glBindTexture(GL_TEXTURE_2D, id);
  g.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  g.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, t->width, t->height, 0, GL_BGRA, GL_UNSIGNED_BYTE, t->pixels.data());
  const GLint filter = quality == 0 ? GL_NEAREST : GL_LINEAR;
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  g.textures[t.get()] = {t, id};
  return id;
}

bool Available() { return Library(nullptr) != nullptr; }

bool Render(const Stage& stage, PixelView target, std::string* error) {
  Gl* gl = Library(error);
  if (!gl) return false;
  Gl& g = *gl;
  const int w = target.width, h = target.height;
  if (w <= 0 || h <= 0 || !target.pixels) return true;
  if (!Framebuffer(g, w, h)) {
    if (error) *error = "3-D rendering is not available: no framebuffer of that size";
    return false;
  }
  DropStaleTextures(g);
  DropStaleMeshes(g);
  g.glViewport(0, 0, w, h);
  g.glDisable(GL_CULL_FACE);
  g.glDisable(GL_FOG);
  DrawBackground(g, stage);
  Context c{g, stage, {}, {}, {}, false};
  SetCamera(c, w, h);
  g.glEnable(GL_DEPTH_TEST);
  g.glDepthMask(GL_TRUE);
  g.glEnable(GL_NORMALIZE);
  g.glEnable(GL_COLOR_MATERIAL);
  g.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  g.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  g.glPointSize(1);
  PlaceSceneLights(c);
  SetFog(g, stage.scene->fog);
  g.glEnableClientState(GL_VERTEX_ARRAY);
  g.glEnableClientState(GL_NORMAL_ARRAY);
  g.glEnableClientState(GL_COLOR_ARRAY);
  g.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  DrawScene(c);
  g.glDisableClientState(GL_VERTEX_ARRAY);
  g.glDisableClientState(GL_NORMAL_ARRAY);
  g.glDisableClientState(GL_COLOR_ARRAY);
  g.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  g.glPixelStorei(GL_PACK_ROW_LENGTH, target.stride);
  g.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  g.glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, target.pixels);
  return true;
}

}  // namespace basil::render3d

#else  // built without EGL and OpenGL headers

namespace basil::render3d {
bool Available() { return false; }
bool Render(const scene::Stage&, PixelView, std::string* error) {
  if (error) *error = "3-D rendering is not available: built without OpenGL";
  return false;
}
}  // namespace basil::render3d

#endif
