// The engine's side of the window layer: opening it with the engine's event
// receiver, and byte conversions at its boundary.
#pragma once
#include <string_view>

#include "engine/runtime.h"
#include "platform/gui_abi.h"

namespace basil {

// The window layer, opened on first use: the null layer for sandboxed runs
// and when BASIL_GUI=null, the Qt plug-in otherwise.
const BasilGui& Layer(Runtime& rt);
// The layer if a program already opened it, else nullptr.
const BasilGui* OpenLayer();
// Whether windows would be shown on a display (else they run offscreen).
bool DisplayAvailable();

inline BasilBytes Bytes(std::string_view s) { return {s.data(), s.size()}; }
inline Str ToStr(BasilBytes b) { return Str(b.data ? b.data : "", b.size); }

}  // namespace basil
