// The call protocol shared by call statements and user-function tokens:
// arguments into the next frame, the resume position onto the return
// stack, one call depth more, a nested statement loop at the target + 4.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

// Reads `count` arguments and writes them into the frame of depth + 1 (the
// frame about to be entered): by value into the numeric or string slot, by
// reference as kind byte and id in the type slot.
void PassArguments(Runtime& rt, int count);

// Reads a flag-byte argument list ("flag, expression" until the flag 11)
// into the argument tables, entries 1 and up, and sets both counts.
void PassArgumentTables(Runtime& rt);

// Pushes the read position, raises the depth (growing the frames unless
// `grow` is false), runs the routine whose entry is `target` and puts the
// read position back where it was pushed.
void RunRoutine(Runtime& rt, int64_t target, bool grow = true);

// After a call statement or function token: a byte 33 runs the copy-back
// block that follows (up to its leave); any other byte is left unread.
void CopyBackBlock(Runtime& rt);

void RegisterCallStatements();
void RegisterCallTokens();

}  // namespace basil
