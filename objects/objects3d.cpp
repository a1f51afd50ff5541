// The 3-D classes 104-114: lights, frames, meshes, mesh builders, textures,
// wraps, visuals, animations, animation sets, vectors and faces. Each
// member converts its operands and does one operation on the scene object
// its record holds (objects/scene3d.h).
//
// Members marked listed in the class library read an item list: each
// number or text item after a byte that is skipped, each object item as a
// listed object operand, and one more skipped byte at the end (the kItem*
// operands, kListed and the final kByte of the rows).
#include <cmath>

#include "objects/classes.h"
#include "objects/records3d.h"
#include "objects/scene3d.h"
#include "objects/texture_files.h"
#include "platform/files.h"
#include "platform/mesh_files.h"

namespace basil {
namespace {

using enum Opd;
using namespace scene;

// The member's object viewed as a 3-D record; every class bound below with CreateRecord makes a
// Record3D, and the vector members, whose objects are not records, never call this.
Record3D& Self(MemberCall& c) { return static_cast<Record3D&>(c.self); }
template <typename T>
std::shared_ptr<T> Mine(MemberCall& c) {
  // Gets the scene object that the calling record holds, through Held, as type T.
  return Held<T>(Self(c));
}
// Operand i's number narrowed to float, the precision the scene objects store.
float F(MemberCall& c, int i) { return ToFloat(c.Num(i)); }
// Reads three consecutive operands as one vector, so SetOrientation gets operands 0-2 from V3(c,
// 0) and operands 3-5 from V3(c, 3).
Vec3 V3(MemberCall& c, int i) { return {F(c, i), F(c, i + 1), F(c, i + 2)}; }
template <typename T>
std::shared_ptr<T> Item(MemberCall& c, int i, uint8_t code) {
  // Gets the object held by another record of class code, the one whose index operand i carries.
  return Held<T>(c.rt, code, c.args[i].ref.index);
}
// Creating into a record: the record lets go of what it held, then holds
// the new object.
Record3D& Into(MemberCall& c, int i, uint8_t code) { return RecordAt(c.rt, code, c.args[i].ref.index); }

// The owner's scene frame, which the members' coordinates are relative to.
const Frame* OwnerScene(MemberCall& c) { return StageOf(c.rt, Self(c).owner).scene.get(); }

// Only the owner's index is stored; OwnerScene and the StageOf calls look the owner's stage up by
// it each time.
void SetOwner(MemberCall& c) { Self(c).owner = c.args[0].ref.index; }

// --- Lights (104).

std::shared_ptr<Light> MakeLight(int32_t type, float r, float g, float b) {
  // A new light of the given type, with the colour's alpha always 1.
  auto l = std::make_shared<Light>();
  l->type = type;
  l->colour = {r, g, b, 1};
  return l;
}
void CreateLight(MemberCall& c) {
  // As in the other create members, the record lets go of its old object before the new one is
  // made and stored.
  Self(c).node.reset();
  // Operand 0 is the rounded light type and operands 1-3 are the colour; the row's closing byte is
  // not used.
  Self(c).node = MakeLight(c.Int(0), F(c, 1), F(c, 2), F(c, 3));
}
void Penumbra(MemberCall& c) { Mine<Light>(c)->penumbra = F(c, 0); }
void Umbra(MemberCall& c) { Mine<Light>(c)->umbra = F(c, 0); }
void Range(MemberCall& c) { Mine<Light>(c)->range = F(c, 0); }

// Each row gives the member number, its name, its handler and the operand kinds ReadOperands reads
// before the handler runs.
constexpr Member kLightRows[] = {
    Stmt(0, "owner", SetOwner, Ops({kObject})),
    Stmt(1, "create", CreateLight, Ops({kItemRound, kItemReal, kItemReal, kItemReal, kByte})),
    Stmt(2, "penumbra", Penumbra, Ops({kReal})),
    Stmt(3, "umbra", Umbra, Ops({kReal})),
    Stmt(4, "range", Range, Ops({kReal})),
};

// --- Frames (105).

void AddLight(MemberCall& c) { Mine<Frame>(c)->lights.push_back(Item<Light>(c, 0, kLight3D)); }
void DeleteLight(MemberCall& c) {
  auto f = Mine<Frame>(c);
  auto l = Item<Light>(c, 0, kLight3D);
  // std::erase removes every entry equal to this light, so a light added twice is gone after one
  // delete.
  std::erase(f->lights, l);
}
// The coordinates are taken relative to the owner's scene frame, not to the frame's parent.
void SetPosition(MemberCall& c) { Mine<Frame>(c)->SetPosition(OwnerScene(c), V3(c, 0)); }
// Operands 0-2 and 3-5 go as two separate vectors.
void SetOrientation(MemberCall& c) { Mine<Frame>(c)->SetOrientation(OwnerScene(c), V3(c, 0), V3(c, 3)); }
// Operands 0-2 are the vector and operand 3 the single number after them.
void SetRotation(MemberCall& c) { Mine<Frame>(c)->SetRotation(OwnerScene(c), V3(c, 0), F(c, 3)); }
// VisualItem resolves the listed operand, whatever its class, to the visual that is appended.
void AddVisual(MemberCall& c) { Mine<Frame>(c)->visuals.push_back(VisualItem(c.rt, c.args[0].ref)); }
void DeleteVisual(MemberCall& c) {
  auto f = Mine<Frame>(c);
  // Removes every entry equal to what VisualItem gives for the operand.
  std::erase(f->visuals, VisualItem(c.rt, c.args[0].ref));
}
void Move(MemberCall& c) { Mine<Frame>(c)->Move(F(c, 0)); }
void FrameTexture(MemberCall& c) { Mine<Frame>(c)->texture = Item<Texture>(c, 0, kTexture3D); }
void LookAt(MemberCall& c) {
  auto f = Mine<Frame>(c);
  // The target is the frame held by the record that operand 0 names; operand 1 is the rounded item
  // passed on to LookAt.
  f->LookAt(*Item<Frame>(c, 0, kFrame3D), OwnerScene(c), c.Int(1));
}
void LoadFrame(MemberCall& c) {
  auto f = Mine<Frame>(c);
  // In a sandboxed runtime the member returns without touching the frame or the file system.
  if (c.rt.sandboxed) return;
  meshfiles::LoadInto(ResolveName(c.Text(0).view()), *f);  // a file that cannot be read changes nothing
}
void CreateChildFrame(MemberCall& c) {
  auto parent = Mine<Frame>(c);
  // The call is made for its effect alone; its result is unused.
  StageOf(c.rt, Self(c).owner);  // the owner's root makes the frame
  Record3D& child = Into(c, 0, kFrame3D);
  child.node.reset();
  auto frame = std::make_shared<Frame>();
  // The new frame is linked under this record's frame before the target record holds it.
  parent->AddChild(frame);
  child.node = frame;
}
void SetBackgroundImage(MemberCall& c) {
  // The image is set on the root frame, so any frame of a hierarchy sets the one background that
  // all of them share.
  Mine<Frame>(c)->Root()->backgroundImage = Item<Texture>(c, 0, kTexture3D);
}
// Packs the colour with alpha 0 and keeps only the low 24 bits of the packed value.
uint32_t Rgb(float r, float g, float b) { return Packed({r, g, b, 0}) & 0xFFFFFF; }
void SetBackgroundRgb(MemberCall& c) { Mine<Frame>(c)->Root()->background = Rgb(F(c, 0), F(c, 1), F(c, 2)); }
// The fog lives on the root frame, so every frame in a hierarchy reads and writes the same fog.
Fog& FogOf(MemberCall& c) { return Mine<Frame>(c)->Root()->fog; }
void FogParams(MemberCall& c) {
  Fog& fog = FogOf(c);
  fog.start = F(c, 0), fog.end = F(c, 1), fog.density = F(c, 2);
}
void FogEnable(MemberCall& c) { FogOf(c).enabled = c.Bool(0); }
// True is reported as -1 and false as 0.
void GetFogEnable(MemberCall& c) { c.Push(FogOf(c).enabled ? -1 : 0); }
// The colour is stored unsigned and read back signed, so an operand of -1 is stored as 0xFFFFFFFF
// and GetFogColour gives -1 again.
void FogColour(MemberCall& c) { FogOf(c).colour = static_cast<uint32_t>(c.Int(0)); }
void GetFogColour(MemberCall& c) { c.Push(static_cast<int32_t>(FogOf(c).colour)); }
void FogMode(MemberCall& c) { FogOf(c).mode = c.Int(0); }
// Only the low byte comes back, read as signed: a mode of 300 (0x12C) reports 44, and a mode of
// 255 reports -1.
void GetFogMode(MemberCall& c) { c.Push(static_cast<int8_t>(FogOf(c).mode & 0xFF)); }
// Operand 0 is the integer passed first, and operands 1-3 are the vector.
void AddScale(MemberCall& c) { Mine<Frame>(c)->AddScale(c.Int(0), V3(c, 1)); }
void DeleteChild(MemberCall& c) {
  auto f = Mine<Frame>(c);
  // The child is looked up by its raw pointer.
  f->DeleteChild(Item<Frame>(c, 0, kFrame3D).get());
}
void AddChild(MemberCall& c) {
  auto f = Mine<Frame>(c);
  auto child = Item<Frame>(c, 0, kFrame3D);
  // A frame below itself would make the hierarchy endless.
  for (Frame* p = f.get(); p; p = p->parent.lock().get())
    if (p == child.get()) Fail("A 3-D frame cannot become a child of itself or of its own children");
  f->AddChild(child);
}

constexpr Member kFrameRows[] = {
    Stmt(0, "owner", SetOwner, Ops({kObject})),
    Stmt(1, "addlight", AddLight, Ops({kListed, kByte})),
    Stmt(2, "setposition", SetPosition, Ops({kItemReal, kItemReal, kItemReal, kByte})),
    Stmt(3, "setorientation", SetOrientation,
         Ops({kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kItemReal, kByte})),
    Stmt(4, "setrotation", SetRotation, Ops({kItemReal, kItemReal, kItemReal, kItemReal, kByte})),
    Stmt(5, "addvisual", AddVisual, Ops({kListed, kByte})),
    Stmt(6, "move", Move, Ops({kReal})),
    Stmt(7, "settexture", FrameTexture, Ops({kListed, kByte})),
    Stmt(8, "lookat", LookAt, Ops({kListed, kItemRound, kByte})),
    Stmt(9, "load", LoadFrame, Ops({kText})),
    Stmt(10, "createframe", CreateChildFrame, Ops({kListed, kByte})),
    Stmt(11, "setbackgroundimage", SetBackgroundImage, Ops({kListed, kByte})),
    Stmt(12, "setbackgroundrgb", SetBackgroundRgb, Ops({kReal, kReal, kReal})),
    Stmt(13, "setfogparams", FogParams, Ops({kReal, kReal, kReal})),
    Both(14, "fogenable", FogEnable, Ops({kBool}), GetFogEnable),
    Both(15, "fogcolor", FogColour, Ops({kNum}), GetFogColour),
    Both(16, "fogmode", FogMode, Ops({kNum}), GetFogMode),
    Stmt(17, "addscale", AddScale, Ops({kNum, kReal, kReal, kReal})),
    Stmt(18, "deletevisual", DeleteVisual, Ops({kListed, kByte})),
    Stmt(19, "deletechild", DeleteChild, Ops({kListed, kByte})),
    Stmt(20, "addchild", AddChild, Ops({kListed, kByte})),
    Stmt(21, "deletelight", DeleteLight, Ops({kListed, kByte})),
};

// --- Mesh builders (107).

uint32_t PackedColour(MemberCall& c, bool withAlpha) {
  // Operands 0-2 are colour fractions; the alpha is operand 3, or 1.0 when withAlpha is false.
  return PackedFractions(c.Num(0), c.Num(1), c.Num(2), withAlpha ? c.Num(3) : 1.0);
}
void LoadBuilder(MemberCall& c) {
  auto b = Mine<MeshBuilder>(c);
  if (c.rt.sandboxed) return;
  meshfiles::LoadInto(ResolveName(c.Text(0).view()), *b);
}
void ScaleBuilder(MemberCall& c) { Mine<MeshBuilder>(c)->Scale(V3(c, 0)); }
void TranslateBuilder(MemberCall& c) { Mine<MeshBuilder>(c)->Translate(V3(c, 0)); }
// The colour goes through packing and unpacking, so the builder receives components at the
// precision that Packed keeps.
void SetColourRgba(MemberCall& c) { Mine<MeshBuilder>(c)->SetColour(Unpacked(PackedColour(c, true))); }
void SetColourRgb(MemberCall& c) { Mine<MeshBuilder>(c)->SetColour(Unpacked(PackedColour(c, false))); }
void BuilderTexture(MemberCall& c) { Mine<MeshBuilder>(c)->texture = Item<Texture>(c, 0, kTexture3D); }
void CreateMesh(MemberCall& c) {
  auto b = Mine<MeshBuilder>(c);
  Record3D& into = Into(c, 0, kMesh3D);
  into.node.reset();
  auto mesh = std::make_shared<Mesh>();
  // Each face is copied by value, so later edits to the builder's faces do not reach the mesh. The
  // texture pointer is shared.
  for (const auto& f : b->faces) mesh->faces.push_back(*f);
  mesh->texture = b->texture;
  into.node = mesh;
}
void LoadBuilderTexture(MemberCall& c) {
  auto b = Mine<MeshBuilder>(c);
  // The call is made for its effect alone; its result is unused.
  StageOf(c.rt, Self(c).owner);
  // Replaces the builder's texture with whatever LoadTexture returns for the name.
  b->texture = LoadTexture(c.rt, c.Text(0).view());
}
void Quality(MemberCall& c) { Mine<MeshBuilder>(c)->quality = c.Int(0); }
void AddFace(MemberCall& c) {
  auto b = Mine<MeshBuilder>(c);
  // The builder stores the same shared face that the face record holds, so edits made through
  // either one show in both.
  b->faces.push_back(Item<Face>(c, 0, kFace3D));
}
void GetFace(MemberCall& c) {
  auto b = Mine<MeshBuilder>(c);
  const int32_t i = c.Int(0);
  // Valid indices run from 0 to size - 1: with 3 faces, index 3 fails and so does -1.
  if (i < 0 || static_cast<size_t>(i) >= b->faces.size())
    Fail("Face %d is outside the mesh builder's %zu faces", i, b->faces.size());
  Record3D& into = Into(c, 1, kFace3D);
  // The face record shares the builder's face rather than holding a copy, so a set colour or an
  // added vertex changes the builder's face.
  into.node = b->faces[i];
}
void CreateFace(MemberCall& c) {
  auto b = Mine<MeshBuilder>(c);
  Record3D& into = Into(c, 0, kFace3D);
  into.node.reset();
  // The new face starts empty; the builder and the record share it.
  auto face = std::make_shared<Face>();
  b->faces.push_back(face);
  into.node = face;
}
void DeleteFace(MemberCall& c) {
  auto b = Mine<MeshBuilder>(c);
  // Every entry pointing to that face is removed; the face record still holds the face.
  std::erase(b->faces, Item<Face>(c, 0, kFace3D));
}
// The count is pushed as a double.
void FaceCount(MemberCall& c) { c.Push(static_cast<double>(Mine<MeshBuilder>(c)->faces.size())); }
// The vertex goes to the builder's own vertex list; no face changes.
void BuilderVertex(MemberCall& c) { Mine<MeshBuilder>(c)->vertices.push_back(V3(c, 0)); }

constexpr Member kBuilderRows[] = {
    Stmt(0, "owner", SetOwner, Ops({kObject})),
    Stmt(1, "load", LoadBuilder, Ops({kText})),
    Stmt(2, "scale", ScaleBuilder, Ops({kReal, kReal, kReal})),
    Stmt(3, "setcolor", SetColourRgba, Ops({kReal, kReal, kReal, kReal})),
    Stmt(4, "settexture", BuilderTexture, Ops({kListed, kByte})),
    Stmt(5, "createmesh", CreateMesh, Ops({kListed, kByte})),
    Stmt(6, "loadtexture", LoadBuilderTexture, Ops({kItemText, kByte})),
    Stmt(7, "setcolorrgb", SetColourRgb, Ops({kReal, kReal, kReal})),
    Stmt(8, "quality", Quality, Ops({kNum})),
    Stmt(9, "addface", AddFace, Ops({kListed, kByte})),
    Stmt(10, "getface", GetFace, Ops({kItemNum, kListed, kByte})),
    Stmt(11, "createface", CreateFace, Ops({kListed, kByte})),
    Stmt(12, "deleteface", DeleteFace, Ops({kListed, kByte})),
    Query(13, "facecount", FaceCount),
    Stmt(14, "translate", TranslateBuilder, Ops({kReal, kReal, kReal})),
    Stmt(15, "addvertex", BuilderVertex, Ops({kReal, kReal, kReal})),
};

// --- Wraps (109).

void Apply(MemberCall& c) {
  auto w = Mine<Wrap>(c);
  // A null frame means the wrap is applied with no reference frame; ApplyRelative passes a frame
  // in its place.
  w->Apply(*VisualItem(c.rt, c.args[0].ref), nullptr);
}
void ApplyRelative(MemberCall& c) {
  auto w = Mine<Wrap>(c);
  auto frame = Item<Frame>(c, 0, kFrame3D);
  // Operand 0 names the reference frame and operand 1 the visual.
  w->Apply(*VisualItem(c.rt, c.args[1].ref), frame.get());
}

constexpr Member kWrapRows[] = {
    Stmt(0, "apply", Apply, Ops({kListed, kByte})),
    Stmt(1, "applyrelative", ApplyRelative, Ops({kListed, kListed, kByte})),
};

// --- Vectors (113): members 3-5 repeat 0-2.

void SetComponent(MemberCall& c) {
  // c.row.arg is the last argument of the Prop row, so x and dvx both write xyz[0], y and dvy
  // xyz[1], and z and dvz xyz[2].
  static_cast<Vector3D&>(c.self).xyz[c.row.arg] = F(c, 0);
}
void GetComponent(MemberCall& c) { c.Push(static_cast<Vector3D&>(c.self).xyz[c.row.arg]); }

constexpr Member kVectorRows[] = {
    Prop(0, "x", kReal, SetComponent, GetComponent, 0),  Prop(1, "y", kReal, SetComponent, GetComponent, 1),
    Prop(2, "z", kReal, SetComponent, GetComponent, 2),  Prop(3, "dvx", kReal, SetComponent, GetComponent, 0),
    Prop(4, "dvy", kReal, SetComponent, GetComponent, 1), Prop(5, "dvz", kReal, SetComponent, GetComponent, 2),
};

// --- Faces (114).

void FaceVertex(MemberCall& c) { Mine<Face>(c)->positions.push_back(V3(c, 0)); }
void GetVertex(MemberCall& c) {
  auto f = Mine<Face>(c);
  const int32_t i = c.Int(0);
  if (i < 0 || static_cast<size_t>(i) >= f->positions.size())
    Fail("Vertex %d is outside the face's %zu vertices", i, f->positions.size());
  const Vec3 p = f->positions[i];
  // A vertex without its own normal gets the face normal: with 4 positions and 2 normals, index 3
  // gets f->Normal().
  const Vec3 n = static_cast<size_t>(i) < f->normals.size() ? f->normals[i] : f->Normal();
  Vector3D& position = VectorAt(c.rt, c.args[1].ref.index);
  Vector3D& normal = VectorAt(c.rt, c.args[2].ref.index);
  // The results are written into the two vector objects that operands 1 and 2 name.
  position.xyz[0] = p.x, position.xyz[1] = p.y, position.xyz[2] = p.z;
  normal.xyz[0] = n.x, normal.xyz[1] = n.y, normal.xyz[2] = n.z;
}
// The face colour's alpha is always 1.
void FaceColour(MemberCall& c) { Mine<Face>(c)->colour = {F(c, 0), F(c, 1), F(c, 2), 1}; }
void VertexCount(MemberCall& c) { c.Push(static_cast<double>(Mine<Face>(c)->positions.size())); }

constexpr Member kFaceRows[] = {
    Stmt(0, "addvertex", FaceVertex, Ops({kReal, kReal, kReal})),
    Stmt(1, "getvertex", GetVertex, Ops({kItemNum, kListed, kListed, kByte})),
    Stmt(2, "setcolorrgb", FaceColour, Ops({kReal, kReal, kReal})),
    Query(3, "vertexcount", VertexCount),
};

const MemberTable kLightMembers{StoredRowsOf<kLightRows>};
const MemberTable kFrameMembers{StoredRowsOf<kFrameRows>};
const MemberTable kBuilderMembers{StoredRowsOf<kBuilderRows>};
const MemberTable kWrapMembers{StoredRowsOf<kWrapRows>};
const MemberTable kVectorMembers{StoredRowsOf<kVectorRows>};
const MemberTable kFaceMembers{StoredRowsOf<kFaceRows>};

// The class code is fixed by the template. The record holds no scene object until a create member
// fills its node.
template <uint8_t Code>
Object* CreateRecord(Runtime&, int32_t index) {
  return new Record3D(Code, index);
}
Object* CreateVector(Runtime&, int32_t index) { return new Vector3D(index); }

}  // namespace

extern const ClassBinding kLight3DBinding{kLight3D, CreateRecord<kLight3D>, &kLightMembers};
extern const ClassBinding kFrame3DBinding{kFrame3D, CreateRecord<kFrame3D>, &kFrameMembers};
// Classes bound with nullptr have no member table.
extern const ClassBinding kMesh3DBinding{kMesh3D, CreateRecord<kMesh3D>, nullptr};
extern const ClassBinding kMeshBuilder3DBinding{kMeshBuilder3D, CreateRecord<kMeshBuilder3D>, &kBuilderMembers};
extern const ClassBinding kTexture3DBinding{kTexture3D, CreateRecord<kTexture3D>, nullptr};
extern const ClassBinding kWrap3DBinding{kWrap3D, CreateRecord<kWrap3D>, &kWrapMembers};
extern const ClassBinding kVisual3DBinding{kVisual3D, CreateRecord<kVisual3D>, nullptr};
extern const ClassBinding kAnimation3DBinding{kAnimation3D, CreateRecord<kAnimation3D>, nullptr};
extern const ClassBinding kAnimationSet3DBinding{kAnimationSet3D, CreateRecord<kAnimationSet3D>, nullptr};
// Vectors are Vector3D objects, not records, and keep their three components themselves.
extern const ClassBinding kVector3DBinding{kVector3D, CreateVector, &kVectorMembers};
extern const ClassBinding kFace3DBinding{kFace3D, CreateRecord<kFace3D>, &kFaceMembers};

}  // namespace basil
