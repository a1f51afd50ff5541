/*
 * Opens the window layer once and keeps its table: OpenGui copies the host into a static, so the
 * layer's pointer to it outlives the caller's struct, then takes the null layer or loads the
 * plug-in and starts its loop. Later calls return the kept table until ResetGuiForTests clears it.
 */
#include "platform/gui.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "engine/error.h"

#ifndef BASIL_PLUGIN_DIR
#define BASIL_PLUGIN_DIR "/usr/local/lib/basil"
#endif

namespace basil {
namespace {

const BasilGui* gGui = nullptr;
BasilHost gHost;

constexpr const char* kPluginName = "libbasil-qt.so";

// The folder of the running executable (bound copies included).
std::string OwnFolder() {
  char path[PATH_MAX];
  // readlink writes no terminator, so the string is built from the returned length n.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string s(path, static_cast<size_t>(n));
  const size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

const BasilGui* LoadPlugin(const BasilHost* host) {
  const std::string candidates[] = {OwnFolder() + "/" + kPluginName,
                                    std::string(BASIL_PLUGIN_DIR) + "/" + kPluginName};
  std::string why;
  for (const std::string& path : candidates) {
    // A missing file leaves `why` empty, so when neither exists the error lists both paths.
    if (access(path.c_str(), F_OK) != 0) continue;
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      why = dlerror();
      continue;
    }
    auto open = reinterpret_cast<BasilGuiOpenFn>(dlsym(lib, BASIL_GUI_OPEN_SYMBOL));
    const BasilGui* gui = open ? open(BASIL_GUI_ABI_VERSION, host) : nullptr;
    // A library whose entry point is absent or refuses this ABI version is closed, and the next
    // candidate is tried.
    if (gui) return gui;
    why = path + " is from another version of basil";
    dlclose(lib);
  }
  if (why.empty()) why = "looked for " + candidates[0] + " and " + candidates[1];
  Fail("The window layer is not available (%s)", why.c_str());
}

}  // namespace

const BasilGui& OpenGui(const BasilHost& host, bool nullLayer) {
  if (gGui) return *gGui;
  gHost = host;
  const BasilGui* gui = nullLayer ? NullGui(&gHost) : LoadPlugin(&gHost);
  // gGui is set only after start succeeds.
  if (gui->loop.start() != 0) Fail("The window layer could not start");
  gGui = gui;
  return *gGui;
}

const BasilGui* OpenedGui() { return gGui; }

bool NullGuiOpen() { return gGui && gGui == NullGui(nullptr, false); }

void ResetGuiForTests() { gGui = nullptr; }

}  // namespace basil
