// Feeds random and mutated images to the loader and the statement loop,
// each twice: with the decode cache and through the token interpreter alone.
// Every input must end in a normal end or a run-time error: never a crash,
// a sanitizer report or a hang (the step budget bounds each run).
#include <cstdint>
#include <vector>

#include "engine/limits.h"
#include "engine/loader.h"
#include "engine/lowmem.h"
#include "eval/compiled.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"
#include "platform/gui.h"

namespace {

void RunImage(const uint8_t* data, size_t size) {
  using namespace basil;
  gElementsLeft = 1 << 22;  // per input: declarations cannot run away
  ResetGuiForTests();       // each input starts with a fresh null window layer
  auto* rt = new Runtime();
  rt->stackLimit = static_cast<const char*>(__builtin_frame_address(0)) - (6 << 20);
  rt->stepBudget = 2000;
  rt->sandboxed = true;
  InitialiseRunTime(*rt);
  char name[] = "fuzz";
  CollectParameters(*rt, 0, nullptr, name);
  std::string error;
  try {
    if (LoadImage(*rt, std::vector<uint8_t>(data, data + size), error) && HasCode(*rt)) RunStatements(*rt);
    ShutDownRunTime(*rt);
  } catch (const RunError&) {
  } catch (const ProgramExit&) {
  }
  delete rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace basil;
  static bool ready = [] {
    InitDispatch();
    InitEvaluator();
    // Small limits keep every input's memory and time bounded.
    SetLowMemoryLimit(size_t{256} << 20);
    gMaxElements = 1 << 20;
    gMaxFixedLength = 1 << 16;
    gMaxObjects = 20000;
    return true;
  }();
  (void)ready;
  for (bool compiled : {true, false}) {
    gCompileExpressions = compiled;
    RunImage(data, size);
  }
  return 0;
}
