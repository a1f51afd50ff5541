/*
 * Holds the process's single Crt in a function-local slot. TheConsole creates a plain Crt when the
 * slot is empty, OpenProcessConsole fills it once with a Crt on the opened standard streams, and
 * InstallConsole replaces it. Replacing the Crt destroys the previous one.
 */
#include "console/session.h"

#include "engine/startup.h"
#include "platform/audio.h"
#include "platform/terminal.h"

namespace basil {
namespace {

std::unique_ptr<Crt>& Slot() {
  static std::unique_ptr<Crt> console;
  return console;
}

}  // namespace

Crt& TheConsole() {
  auto& console = Slot();
  if (!console) console = std::make_unique<Crt>();
  return *console;
}

void OpenProcessConsole() {
  static bool opened = false;
  if (opened) return;
  // The flag is set before opening, so a repeated call returns at once.
  opened = true;
  ConsoleStreams streams = OpenConsole();
  auto crt = std::make_unique<Crt>(std::move(streams.output), std::move(streams.input));
  crt->SetToneHooks([](int hz) { audio::StartTone(hz); }, [] { audio::StopTone(); });
  // RestoreTerminal also writes out what the console still holds.
  ExitHooks().push_back(RestoreTerminal);
  Slot() = std::move(crt);
}

void InstallConsole(std::unique_ptr<Crt> crt) { Slot() = std::move(crt); }

}  // namespace basil
