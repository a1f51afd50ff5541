// The process's one console: the Crt that every console statement and
// function works on.
#pragma once
#include <memory>

#include "console/crt.h"

namespace basil {

// The process's console. Until OpenProcessConsole (or InstallConsole) runs it
// is a console that shows nothing and has no keys.
Crt& TheConsole();

// Start-up of a console program: opens the console on the standard handles
// (a terminal is mirrored and read in raw mode, pipes and files pass bytes
// through), sends the speaker tone to the sound output and makes every exit
// path give the terminal back its ordinary state. Later calls do nothing.
void OpenProcessConsole();

// Makes `crt` the process's console (tests).
void InstallConsole(std::unique_ptr<Crt> crt);

}  // namespace basil
