// Native calls through libffi: a call interface built per call from the
// argument types (building one costs well under a tenth of a microsecond),
// and the callback entry points as libffi closures in a page below 2 GiB.
#include "platform/native_call.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <ffi.h>
#include <sys/mman.h>

#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/error.h"

namespace basil {
namespace {

constexpr size_t kMaxNativeArgs = 32;

ffi_type* TypeOf(NativeArg::Type type) {
  switch (type) {
    case NativeArg::kInt: return &ffi_type_sint64;
    case NativeArg::kFloat: return &ffi_type_float;
    case NativeArg::kDouble: return &ffi_type_double;
    case NativeArg::kPointer: return &ffi_type_pointer;
  }
  return &ffi_type_sint64;
}

ffi_type* TypeOf(NativeResult result) {
  switch (result) {
    case NativeResult::kInt32: return &ffi_type_sint32;
    case NativeResult::kDouble: return &ffi_type_double;
    case NativeResult::kPointer: return &ffi_type_pointer;
  }
  return &ffi_type_sint32;
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && strncasecmp(text.c_str() + text.size() - n, suffix, n) == 0;
}

void* TryOpen(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

// The entry of `folder` named `file` without regard to ASCII case, as the
// names in programs made for a case-blind file system are written.
std::string FindNoCase(const std::string& folder, const std::string& file) {
  std::string found;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      if (strcasecmp(e->d_name, file.c_str()) == 0) {
        found = folder + "/" + e->d_name;
        if (file == e->d_name) break;  // the exact spelling wins
      }
    }
    closedir(dir);
  }
  return found;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

void* OpenNativeLibrary(const std::string& requested, const std::string& folder) {
  std::string name = requested;
  if (EndsWithNoCase(name, ".dll")) name.resize(name.size() - 4);
  if (name.empty() || name.find('\0') != std::string::npos) return nullptr;
  if (name.find('/') != std::string::npos) {  // a path: exactly that file
    if (void* h = TryOpen(name)) return h;
    return TryOpen(name + ".so");
  }
  const std::string candidates[] = {name, name + ".so", "lib" + name + ".so"};
  if (!folder.empty())
    for (const std::string& c : candidates)
      if (const std::string path = FindNoCase(folder, c); !path.empty())
        if (void* h = TryOpen(path)) return h;
  // The library path is searched by the loader, which matches exactly: the
  // name as written, then in lower case (the usual spelling here).
  const std::string lower = Lower(name);
  for (const std::string& n : {name, lower})
    for (const std::string& c : {n, n + ".so", "lib" + n + ".so"})
      if (void* h = TryOpen(c)) return h;
  return nullptr;
}

void* CRunTimeLibrary() {
  // The C library with the maths library loaded beside it, so that one
  // handle finds both (the Windows C run-time exports both sets).
  static void* library = [] {
    dlopen("libm.so.6", RTLD_NOW | RTLD_GLOBAL);
    return dlopen("libc.so.6", RTLD_NOW | RTLD_LOCAL);
  }();
  return library;
}

void* FindNativeFunction(void* library, const char* name) {
  if (!library || !name || !*name) return nullptr;
  if (void* f = dlsym(library, name)) return f;
  if (library == CRunTimeLibrary()) {
    static void* maths = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    if (maths) return dlsym(maths, name);
  }
  return nullptr;
}

NativeReturn CallNative(void* function, std::span<const NativeArg> args, NativeResult result) {
  if (args.size() > kMaxNativeArgs) Fail("A library call takes at most %zu arguments", kMaxNativeArgs);
  std::array<ffi_type*, kMaxNativeArgs> types;
  std::array<void*, kMaxNativeArgs> values;
  std::array<float, kMaxNativeArgs> floats;
  for (size_t i = 0; i < args.size(); ++i) {
    const NativeArg& a = args[i];
    types[i] = TypeOf(a.type);
    switch (a.type) {
      case NativeArg::kInt: values[i] = const_cast<int64_t*>(&a.integer); break;
      case NativeArg::kFloat:
        floats[i] = static_cast<float>(a.real);
        values[i] = &floats[i];
        break;
      case NativeArg::kDouble: values[i] = const_cast<double*>(&a.real); break;
      case NativeArg::kPointer: values[i] = const_cast<const void**>(&a.pointer); break;
    }
  }
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(args.size()), TypeOf(result), types.data()) != FFI_OK)
    Fail("The library call could not be prepared");
  union {
    ffi_arg integer;
    double real;
    void* pointer;
  } value{};
  ffi_call(&cif, FFI_FN(function), &value, values.data());
  NativeReturn r;
  switch (result) {
    case NativeResult::kInt32: r.integer = static_cast<int32_t>(value.integer); break;
    case NativeResult::kDouble: r.real = value.real; break;
    case NativeResult::kPointer: r.pointer = value.pointer; break;
  }
  return r;
}

// --- Callback entry points.
namespace {

struct Entries {
  ffi_closure* closures[kCallbackArities] = {};
  ffi_cif cifs[kCallbackArities];
  ffi_type* argTypes[kCallbackArities][kCallbackArities];
  int arities[kCallbackArities];
  CallbackTarget target = nullptr;
  bool made = false;
};

Entries& TheEntries() {
  static Entries entries;
  return entries;
}

void OnCallback(ffi_cif*, void* ret, void** args, void* data) {
  const int arity = *static_cast<int*>(data);
  int32_t values[kCallbackArities] = {};
  for (int i = 0; i < arity; ++i) values[i] = *static_cast<int32_t*>(args[i]);
  const CallbackTarget target = TheEntries().target;
  const int32_t result = target ? target(arity, values) : 0;
  *static_cast<ffi_arg*>(ret) = static_cast<ffi_arg>(static_cast<int64_t>(result));
}

// Writes the seven closures into one page mapped below 2 GiB, then makes the
// page read-and-execute (never writable and executable at once). The stock
// closure allocator places its code above 2 GiB, out of a long's reach.
bool MakeEntries(Entries& e) {
  const size_t bytes = (sizeof(ffi_closure) * kCallbackArities + 4095) & ~size_t{4095};
  void* page = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (page == MAP_FAILED) return false;
  auto* closures = static_cast<ffi_closure*>(page);
  for (int k = 0; k < kCallbackArities; ++k) {
    e.arities[k] = k;
    for (int i = 0; i < k; ++i) e.argTypes[k][i] = &ffi_type_sint32;
    if (ffi_prep_cif(&e.cifs[k], FFI_DEFAULT_ABI, static_cast<unsigned>(k), &ffi_type_sint32, e.argTypes[k]) !=
            FFI_OK ||
        ffi_prep_closure_loc(&closures[k], &e.cifs[k], OnCallback, &e.arities[k], &closures[k]) != FFI_OK) {
      munmap(page, bytes);
      return false;
    }
    e.closures[k] = &closures[k];
  }
  if (mprotect(page, bytes, PROT_READ | PROT_EXEC) != 0) {
    munmap(page, bytes);
    return false;
  }
  return true;
}

}  // namespace

uint32_t CallbackEntry(int arity, CallbackTarget target) {
  if (arity < 0 || arity >= kCallbackArities) return 0;
  static std::once_flag once;
  Entries& e = TheEntries();
  std::call_once(once, [&e] { e.made = MakeEntries(e); });
  if (!e.made) return 0;
  e.target = target;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.closures[arity]));
}

int CallbackArityAt(uint32_t address) {
  const Entries& e = TheEntries();
  if (!e.made) return -1;
  for (int k = 0; k < kCallbackArities; ++k)
    if (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.closures[k])) == address) return k;
  return -1;
}

}  // namespace basil
