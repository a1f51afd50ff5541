// Print jobs. A job for the print queue is spooled into an unlinked
// temporary file and handed to `lp` when it ends, so a program that stops
// half-way leaves neither a stray job nor a stray file behind.
#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/error.h"
#include "platform/fd_io.h"

extern char** environ;

namespace basil {
namespace {

// Runs a command found on PATH with standard input from `in` (-1: /dev/null)
// and its standard output into `out` (nullptr: discarded). Returns its exit
// status; -1 when it could not be started or did not exit normally.
int RunCommand(const std::vector<const char*>& args, int in, std::string* out) {
  int pipe_fds[2] = {-1, -1};
  if (out && ::pipe2(pipe_fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) {
    posix_spawn_file_actions_adddup2(&actions, in, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (out) {
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv;
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    ::close(pipe_fds[1]);
    char buffer[512];
    ssize_t n;
    while (spawned == 0 && (n = ReadOnce(pipe_fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, n);
    ::close(pipe_fds[0]);
  }
  if (spawned != 0) return -1;
  int status;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The default queue `lp` prints on: the one named by LPDEST or PRINTER
// (which `lp` honours), or the system default that `lpstat -d` reports; ""
// when there is none.
std::string DefaultQueue() {
  for (const char* name : {"LPDEST", "PRINTER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  std::string answer;
  if (RunCommand({"lpstat", "-d"}, -1, &answer) != 0) return "";
  const std::string mark = "system default destination:";
  const size_t at = answer.find(mark);
  if (at == std::string::npos) return "";
  size_t from = at + mark.size();
  while (from < answer.size() && answer[from] == ' ') ++from;
  const size_t end = answer.find_first_of("\r\n", from);
  const std::string name = answer.substr(from, end == std::string::npos ? std::string::npos : end - from);
  return name.empty() ? "default" : name;
}

bool DefaultQueueConfigured() { return !DefaultQueue().empty(); }

const char* PrinterFile() {
  const char* file = std::getenv("BASIL_PRINTER_FILE");
  return file && *file ? file : nullptr;
}

constexpr const char* kNoPrinter =
    "Printer not available: no default print queue (set BASIL_PRINTER_FILE to print into a file)";

int OpenSpoolFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/basil-print-XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

}  // namespace

void CheckDocumentDestination() {
  if (!PrinterFile() && !DefaultQueueConfigured()) Fail("%s", kNoPrinter);
}

std::string DocumentDestinationName() {
  if (const char* file = PrinterFile()) return file;
  return DefaultQueue();
}

void PrintDocument(const std::string& pdf, int copies) {
  const int in = ::open(pdf.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail("Cannot read the printed document: %s", std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{in};
  if (const char* file = PrinterFile()) {
    // The first free name: a document never replaces an earlier one.
    for (int n = 1;; ++n) {
      const std::string name = std::string(file) + "-" + std::to_string(n) + ".pdf";
      const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (out < 0 && errno == EEXIST) continue;
      if (out < 0) Fail("Cannot create the printed document %s: %s", name.c_str(), std::strerror(errno));
      char buffer[65536];
      bool ok = true;
      for (ssize_t got; ok && (got = ReadOnce(in, buffer, sizeof buffer)) > 0;)
        ok = WriteAll(out, std::string_view(buffer, static_cast<size_t>(got)));
      ::close(out);
      if (!ok) Fail("Cannot write the printed document %s", name.c_str());
      return;
    }
  }
  if (!DefaultQueueConfigured()) Fail("%s", kNoPrinter);
  const std::string count = std::to_string(copies < 1 ? 1 : copies);
  if (RunCommand({"lp", "-s", "-n", count.c_str(), "--"}, in, nullptr) != 0)
    Fail("The print queue did not accept the print job (lp failed)");
}

PrinterOutput::~PrinterOutput() {
  if (fd_ >= 0) ::close(fd_);
}

void PrinterOutput::Open() {
  if (IsOpen()) return;
  empty_ = true;
  if (const char* file = std::getenv("BASIL_PRINTER_FILE"); file && *file) {
    fd_ = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) Fail("Cannot open the printer file %s: %s", file, std::strerror(errno));
    to_queue_ = false;
    return;
  }
  if (!DefaultQueueConfigured()) Fail("%s", kNoPrinter);
  fd_ = OpenSpoolFile();
  if (fd_ < 0) Fail("Cannot start a print job: %s", std::strerror(errno));
  to_queue_ = true;
}

void PrinterOutput::Write(std::string_view bytes) {
  if (!IsOpen()) Open();
  if (bytes.empty()) return;
  empty_ = false;
  if (!WriteAll(fd_, bytes)) Fail("Cannot write to the printer: %s", std::strerror(errno));
}

void PrinterOutput::Close() {
  if (!IsOpen()) return;
  const int fd = fd_;
  fd_ = -1;
  int status = 0;
  if (to_queue_ && !empty_) {
    status = ::lseek(fd, 0, SEEK_SET) == 0 ? RunCommand({"lp", "-s", "--"}, fd, nullptr) : -1;
  }
  ::close(fd);
  if (status != 0) Fail("The print queue did not accept the print job (lp failed)");
}

}  // namespace basil
