// Opening the window layer. Nothing of it runs until a program first needs
// a window, a timer or a dialog of its own: console programs never load the
// toolkit.
//
// The layer is the Qt plug-in (libbasil-qt.so, found next to the engine's
// executable, then in the installed library folder), or the null layer when
// BASIL_GUI=null is set or the run is sandboxed. Either way the engine sees
// the same table (platform/gui_abi.h).
#pragma once
#include "platform/gui_abi.h"

namespace basil {

// The layer, opened and started on first use with `host` as the receiver of
// its events. A missing plug-in is a run-time error naming where it was
// looked for.
const BasilGui& OpenGui(const BasilHost& host, bool nullLayer);
// The open layer, nullptr before OpenGui.
const BasilGui* OpenedGui();

// The null layer's table: properties kept, nothing shown, events raised by
// simulated input; timers run on a virtual clock that wait() advances.
const BasilGui* NullGui(const BasilHost* host, bool reset = true);

// Whether the open layer is the null layer, and its virtual clock moved on
// by `ms` milliseconds, every timer that comes due on the way firing.
bool NullGuiOpen();
void NullGuiAdvance(int32_t ms);

// Tests: forget the open layer so that the next OpenGui opens a fresh one.
void ResetGuiForTests();

}  // namespace basil
