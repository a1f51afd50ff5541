// The run-time state of one program: the loaded image, every variable store,
// the parameter frames and the control stores. One Runtime lives for the
// whole process; statements, the evaluator and the event dispatchers all
// read and write it directly.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/bytestore.h"
#include "engine/error.h"
#include "engine/str.h"
#include "engine/values.h"

namespace basil {

struct CodeCache;
struct StatementCache;
struct ObjectRegistry;

// The scalars of one call depth (depth D uses locals[D - 1]). Records are
// never cleared: a slot keeps its last value at that depth across calls.
struct LocalStores {
  ByteStore numeric[8];  // by value kind 1..7, element at index * width
  std::vector<Str> strings;
  std::vector<FixStr> fixed;
};

// A user-defined record (variable or record-array element): its packed
// field bytes and the per-field size, array-number and stride streams.
struct RecordInstance {
  ByteStore bytes;
  std::vector<int32_t> fieldSizes;
  std::vector<int16_t> fieldArrays;
  std::vector<int32_t> fieldStrides;
  int32_t totalSize = 0;
};

inline constexpr int kFrameSlots = 11;
inline constexpr int kMaxArrays = 101;       // array numbers 0-100 per kind 0-8
inline constexpr int kMaxRefArrays = 51;     // variant, record and object arrays
inline constexpr int kMaxResources = 201;
inline constexpr int kBranchEntries = 101;
inline constexpr int kSelectorLevels = 11;
inline constexpr int kLoopRecord = 20;
// Deepest call nesting a program may reach before a clear run-time error;
// far above what real programs use, well below what the native stack holds.
inline constexpr int32_t kMaxCallDepth = 100000;

struct Runtime {
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- The program image: its bytes and the read position (the program
  // counter). Nothing writes the bytes after loading.
  std::vector<uint8_t> image;
  const uint8_t* code = nullptr;
  int32_t size = 0;
  int32_t pos = 0;

  int32_t resources[kMaxResources] = {};
  int32_t resourceCount = 0;
  int32_t dataOrigin = 0;
  int32_t dataPointer = 0;
  bool closing = false;
  bool mouseBusy = false;
  bool ownerDrawBusy = false;  // a combo box's measure- or draw-item handler runs
  int32_t lastMouseX = 0, lastMouseY = 0;  // recorded by the event dispatch

  // --- Global scalar stores, one per value kind.
  ByteStore scalars[8];  // kinds 1..7
  std::vector<Str> strings;
  std::vector<FixStr> fixedStrings;
  // Variant scalars and variant arrays share one list of cells; a resized
  // variant array shares its cells with the old run, so the list holds
  // pointers into a pool that never moves its elements.
  std::vector<VariantCell*> variants;
  std::deque<VariantCell> variantPool;

  // --- Array stores, one per element kind, and the descriptor tables.
  ByteStore arrays[8];  // kinds 1..7
  std::vector<Str> stringArray;
  std::vector<FixStr*> fixedArray;  // shared records after a resize
  std::deque<FixStr> fixedPool;
  // Kinds 0-8, kMaxArrays each, all zero at first.
  Descriptor (*descriptors)[kMaxArrays] = nullptr;
  std::unique_ptr<Descriptor> variantArrays[kMaxRefArrays];
  std::unique_ptr<Descriptor> recordArrays[kMaxRefArrays];
  std::vector<RecordInstance*> records;
  std::deque<RecordInstance> recordPool;

  // --- Locals and parameter frames. Frame of depth D: numeric slots
  // (D-1)*11.., type bytes (D-1)*33.., strings (D-1)*11..
  std::vector<std::unique_ptr<LocalStores>> locals;
  std::vector<double> numFrames;
  std::vector<uint8_t> typeFrames;
  std::vector<Str> strFrames;
  // The deepest call depth whose frames and local stores already exist, so
  // that entering it needs no growth (see PrepareDepth); never above the
  // truth, 0 when unknown.
  int32_t readyDepth = 0;

  // --- Control stores.
  int32_t depth = 0;
  std::vector<int32_t> returnStack;
  std::vector<uint8_t> loopStack;  // 20-byte records up to loopPos
  int64_t loopPos = 0;
  int32_t branchStack[kBranchEntries] = {};
  int32_t branchTop = 0;
  double selectorNum[kSelectorLevels] = {};
  Str selectorStr[kSelectorLevels];
  bool selectorIsStr[kSelectorLevels] = {};
  uint8_t selectorLevel = 0;

  // --- Process-wide registers.
  double resultNum = 0;
  Str resultStr;
  bool resultIsStr = false;
  double tempNum[2] = {};
  Str tempStr[2];
  bool tempIsStr = false;
  double argNum[256] = {};
  Str argStr[256];
  int32_t argNumCount = 0;
  int32_t argStrCount = 0;

  // --- Other process-wide objects.
  std::vector<Str> parameters;  // item 0 = the program path
  std::string programPath;      // the program's own file, kept when a program changes item 0
  std::vector<Str> libraryNames;
  std::vector<intptr_t> libraryHandles;
  ByteStore scratch;

  // --- Decode caches keyed by image position (the image never changes).
  // Owned through shared_ptr so that this header needs no node types.
  std::shared_ptr<CodeCache> exprCache;
  std::shared_ptr<StatementCache> stmtCache;

  // --- The program's objects (objects/registry.h), made on first use.
  std::shared_ptr<ObjectRegistry> objects;

  // --- Safety limits (not visible to programs).
  // Statements left before the run is stopped; only fuzzing sets it.
  int64_t stepBudget = INT64_MAX;
  // Set only by the fuzzer: statements that act outside the engine (start
  // programs, change files or the environment, write raw memory, sleep,
  // play sound, print or wait for a dialog's answer) read their operands and
  // do nothing, so random images stay harmless.
  bool sandboxed = false;
  // Lowest native stack address the interpreter may reach before it reports
  // "nesting too deep" instead of overflowing.
  const char* stackLimit = nullptr;

  // --- Store access with checks. Every index from the image goes through
  // one of these, so a bad index is a run-time error.
  LocalStores& Locals();
  Str& StringVar(int index);
  FixStr& FixedVar(int index);
  VariantCell& VariantVar(int index);
  RecordInstance& Record(int index);
  Descriptor& ArrayDescriptor(int kind, int number);
  Descriptor& VariantArray(int number);
  Descriptor& RecordArray(int number);

  // Parameter frame slots of the frame that starts at depth index `frame`
  // (frame = depth - 1 for the running routine's own parameters).
  double& NumSlot(int64_t frame, int slot);
  Str& StrSlot(int64_t frame, int slot);
  uint8_t& TypeKind(int64_t frame, int slot);
  int16_t TypeId(int64_t frame, int slot);
  void SetTypeSlot(int64_t frame, int slot, uint8_t kind, int16_t id);

  VariantCell* NewVariant();
  FixStr* NewFixed(int32_t length);
  RecordInstance* NewRecord();
};

[[noreturn]] void BadFrameSlot(int64_t frame, int slot);

// Every parameter read goes through here: kept inline.
inline double& Runtime::NumSlot(int64_t frame, int slot) {
  int64_t i = frame * kFrameSlots + slot;
  if (i < 0 || i >= static_cast<int64_t>(numFrames.size())) BadFrameSlot(frame, slot);
  return numFrames[i];
}

inline Str& Runtime::StrSlot(int64_t frame, int slot) {
  int64_t i = frame * kFrameSlots + slot;
  if (i < 0 || i >= static_cast<int64_t>(strFrames.size())) BadFrameSlot(frame, slot);
  return strFrames[i];
}

// The process's one run-time state.
Runtime& TheRuntime();

void InitialiseRunTime(Runtime& rt);
void CollectParameters(Runtime& rt, int argc, char** argv, const char* programPath);
void EnsureLocalStores(Runtime& rt);
// Raises the call depth and grows the frames so that frame depth + 1 exists.
void EnterFrame(Runtime& rt);
// The growth rule alone, for the calls that raise the depth themselves.
// Every call checks it, and the frames rarely grow: the check is inline.
void GrowFramesBy(Runtime& rt, bool numbers, bool texts);
inline void GrowFrames(Runtime& rt) {
  int64_t d = rt.depth;
  bool numbers = static_cast<int64_t>(rt.numFrames.size()) * 8 - 88 < d * 88;
  bool texts = static_cast<int64_t>(rt.strFrames.size()) - 11 < d * 11;
  if (numbers || texts) [[unlikely]] GrowFramesBy(rt, numbers, texts);
}
// GrowFrames and EnsureLocalStores for the depth just entered, as one test
// while the depth stays within what earlier calls have already grown.
void PrepareDepthBy(Runtime& rt);
inline void PrepareDepth(Runtime& rt) {
  if (rt.depth > rt.readyDepth) [[unlikely]] PrepareDepthBy(rt);
}
// Below this budget statements are counted one by one; above it (the
// budget the engine starts with) no run could use up the margin, so code
// that has a counting and a non-counting form takes the second.
inline constexpr int64_t kUncountedSteps = int64_t{1} << 62;
void ShutDownRunTime(Runtime& rt);
// Work that shut-down does for layers that arrive later (library unloading,
// the printer file, sockets): each layer appends its step once.
using ShutDownStep = void (*)(Runtime&);
std::vector<ShutDownStep>& ShutDownHooks();

}  // namespace basil
