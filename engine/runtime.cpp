/*
 * Implements the process's single Runtime. Checked accessors turn bad indices from the image into
 * run-time errors through Fail. Pools hand out elements whose addresses stay put. Parameter frames
 * and per-depth local stores grow as calls nest. InitialiseRunTime and CollectParameters set up
 * the run, EnterFrame and PrepareDepth grow the frames for each depth, and ShutDownRunTime runs
 * the registered hooks.
 */
#include "engine/runtime.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "engine/lowmem.h"

namespace basil {

const char* const kKindNames[10] = {"string", "byte", "short", "long", "word",
                                    "dword", "single", "double", "fixed", "variant"};

// The descriptor tables come straight from the kernel: zeroed pages that
// are only touched when a program declares arrays of their kinds (the
// allocator would clear all 40 KiB at start-up).
constexpr size_t kDescriptorBytes = 9 * sizeof(Descriptor[kMaxArrays]);

Runtime::Runtime() {
  // The 9 kinds of kMaxArrays descriptors each come from anonymous mapped pages, which start
  // zeroed. A failed mapping throws std::bad_alloc.
  void* pages = mmap(nullptr, kDescriptorBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  descriptors = static_cast<Descriptor(*)[kMaxArrays]>(pages);
}

Runtime::~Runtime() { munmap(descriptors, kDescriptorBytes); }

Runtime& TheRuntime() {
  // Never deleted here, so the descriptor pages stay mapped until the process ends.
  static Runtime* runtime = new Runtime();  // lives until the process exits
  return *runtime;
}

LocalStores& Runtime::Locals() {
  // Depth D uses locals[D - 1]; depth 0 has no local stores.
  if (depth < 1 || depth > static_cast<int64_t>(locals.size()))
    Fail("No local variables at call depth %d", depth);
  return *locals[depth - 1];
}

Str& Runtime::StringVar(int index) {
  if (index < 0 || index >= static_cast<int>(strings.size()))
    Fail("String variable %d was never declared", index);
  return strings[index];
}

FixStr& Runtime::FixedVar(int index) {
  if (index < 0 || index >= static_cast<int>(fixedStrings.size()))
    Fail("Fixed-length string variable %d was never declared", index);
  return fixedStrings[index];
}

VariantCell& Runtime::VariantVar(int index) {
  if (index < 0 || index >= static_cast<int>(variants.size()))
    Fail("Variant %d was never declared", index);
  return *variants[index];
}

RecordInstance& Runtime::Record(int index) {
  if (index < 0 || index >= static_cast<int>(records.size()))
    Fail("Record %d was never declared", index);
  return *records[index];
}

Descriptor& Runtime::ArrayDescriptor(int kind, int number) {
  if (kind < 0 || kind > 8) Fail("No arrays of kind %d", kind);
  if (number < 0 || number >= kMaxArrays) Fail("Array number %d is outside 0-100", number);
  return descriptors[kind][number];
}

static Descriptor& RefArray(std::unique_ptr<Descriptor>* table, int number, const char* what) {
  if (number < 0 || number >= kMaxRefArrays) Fail("%s array number %d is outside 0-50", what, number);
  // Variant and record arrays exist only once their slot has been filled; an empty slot is an
  // error.
  if (!table[number]) Fail("%s array %d was never declared", what, number);
  return *table[number];
}

Descriptor& Runtime::VariantArray(int number) { return RefArray(variantArrays, number, "Variant"); }
Descriptor& Runtime::RecordArray(int number) { return RefArray(recordArrays, number, "Record"); }

void BadFrameSlot(int64_t frame, int slot) {
  Fail("Parameter %d of call depth %lld is outside the parameter frames", slot,
       static_cast<long long>(frame + 1));
}

uint8_t& Runtime::TypeKind(int64_t frame, int slot) {
  // Type slots take 3 bytes each, 33 per frame. Example: frame 2, slot 4 gives bytes 78..80.
  int64_t i = frame * 33 + slot * 3;
  if (i < 0 || i + 3 > static_cast<int64_t>(typeFrames.size())) BadFrameSlot(frame, slot);
  return typeFrames[i];
}

int16_t Runtime::TypeId(int64_t frame, int slot) {
  uint8_t* p = &TypeKind(frame, slot);
  // The id is stored little-endian in bytes 1 and 2, whatever the host order.
  return static_cast<int16_t>(p[1] | (p[2] << 8));
}

void Runtime::SetTypeSlot(int64_t frame, int slot, uint8_t kind, int16_t id) {
  uint8_t* p = &TypeKind(frame, slot);
  p[0] = kind;
  p[1] = static_cast<uint8_t>(id);
  p[2] = static_cast<uint8_t>(static_cast<uint16_t>(id) >> 8);
}

// emplace_back on a deque never moves existing elements, so pointers handed out earlier stay
// valid.
VariantCell* Runtime::NewVariant() { return &variantPool.emplace_back(); }

FixStr* Runtime::NewFixed(int32_t length) {
  FixStr& f = fixedPool.emplace_back();
  f.declared = length;
  // The text is padded with spaces to the declared length; a length of zero or less gives an empty
  // text.
  f.text = Str::Repeat(' ', length > 0 ? static_cast<size_t>(length) : 0);
  return &f;
}

RecordInstance* Runtime::NewRecord() { return &recordPool.emplace_back(); }

void InitialiseRunTime(Runtime& rt) {
  rt.depth = 0;
  rt.branchTop = 0;
  // readyDepth 0 below makes the first PrepareDepth run the full growth and allocation.
  rt.strFrames.assign(50, Str());
  rt.numFrames.assign(50, 0.0);
  rt.typeFrames.assign(150, 0);
  rt.readyDepth = 0;
  rt.loopStack.clear();
  rt.loopPos = 0;
}

void CollectParameters(Runtime& rt, int argc, char** argv, const char* programPath) {
  rt.parameters.clear();
  // Parameter 0 is the program path; argv entries follow in order.
  rt.parameters.emplace_back(programPath);
  rt.programPath = programPath;
  for (int i = 0; i < argc; ++i) rt.parameters.emplace_back(argv[i]);
}

void EnsureLocalStores(Runtime& rt) {
  while (static_cast<int64_t>(rt.locals.size()) < rt.depth)
    rt.locals.push_back(std::make_unique<LocalStores>());
}

void GrowFramesBy(Runtime& rt, bool numbers, bool texts) {
  if (numbers) {
    // Each numeric slot keeps 3 type bytes beside it: 12 slots and 36 bytes.
    rt.numFrames.resize(rt.numFrames.size() + 12, 0.0);
    rt.typeFrames.resize(rt.typeFrames.size() + 36, 0);
  }
  if (texts) rt.strFrames.resize(rt.strFrames.size() + 12);
}

void PrepareDepthBy(Runtime& rt) {
  GrowFrames(rt);
  EnsureLocalStores(rt);
  // The deepest depth at which neither frame store would grow (the rule of
  // GrowFrames solved for the depth) and whose local stores exist.
  auto within = [](int64_t size, int64_t per) { return size < per ? int64_t{-1} : (size - per) / per; };
  int64_t ready = std::min({within(static_cast<int64_t>(rt.numFrames.size()), kFrameSlots),
                            within(static_cast<int64_t>(rt.strFrames.size()), kFrameSlots),
                            static_cast<int64_t>(rt.locals.size())});
  rt.readyDepth = static_cast<int32_t>(std::max<int64_t>(ready, 0));
}

void EnterFrame(Runtime& rt) {
  // The check comes before the increment, so the depth never exceeds kMaxCallDepth.
  if (rt.depth >= kMaxCallDepth)
    Fail("Calls nested too deeply (more than %d levels)", kMaxCallDepth);
  ++rt.depth;
  GrowFrames(rt);
}

std::vector<ShutDownStep>& ShutDownHooks() {
  static std::vector<ShutDownStep> hooks;
  return hooks;
}

void ShutDownRunTime(Runtime& rt) {
  // Library unloading, the printer and the socket layer hook in here as
  // they arrive; the stores themselves are left to process exit.
  for (auto& hook : ShutDownHooks()) hook(rt);
}

}  // namespace basil
