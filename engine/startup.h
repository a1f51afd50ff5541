// The process entry's work: find the image, load it, run it, shut down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace basil {

// Exit statuses: 0 normal end, 1 an uncaught run-time error, 2 a corrupt or
// unreadable image (nothing ran).
inline constexpr int kExitRunError = 1;
inline constexpr int kExitBadImage = 2;

// Runs the program found at the end of `file` with the command line
// `arguments` (parameter 0 is `programPath`). Returns the exit status.
int StartUp(const std::vector<uint8_t>& file, const std::string& programPath,
            const std::vector<std::string>& arguments);

// Work done on every way out of the process (restoring the terminal,
// flushing output); layers append their step once.
using ExitStep = void (*)();
std::vector<ExitStep>& ExitHooks();
void RunExitHooks();

}  // namespace basil
