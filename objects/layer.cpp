/*
 * Opens the window layer on first use and reuses the opened one afterwards, and tells from the
 * environment whether a real display exists.
 */
#include "objects/layer.h"

#include <cstdlib>
#include <cstring>

#include "events/dispatch.h"
#include "objects/application.h"
#include "objects/dialogs.h"
#include "platform/gui.h"

namespace basil {

const BasilGui& Layer(Runtime& rt) {
  // This runs before the early return, so every call points event delivery at the runtime passed
  // in.
  SetEventRuntime(&rt);
  if (const BasilGui* open = OpenedGui()) return *open;
  const char* which = std::getenv("BASIL_GUI");
  // The null layer is chosen only when the run is sandboxed or BASIL_GUI is exactly "null".
  const bool null = rt.sandboxed || (which && !std::strcmp(which, "null"));
  const BasilGui& gui = OpenGui(BasilHost{RaiseEvent}, null);
  InstallDialogPresenter();
  ApplyApplicationState(rt, gui);
  return gui;
}

const BasilGui* OpenLayer() { return OpenedGui(); }

bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset.
    return v && *v;
  };
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // Any QT_QPA_PLATFORM value starting with "offscreen" means no display, even when DISPLAY is
  // set.
  if (platform && !std::strncmp(platform, "offscreen", 9)) return false;
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace basil
