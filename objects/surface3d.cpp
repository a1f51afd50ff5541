// The draw surface's 3-D members: they act on the surface's stage (its
// scene frame, camera frame and viewport) and fill records of the 3-D
// classes. Render draws the stage into the surface's back buffer; showing
// it is the surface's ordinary flip.
#include "objects/surface3d.h"

#include "eval/evaluate.h"
#include "objects/classes.h"
#include "objects/records3d.h"
#include "objects/registry.h"
#include "objects/surface3d_target.h"
#include "objects/texture_files.h"
#include "platform/render3d.h"

namespace basil {
namespace {

using enum Opd;
using namespace scene;

// The member's own object is the draw surface, so its index is what picks the stage in StageOf.
int32_t SurfaceOf(MemberCall& c) { return c.self.index; }
Stage& StageHere(MemberCall& c) { return StageOf(c.rt, SurfaceOf(c)); }
float F(MemberCall& c, int i) { return ToFloat(c.Num(i)); }
// Reads three consecutive numeric operands as a vector. For example, V3(c, 3) takes operands 3, 4
// and 5, which is the second triple of the six reals in camerasetorientation.
Vec3 V3(MemberCall& c, int i) { return {F(c, i), F(c, i + 1), F(c, i + 2)}; }
// Finds the record of class `code` named by operand i's reference index. The creating members fill
// that record rather than returning a value.
Record3D& Into(MemberCall& c, int i, uint8_t code) { return RecordAt(c.rt, code, c.args[i].ref.index); }

// Creating members: the record lets go of what it held and holds the new
// object; some also make this surface its owner.
void Fill(Record3D& r, std::shared_ptr<Node> node) {
  // The old node is released before the new one is stored, so whatever the record held is dropped
  // first.
  r.node.reset();
  r.node = std::move(node);
}

void CreateLight(MemberCall& c) {
  StageHere(c);
  auto l = std::make_shared<Light>();
  l->type = c.Int(0);
  l->colour = {F(c, 1), F(c, 2), F(c, 3), 1};
  // Operand 0 is the light type and operands 1 to 3 are red, green and blue. Alpha is always 1,
  // and the record comes from operand 4.
  Fill(Into(c, 4, kLight3D), l);
}
void CreateFrame(MemberCall& c) {
  Stage& s = StageHere(c);
  Record3D& r = Into(c, 0, kFrame3D);
  auto f = std::make_shared<Frame>();
  // The new frame becomes a child of the stage's scene before the record holds it, and the record
  // is then marked as owned by this surface.
  s.scene->AddChild(f);
  Fill(r, f);
  r.owner = SurfaceOf(c);
}
void AddLight(MemberCall& c) {
  Stage& s = StageHere(c);
  // Each call appends, so adding the same light record twice puts it in the list twice.
  s.scene->lights.push_back(Held<Light>(c.rt, kLight3D, c.args[0].ref.index));
}
void CameraPosition(MemberCall& c) {
  Stage& s = StageHere(c);
  s.camera->SetPosition(s.scene.get(), V3(c, 0));
}
void CameraOrientation(MemberCall& c) {
  Stage& s = StageHere(c);
  s.camera->SetOrientation(s.scene.get(), V3(c, 0), V3(c, 3));
}
void CreateBuilder(MemberCall& c) {
  StageHere(c);
  Record3D& r = Into(c, 0, kMeshBuilder3D);
  Fill(r, std::make_shared<MeshBuilder>());
  r.owner = SurfaceOf(c);
}
void Render(MemberCall& c) {
  // Rendering quietly does nothing unless the surface is initialised with both the 3-D and
  // retained-mode options and has a back buffer. A failed render is raised as an error carrying
  // the renderer's message.
  const Surface3DTarget t = SurfaceTarget(c.rt, SurfaceOf(c));
  if (!t.ready || !t.backBuffer) return;
  Stage& s = StageHere(c);
  std::string error;
  if (!render3d::Render(s, t.backBuffer->View(), &error)) Fail("%s", error.c_str());
}
void Move(MemberCall& c) { StageHere(c).scene->Move(F(c, 0)); }
void RenderMode(MemberCall& c) { StageHere(c).renderMode = c.Int(0); }
void ForceUpdate(MemberCall& c) { StageHere(c); }  // every render draws the whole viewport
void LoadTextureInto(MemberCall& c) {
  StageHere(c);
  Record3D& r = Into(c, 1, kTexture3D);
  r.node.reset();  // a file that does not load leaves the texture empty
  r.node = LoadTexture(c.rt, c.Text(0).view());
}
void BackgroundImage(MemberCall& c) {
  StageHere(c).scene->backgroundImage = Held<Texture>(c.rt, kTexture3D, c.args[0].ref.index);
}
void CreateWrap(MemberCall& c) {
  Stage& s = StageHere(c);
  auto w = std::make_shared<Wrap>();
  w->type = c.Int(0);
  // The operand layout is: 0 is the type, 1-3 the origin, 4-6 z, 7-9 y, 10-13 ou, ov, su and sv,
  // and 14 the record. These are the fourteen reals and one listed operand of row 51.
  w->origin = V3(c, 1), w->z = V3(c, 4), w->y = V3(c, 7);
  w->ou = F(c, 10), w->ov = F(c, 11), w->su = F(c, 12), w->sv = F(c, 13);
  // A chrome wrap keeps the stage's camera as its reference; other types leave it unset.
  if (w->type == kChrome) w->reference = s.camera;
  Fill(Into(c, 14, kWrap3D), w);
}
void CreateShadow(MemberCall& c) {
  StageHere(c);
  auto shadow = std::make_shared<Shadow>();
  // Operand 0 is the mesh builder, 1 the light, 2-4 the point, 5-7 the normal and 8 the visual
  // record.
  shadow->builder = Held<MeshBuilder>(c.rt, kMeshBuilder3D, c.args[0].ref.index);
  shadow->light = Held<Light>(c.rt, kLight3D, c.args[1].ref.index);
  shadow->point = V3(c, 2), shadow->normal = V3(c, 5);
  Fill(Into(c, 8, kVisual3D), shadow);
}
void TextureQuality(MemberCall& c) { StageHere(c).textureQuality = c.Int(0); }
void Clear(MemberCall& c) { StageHere(c); }  // every render starts from a cleared viewport
void LookAt(MemberCall& c) {
  Stage& s = StageHere(c);
  // The frame to look at comes from operand 0's record. Operand 1 is passed through as a whole
  // number.
  s.camera->LookAt(*Held<Frame>(c.rt, kFrame3D, c.args[0].ref.index), s.scene.get(), c.Int(1));
}
void CreateAnimation(MemberCall& c) {
  StageHere(c);
  Record3D& r = Into(c, 0, kAnimation3D);
  Fill(r, std::make_shared<Animation>());
  r.owner = SurfaceOf(c);
}
void CreateAnimationSet(MemberCall& c) {
  StageHere(c);
  Record3D& r = Into(c, 0, kAnimationSet3D);
  Fill(r, std::make_shared<AnimationSet>());
  r.owner = SurfaceOf(c);
}
void SetFront(MemberCall& c) { StageHere(c).front = F(c, 0); }
void SetBack(MemberCall& c) { StageHere(c).back = F(c, 0); }
void SetPlane(MemberCall& c) {
  Stage& s = StageHere(c);
  s.left = F(c, 0), s.right = F(c, 1), s.bottom = F(c, 2), s.top = F(c, 3);
  // This marks that the viewing plane was given explicitly, apart from the front and back values.
  s.planeSet = true;
}
void GetFront(MemberCall& c) { c.Push(StageHere(c).front); }
void GetBack(MemberCall& c) { c.Push(StageHere(c).back); }
void CameraVelocity(MemberCall& c) {
  Stage& s = StageHere(c);
  // Any nonzero fourth operand counts as true.
  s.camera->SetVelocity(s.scene.get(), V3(c, 0), c.Int(3) != 0);
}
void CreateFace(MemberCall& c) {
  StageHere(c);
  Fill(Into(c, 0, kFace3D), std::make_shared<Face>());
}

// Each row gives a member code, its name, its handler and its operand kinds. "front" and "back"
// appear twice: as statements 60 and 61 and as queries 63 and 64. The codes here match exactly
// those that surface3d_stub.cpp rejects.
constexpr Member kRows[] = {
    Stmt(38, "createlight", CreateLight, Ops({kItemRound, kItemReal, kItemReal, kItemReal, kListed, kByte})),
    Stmt(39, "createframe", CreateFrame, Ops({kListed, kByte})),
    Stmt(40, "addlight", AddLight, Ops({kListed, kByte})),
    Stmt(41, "camerasetposition", CameraPosition, Ops({kItemReal, kItemReal, kItemReal, kByte})),
    Stmt(42, "camerasetorientation", CameraOrientation,
         Ops({kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kByte})),
    Stmt(43, "createmeshbuilder", CreateBuilder, Ops({kListed, kByte})),
    Stmt(44, "render", Render),
    Stmt(45, "move", Move, Ops({kReal})),
    Stmt(47, "rendermode", RenderMode, Ops({kNum})),
    Stmt(48, "forceupdate", ForceUpdate, Ops({kNum, kNum, kNum, kNum})),
    Stmt(49, "loadtexture", LoadTextureInto, Ops({kItemText, kListed, kByte})),
    Stmt(50, "setbackgroundimage", BackgroundImage, Ops({kListed, kByte})),
    Stmt(51, "createwrap", CreateWrap,
         Ops({kItemRound, kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kItemReal,
              kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kListed, kByte})),
    Stmt(54, "createshadow", CreateShadow,
         Ops({kListed, kListed, kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kListed, kByte})),
    Stmt(55, "texturequality", TextureQuality, Ops({kNum})),
    Stmt(56, "viewportclear", Clear),
    Stmt(57, "cameralookat", LookAt, Ops({kListed, kItemRound, kByte})),
    Stmt(58, "createanimation", CreateAnimation, Ops({kListed, kByte})),
    Stmt(59, "createanimationset", CreateAnimationSet, Ops({kListed, kByte})),
    Stmt(60, "front", SetFront, Ops({kReal})),
    Stmt(61, "back", SetBack, Ops({kReal})),
    Stmt(62, "plane", SetPlane, Ops({kReal, kReal, kReal, kReal})),
    Query(63, "front", GetFront),
    Query(64, "back", GetBack),
    Stmt(66, "camerasetvelocity", CameraVelocity, Ops({kItemReal, kItemReal, kItemReal, kItemRound, kByte})),
    Stmt(71, "createface", CreateFace, Ops({kListed, kByte})),
};

// This is a linear scan. A row matches only if it has a handler of the kind asked for, so asking
// for query 60 finds nothing even though statement 60 exists.
const Member* RowOf(uint8_t code, bool query) {
  for (const Member& m : kRows)
    if (m.code == code && (query ? m.query != nullptr : m.stmt != nullptr)) return &m;
  return nullptr;
}

}  // namespace

// This exposes the same rows to the surface's member table, so names and operand kinds come from
// one list.
extern const StoredRows kSurface3DRows = StoredRowsOf<kRows>;

bool Surface3DMember(Runtime& rt, int32_t surfaceIndex, uint8_t code, bool query) {
  const Member* row = RowOf(code, query);
  if (!row) return false;
  // The call is bound to the draw-surface object at surfaceIndex. Handlers reach the stage and
  // records through it.
  MemberCall call{rt, ObjectAt(rt, kDrawSurface, surfaceIndex), *row};
  if (query) {
    // In query mode only the operands are consumed and the query is not run. Surface3DQuery is
    // what pushes the value.
    ReadOperands(call, row->queryOps);
    return true;
  }
  ReadOperands(call, row->stmtOps);
  row->stmt(call);
  return true;
}

bool Surface3DQuery(Runtime& rt, int32_t surfaceIndex, uint8_t code, EvalStack& stack) {
  const Member* row = RowOf(code, true);
  if (!row) return false;
  MemberCall call{rt, ObjectAt(rt, kDrawSurface, surfaceIndex), *row};
  // The stack must be attached before the handler runs, because query handlers such as GetFront
  // push their result through the call.
  call.stack = &stack;
  ReadOperands(call, row->queryOps);
  row->query(call);
  return true;
}

}  // namespace basil
