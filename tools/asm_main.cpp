// basil-asm: assembly text to a runnable image file, or to a bound executable.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/isa/asm.h"

namespace {

// The text printed by --help on standard output, and on standard error with exit status 2 for any
// misuse of the arguments.
const char kUsage[] =
    "usage: basil-asm SOURCE -o OUTPUT [--bind] [--engine PATH]\n"
    "Assembles SOURCE into OUTPUT: the image followed by its 4-byte length, which\n"
    "`basil OUTPUT` runs. With --bind, OUTPUT is a copy of the engine (PATH, by\n"
    "default the basil next to basil-asm) with the image appended: a program\n"
    "that runs by itself. The syntax is described in docs/assembly.md.\n";

// Everything before the last slash, or "." when there is no slash; "a/b/c.s" gives "a/b" and
// "/x.s" gives an empty string. It is the base for resource lookups and for the default engine
// path.
std::string Directory(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string SelfDirectory() {
  char self[PATH_MAX];
  // Reads the link to this process's own executable, keeping one byte free because readlink adds
  // no terminator; on failure the current directory is used.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return ".";
  self[n] = 0;
  return Directory(self);
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, output, engine;
  bool bind = false;
  // Options may come in any order. The first argument not starting with '-' is the source; a
  // second such argument, an unknown option, or a trailing -o or --engine with no value falls
  // through to the usage error.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else if (a == "--bind") bind = true;
    else if (a == "--engine" && i + 1 < argc) engine = argv[++i];
    else if (a == "--help") { std::fputs(kUsage, stdout); return 0; }
    else if (source.empty() && a[0] != '-') source = a;
    else { std::fputs(kUsage, stderr); return 2; }
  }
  if (source.empty() || output.empty()) { std::fputs(kUsage, stderr); return 2; }
  std::ifstream in(source, std::ios::binary);
  if (!in) { std::fprintf(stderr, "basil-asm: cannot read %s\n", source.c_str()); return 1; }
  std::stringstream text;
  text << in.rdbuf();

  std::vector<uint8_t> image;
  try {
    image = basil::isa::Assemble(text.str(), Directory(source));
  } catch (const basil::isa::AsmError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line, e.what());
    return 1;
  }
  // With --bind the output starts with the engine's bytes; without it the output is only the image
  // and its trailer.
  std::vector<uint8_t> file;
  if (bind) {
    if (engine.empty()) engine = SelfDirectory() + "/basil";
    std::ifstream e(engine, std::ios::binary);
    if (!e) { std::fprintf(stderr, "basil-asm: cannot read the engine %s\n", engine.c_str()); return 1; }
    file.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  }
  file.insert(file.end(), image.begin(), image.end());
  uint32_t length = static_cast<uint32_t>(image.size());
  // The trailer is the image length, lowest byte first: a 300-byte image ends in 2C 01 00 00.
  for (int b = 0; b < 4; ++b) file.push_back(static_cast<uint8_t>(length >> (8 * b)));
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Checking the stream after the write reports both a failed open and a failed write.
  if (!out) { std::fprintf(stderr, "basil-asm: cannot write %s\n", output.c_str()); return 1; }
  out.close();
  // Only bound output is made executable (rwxr-xr-x), so that it can run by itself.
  if (bind) chmod(output.c_str(), 0755);
  return 0;
}
