/*
 * Fills the two statement tables. InitDispatch points every entry at a no-op, sends opcode 0 to
 * Keyword, which reads one more byte and runs that keyword entry, then lets each family overwrite
 * its own entries.
 */
#include "interp/dispatch.h"

#include "engine/reader.h"
#include "external/library_call.h"
#include "interp/calls.h"
#include "interp/declare.h"

namespace basil {

static bool NoOp(Runtime&) { return true; }

static bool Keyword(Runtime& rt) {
  // Any byte value indexes a filled entry, since both tables have 256 entries.
  uint8_t sub = ReadByte(rt);
  return gKeywords[sub](rt);
}

Statement gOpcodes[256];
Statement gKeywords[256];

// Adding a family: write its Register function and list it here.
static void (*const kFamilies[])() = {
    RegisterFlowStatements,
    RegisterOutputStatements,
    RegisterScreenStatements,
    RegisterDialogStatements,
    RegisterDeclarations,
    RegisterAssignments,
    RegisterNumberSettings,
    RegisterCallStatements,
    RegisterSystemStatements, RegisterFileStatements, RegisterSoundStatements,
    RegisterMemoryStatements, RegisterSortStatement, RegisterMemberStatements,
    RegisterLibraryStatements,
};

void InitDispatch() {
  static bool done = false;
  if (done) return;
  done = true;
  // The defaults must come before the families, or they would erase the families' entries.
  for (auto& s : gOpcodes) s = NoOp;
  for (auto& s : gKeywords) s = NoOp;
  gOpcodes[0] = Keyword;
  for (auto family : kFamilies) family();
}

}  // namespace basil
