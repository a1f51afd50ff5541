#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace basil {
namespace {

// Children started without waiting and not yet reaped.
std::vector<pid_t>& Unreaped() {
  static auto* children = new std::vector<pid_t>;
  return *children;
}

pid_t Spawn(std::string_view commandLine) {
  if (commandLine.find('\0') != std::string_view::npos) return 0;
  std::string command(commandLine);
  char shell[] = "/bin/sh", dashC[] = "-c";
  char* argv[] = {shell, dashC, command.data(), nullptr};
  // Whatever the program printed through C streams goes out before the
  // child writes to the same handles.
  std::fflush(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) != 0) return 0;
  return pid;
}

}  // namespace

void ReapChildren() {
  auto& children = Unreaped();
  std::erase_if(children, [](pid_t pid) {
    int status;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

int StartCommand(std::string_view commandLine) {
  ReapChildren();
  pid_t pid = Spawn(commandLine);
  if (pid > 0) Unreaped().push_back(pid);
  return pid;
}

bool RunCommand(std::string_view commandLine) {
  pid_t pid = Spawn(commandLine);
  if (pid <= 0) return false;
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace basil
