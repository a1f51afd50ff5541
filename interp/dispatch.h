// Statement dispatch: one table for the opcode byte and one for the
// sub-opcode of opcode 0 (the keyword statements). Each statement family
// fills its entries from its own file; an entry nobody filled is a no-op
// that reads nothing more.
#pragma once
#include <cstdint>

#include "engine/runtime.h"

namespace basil {

// Runs one statement whose opcode (and sub-opcode) bytes were read. Returns
// false when the statement ends the running RunStatements invocation.
using Statement = bool (*)(Runtime& rt);

extern Statement gOpcodes[256];
extern Statement gKeywords[256];

// Fills both tables once (idempotent).
void InitDispatch();

// Runs statements from the read position until the image is exhausted or a
// statement ends the invocation (leave, return, end of subroutine).
void RunStatements(Runtime& rt);

// The statement families; each registers its table entries.
void RegisterFlowStatements();
void RegisterOutputStatements();
void RegisterScreenStatements();
void RegisterDialogStatements();
void RegisterNumberSettings();
void RegisterSystemStatements(), RegisterFileStatements(), RegisterSoundStatements(),
    RegisterMemoryStatements(), RegisterSortStatement(), RegisterMemberStatements();

}  // namespace basil
