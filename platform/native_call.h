// Calling functions of native shared libraries whose signature is known only
// at run time (a program declares it), and the entry points that native code
// calls back into the program through. libffi does the marshalling; nothing
// outside this module sees it.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace basil {

// One machine-level argument.
struct NativeArg {
  enum Type : uint8_t { kInt, kFloat, kDouble, kPointer };
  Type type = kInt;
  int64_t integer = 0;       // kInt: passed as a 64-bit integer
  double real = 0;           // kFloat, kDouble
  const void* pointer = nullptr;  // kPointer
};

enum class NativeResult : uint8_t { kInt32, kDouble, kPointer };

struct NativeReturn {
  int32_t integer = 0;
  double real = 0;
  const void* pointer = nullptr;
};

// Opens a shared library: the names NAME, NAME.so and libNAME.so, first in
// `folder` (when not empty), then on the normal library path. Returns
// nullptr when none opens. Libraries stay loaded until the process ends.
void* OpenNativeLibrary(const std::string& name, const std::string& folder);
// The C run-time (the C and maths libraries), for the C run-time names.
void* CRunTimeLibrary();
// The exported function or nullptr.
void* FindNativeFunction(void* library, const char* name);
// Calls `function` with `args` in order; the result is read as `result`.
NativeReturn CallNative(void* function, std::span<const NativeArg> args, NativeResult result);

// Callback entry points: one per arity 0-6, each a function taking that many
// 32-bit integers and returning a 32-bit integer, placed below 2 GiB so a
// program can keep its address in a long variable. Calling one runs `target`
// with the arity and the arguments.
using CallbackTarget = int32_t (*)(int arity, const int32_t* args);
inline constexpr int kCallbackArities = 7;
// The entry address of the arity's entry point (0 when the arity is outside
// 0-6 or the entry points cannot be made).
uint32_t CallbackEntry(int arity, CallbackTarget target);
// The arity whose entry point lies at `address`, or -1.
int CallbackArityAt(uint32_t address);

}  // namespace basil
