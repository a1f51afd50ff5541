// The shim libraries by name, and the look-up of their functions.
#include "platform/shims.h"

#include <strings.h>

#include <array>
#include <vector>

namespace basil {
namespace {

// The system library names served here; the 16-bit ones too.
constexpr std::array kLibraries = {
    "kernel32", "user32", "gdi32", "winmm", "shell32", "advapi32", "comdlg32", "comctl32", "ole32", "oleaut32",
    "wsock32", "ws2_32", "version", "shlwapi", "kernel", "user", "gdi",
};

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::vector<std::span<const ShimEntry>>& AddedGroups() {
  static std::vector<std::span<const ShimEntry>> groups;
  return groups;
}

ShimFunction FindIn(std::span<const ShimEntry> group, std::string_view library, std::string_view function) {
  for (const ShimEntry& e : group)
    if (library == e.library && function == e.name) return e.function;
  return nullptr;
}

}  // namespace

void AddShims(std::span<const ShimEntry> group) {
  for (auto g : AddedGroups())
    if (g.data() == group.data()) return;
  AddedGroups().push_back(group);
}

std::string ShimLibraryName(std::string_view requested) {
  std::string_view name = requested;
  // A folder in front ("C:\WINDOWS\SYSTEM\USER32.DLL") names the same library.
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), ".dll")) name.remove_suffix(4);
  else if (name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), ".exe")) name.remove_suffix(4);
  for (const char* library : kLibraries)
    if (EqualNoCase(name, library)) return library;
  return {};
}

ShimFunction FindShim(std::string_view library, std::string_view function) {
  // The 16-bit libraries export the same functions as their successors.
  if (library == "kernel") library = "kernel32";
  else if (library == "user") library = "user32";
  else if (library == "gdi") library = "gdi32";
  for (auto group : {KernelShims(), RegistryShims(), ShellShims(), UserShims(), WinmmShims()})
    if (ShimFunction f = FindIn(group, library, function)) return f;
  for (auto group : AddedGroups())
    if (ShimFunction f = FindIn(group, library, function)) return f;
  return nullptr;
}

}  // namespace basil
