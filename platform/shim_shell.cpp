// shell32: ShellExecuteA opens a file or address with the desktop's
// default application (xdg-open), without waiting.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/shim_args.h"

namespace basil {
namespace {

using Args = std::span<ShimArg>;

const ShimArg& At(Args a, size_t i) {
  static const ShimArg none{};
  return i < a.size() ? a[i] : none;
}

// One shell word: everything inside single quotes.
std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool IsAddress(const std::string& target) {
  const size_t colon = target.find("://");
  return (colon != std::string::npos && colon > 1) || target.rfind("mailto:", 0) == 0;
}

// ShellExecuteA(window, operation, file, parameters, folder, show): a value
// above 32 means success (42, as the platform returns for a started
// document); 2 when the file does not exist. BASIL_SHELL_LOG names a file
// that receives each command line instead of running it.
ShimResult ShellExecute(Args a) {
  const std::string file = ShimTextOr(At(a, 2));
  if (file.empty() || file.find('\0') != std::string::npos) return Int(2);
  std::string target = file;
  if (!IsAddress(file)) {
    target = ResolveName(file);
    if (target.empty() || (!FileExists(file) && !DirectoryExists(file))) return Int(2);
  }
  const std::string command = "xdg-open " + Quoted(target);
  if (const char* log = std::getenv("BASIL_SHELL_LOG"); log && *log) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "%s\n", command.c_str());
      std::fclose(f);
    }
    return Int(42);
  }
  StartCommand(command + " >/dev/null 2>&1");
  return Int(42);
}

const ShimEntry kShell[] = {
    {"shell32", "ShellExecuteA", ShellExecute},
};

}  // namespace

std::span<const ShimEntry> ShellShims() { return kShell; }

}  // namespace basil
