// The libraries a program asked for and the functions found in them.
//
// A library name resolves, in this order, to the engine's own shim library
// (the Windows system library names), to the C run-time (msvcrt, crtdll),
// or to a shared library next to the program or on the library path. Each
// library the program names is listed once (rt.libraryNames and
// rt.libraryHandles, compared without regard to case); a library that did
// not load is listed with handle 0 and never tried again. Handles are
// synthetic numbers that fit a long.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/runtime.h"
#include "platform/shims.h"

namespace basil {

// A function to call: a shim, or a native address.
struct LibraryFunction {
  ShimFunction shim = nullptr;
  void* native = nullptr;
  explicit operator bool() const { return shim || native; }
};

// The handle of the named library, loading it on the first request; the
// name is listed upper-cased when `upperCase` is set, else as written.
int32_t RequestLibrary(Runtime& rt, std::string_view name, bool upperCase);
// The handle of an already requested library (no load); 0 for none.
int32_t ListedLibrary(Runtime& rt, std::string_view name);
// The function exported under `name` by the library with that handle.
LibraryFunction FindLibraryFunction(int32_t handle, std::string_view name);
// The library's name as requested first (for traces).
std::string_view LibraryName(int32_t handle);

}  // namespace basil
