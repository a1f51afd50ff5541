/*
 * Loads the script named by BASIL_DIALOG_SCRIPT once, on first use, and hands out its answers in
 * order. A request takes the next line only when that line starts with the requested kind and a
 * space. Otherwise the line stays for a later dialog, and the caller gets an empty answer plus a
 * note on standard error.
 */
#include "platform/dialog_script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace basil {
namespace {

struct Script {
  bool active = false;
  std::vector<std::string> lines;
  size_t next = 0;
};

Script& S() {
  static Script s = [] {
    Script script;
    const char* path = std::getenv("BASIL_DIALOG_SCRIPT");
    // An unset or empty variable leaves the script inactive. A file that cannot be opened still
    // makes it active, but with no lines, so every dialog takes its default.
    if (!path || !*path) return script;
    script.active = true;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (!line.empty() && line[0] != '#') script.lines.push_back(line);
    }
    return script;
  }();
  return s;
}

}  // namespace

bool DialogScriptActive() { return S().active; }

std::optional<std::string> NextDialogAnswer(std::string_view kind, std::string_view what) {
  Script& s = S();
  if (!s.active) return std::nullopt;
  if (s.next < s.lines.size()) {
    const std::string& line = s.lines[s.next];
    // The line must be longer than the kind, so a bare "open" never matches. With kind "open", the
    // line "open /tmp/a.txt" yields "/tmp/a.txt".
    if (line.size() > kind.size() && line.compare(0, kind.size(), kind) == 0 && line[kind.size()] == ' ') {
      ++s.next;
      return line.substr(kind.size() + 1);
    }
  }
  std::fprintf(stderr, "basil: the dialog script has no answer for the %.*s %.*s; it takes its default\n",
               static_cast<int>(kind.size()), kind.data(), static_cast<int>(what.size()), what.data());
  return std::string();
}

}  // namespace basil
