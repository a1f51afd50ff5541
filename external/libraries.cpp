/*
 * Keeps one list of loaded libraries for the whole process, each named by a handle worked out from
 * its place in that list. RequestLibrary keeps the runtime's own name-to-handle listing and calls
 * Load only for a name it has not seen. Load either marks the library as a shim or opens it
 * natively. FindLibraryFunction turns a handle back into its Library and caches each function it
 * finds there.
 */
#include "external/libraries.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "eval/strfuncs.h"
#include "objects/gdi.h"
#include "objects/window_shims.h"
#include "platform/native_call.h"

namespace basil {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

// Handles count up from here, 64 KiB apart, as module handles look.
constexpr int32_t kFirstHandle = 0x10000000;
// The third library loaded (index 2) gets 0x10000000 + 2 * 0x10000 = 0x10020000.
constexpr int32_t kHandleStep = 0x10000;

struct Library {
  std::string name;
  std::string shim;        // the shim library's name, or ""
  void* native = nullptr;  // the shared library (or the C run-time)
  std::unordered_map<std::string, LibraryFunction> functions;
};

std::vector<std::unique_ptr<Library>>& Libraries() {
  static std::vector<std::unique_ptr<Library>> libraries;
  return libraries;
}

// Reverses the handle formula: 0x10020000 gives index 2. Handles below the first one, handles not
// on a 64 KiB step, and indexes past the list all give nullptr.
Library* LibraryOf(int32_t handle) {
  const int64_t i = (int64_t{handle} - kFirstHandle) / kHandleStep;
  if (handle < kFirstHandle || (int64_t{handle} - kFirstHandle) % kHandleStep != 0) return nullptr;
  auto& all = Libraries();
  return i < static_cast<int64_t>(all.size()) ? all[i].get() : nullptr;
}

bool IsCRunTime(std::string_view name) {
  const std::string upper = UpperCase(name);
  for (const char* n : {"MSVCRT", "MSVCRT.DLL", "CRTDLL", "CRTDLL.DLL"})
    if (upper == n) return true;
  return false;
}

// "/a/b.bas" gives "/a", "/b.bas" gives "/", and a bare "b.bas" gives ".".
std::string ProgramFolder(const Runtime& rt) {
  const size_t slash = rt.programPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : rt.programPath.substr(0, slash);
}

// Loads the library; 0 when it resolves nowhere.
int32_t Load(Runtime& rt, std::string_view name) {
  auto library = std::make_unique<Library>();
  library->name = std::string(name);
  library->shim = ShimLibraryName(name);
  // The shim tables are filled before a shim library goes into the list, so FindShim can search
  // them later.
  if (!library->shim.empty()) {
    AddWindowShims();
    AddGdiShims();
  }
  if (library->shim.empty()) {
    library->native = IsCRunTime(name) ? CRunTimeLibrary() : OpenNativeLibrary(library->name, ProgramFolder(rt));
    // A load that fails is never added to the list, so handles only count libraries that did load.
    if (!library->native) return 0;
  }
  auto& all = Libraries();
  all.push_back(std::move(library));
  // The handle comes from the new entry's index.
  return kFirstHandle + static_cast<int32_t>(all.size() - 1) * kHandleStep;
}

}  // namespace

int32_t ListedLibrary(Runtime& rt, std::string_view name) {
  for (size_t i = 0; i < rt.libraryNames.size(); ++i)
    if (EqualNoCase(rt.libraryNames[i].view(), name))
      return i < rt.libraryHandles.size() ? static_cast<int32_t>(rt.libraryHandles[i]) : 0;
  return 0;
}

int32_t RequestLibrary(Runtime& rt, std::string_view name, bool upperCase) {
  for (size_t i = 0; i < rt.libraryNames.size(); ++i)
    if (EqualNoCase(rt.libraryNames[i].view(), name))
      return i < rt.libraryHandles.size() ? static_cast<int32_t>(rt.libraryHandles[i]) : 0;
  // Load runs only for names not yet listed. A failed load is still listed, with handle 0, so it
  // is never tried again.
  const int32_t handle = Load(rt, name);
  rt.libraryNames.emplace_back(upperCase ? Str(UpperCase(name)) : Str(name));
  // Resizing to one less than the name count puts the new handle at the same index as its name,
  // even if the two lists had different lengths.
  rt.libraryHandles.resize(rt.libraryNames.size() - 1);
  rt.libraryHandles.push_back(handle);
  return handle;
}

LibraryFunction FindLibraryFunction(int32_t handle, std::string_view name) {
  Library* library = LibraryOf(handle);
  if (!library || name.empty()) return {};
  std::string key(name);
  auto found = library->functions.find(key);
  if (found != library->functions.end()) return found->second;
  LibraryFunction f;
  // A name with a zero byte inside is not looked up natively, because c_str would cut it short.
  // Only functions that are found go into the cache, so a missing name is searched for again on
  // every call.
  if (!library->shim.empty()) f.shim = FindShim(library->shim, name);
  else if (key.find('\0') == std::string::npos) f.native = FindNativeFunction(library->native, key.c_str());
  if (f) library->functions.emplace(std::move(key), f);
  return f;
}

std::string_view LibraryName(int32_t handle) {
  const Library* library = LibraryOf(handle);
  return library ? std::string_view(library->name) : std::string_view();
}

}  // namespace basil
