#include "engine/startup.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console/session.h"
#include "engine/loader.h"
#include "engine/runtime.h"
#include "eval/compiled.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"
#include "objects/dialogs.h"
#include "platform/dialog_script.h"
#include "platform/gui.h"

namespace basil {

std::vector<ExitStep>& ExitHooks() {
  static std::vector<ExitStep> hooks;
  return hooks;
}

void RunExitHooks() {
  for (auto hook : ExitHooks()) hook();
}

namespace {

// The interpreter nests on the native stack (calls, nested expressions), so
// it runs on a thread with a large stack; the stack guard keeps a margin.
constexpr size_t kStackBytes = size_t{512} << 20;
constexpr size_t kStackMargin = size_t{1} << 20;

struct Job {
  const std::vector<uint8_t>* file;
  std::string programPath;
  std::vector<std::string> arguments;
  size_t stackBytes = size_t{8} << 20;  // the thread's stack
  int status = 0;
};

void Report(Runtime& rt, const char* message) {
  RunExitHooks();
  std::fflush(stdout);
  std::fprintf(stderr, "basil: %s (image position %d)\n", message, rt.pos);
}

int Run(Job& job) {
  Runtime& rt = TheRuntime();
  rt.stackLimit = static_cast<const char*>(__builtin_frame_address(0)) - (job.stackBytes - kStackMargin);
  InitDispatch();
  InitEvaluator();
  // A debugging switch: run everything through the token interpreter.
  if (const char* off = std::getenv("BASIL_NO_COMPILE"); off && *off) gCompileExpressions = false;
  try {
    InitialiseRunTime(rt);
    std::vector<char*> argv;
    for (auto& a : job.arguments) argv.push_back(a.data());
    CollectParameters(rt, static_cast<int>(argv.size()), argv.data(), job.programPath.c_str());

    std::vector<uint8_t> image;
    std::string error;
    uint32_t trailer;
    if (!ExtractImage(*job.file, image, error, trailer)) {
      Report(rt, ("corrupt program image: " + error).c_str());
      return kExitBadImage;
    }
    if (trailer == 0) return 0;  // no program appended: exit at once
    if (!LoadImage(rt, std::move(image), error)) {
      Report(rt, ("corrupt program image: " + error).c_str());
      return kExitBadImage;
    }
    OpenProcessConsole();
    if (DialogScriptActive()) InstallDialogPresenter();
    if (HasCode(rt)) {
      rt.closing = false;
      rt.mouseBusy = false;
      RunStatements(rt);
    }
    ShutDownRunTime(rt);
    RunExitHooks();
    std::fflush(stdout);
    return 0;
  } catch (const ProgramExit& e) {
    RunExitHooks();
    std::fflush(stdout);
    return e.status;
  } catch (const RunError& e) {
    Report(rt, e.what());
    return kExitRunError;
  } catch (const std::bad_alloc&) {
    Report(rt, "Out of memory");
    return kExitRunError;
  }
}

// Once the window layer ran, the toolkit's objects live on: the process
// ends here, without the static destructors that would run after the
// toolkit's own.
void LeaveIfWindowed(int status) {
  if (!OpenedGui()) return;
  std::fflush(nullptr);
  _exit(status);
}

void* ThreadMain(void* arg) {
  auto* job = static_cast<Job*>(arg);
  job->status = Run(*job);
  return nullptr;
}

}  // namespace

int StartUp(const std::vector<uint8_t>& file, const std::string& programPath,
            const std::vector<std::string>& arguments) {
  Job job{&file, programPath, arguments};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackBytes);
  pthread_t thread;
  job.stackBytes = kStackBytes;
  if (pthread_create(&thread, &attr, ThreadMain, &job) != 0) {
    // No big stack to be had: run here, with the guard set for the usual
    // 8 MiB main stack.
    pthread_attr_destroy(&attr);
    job.stackBytes = size_t{8} << 20;
    const int status = Run(job);
    LeaveIfWindowed(status);
    return status;
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  LeaveIfWindowed(job.status);
  return job.status;
}

}  // namespace basil
