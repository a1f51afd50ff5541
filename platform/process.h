// Starting other programs. A program's command line is run by the shell
// (/bin/sh -c), which is what a command line is on this platform: it may
// name a program with arguments, redirect, or chain commands. Children
// inherit the environment, the working directory and the standard handles.
#pragma once
#include <string_view>

namespace basil {

// Starts `commandLine` without waiting. Returns the child's process id, or
// 0 when no process could be started (also for a command line holding a
// zero byte). Children nobody waits for are reaped by ReapChildren.
int StartCommand(std::string_view commandLine);

// Starts `commandLine` and waits until it has ended. False when no process
// could be started.
bool RunCommand(std::string_view commandLine);

// Collects the exit status of every child started by StartCommand that has
// ended, so none lingers as a zombie. StartCommand calls it too.
void ReapChildren();

}  // namespace basil
