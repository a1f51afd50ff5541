// Control flow: leaving an invocation and ending the program.
#include "engine/reader.h"
#include "interp/dispatch.h"

namespace basil {

// Opcode 34: ends this invocation of the statement loop.
static bool Leave(Runtime&) { return false; }

// Sub-opcode 14: ends the process at once with status 0, without shut-down.
static bool EndProgram(Runtime&) { throw ProgramExit{0}; }

void RegisterFlowStatements() {
  gOpcodes[34] = Leave;
  gKeywords[14] = EndProgram;
}

}  // namespace basil
