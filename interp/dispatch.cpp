#include "interp/dispatch.h"

#include "engine/guard.h"
#include "engine/reader.h"
#include "interp/declare.h"

namespace basil {

static bool NoOp(Runtime&) { return true; }

static bool Keyword(Runtime& rt) {
  uint8_t sub = ReadByte(rt);
  return gKeywords[sub](rt);
}

Statement gOpcodes[256];
Statement gKeywords[256];

// Adding a family: write its Register function and list it here.
static void (*const kFamilies[])() = {
    RegisterFlowStatements,
    RegisterOutputStatements,
    RegisterDeclarations,
    RegisterAssignments,
    RegisterSystemStatements, RegisterFileStatements, RegisterSoundStatements,
    RegisterMemoryStatements, RegisterSortStatement,
};

void InitDispatch() {
  static bool done = false;
  if (done) return;
  done = true;
  for (auto& s : gOpcodes) s = NoOp;
  for (auto& s : gKeywords) s = NoOp;
  gOpcodes[0] = Keyword;
  for (auto family : kFamilies) family();
}

void RunStatements(Runtime& rt) {
  CheckNativeStack(rt);
  EnsureLocalStores(rt);
  for (;;) {
    uint8_t op = ReadByte(rt);
    // The check follows the read, so the last byte of the image never runs.
    if (rt.pos >= rt.size) return;
    if (--rt.stepBudget < 0) Fail("Step limit reached");
    if (!gOpcodes[op](rt)) return;
  }
}

}  // namespace basil
