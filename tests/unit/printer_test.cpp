// Print jobs: to a printer file, or to the print queue through stand-in
// `lp` and `lpstat` commands that record what they are given.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>
#include <sstream>

#include "engine/error.h"
#include "platform/printer.h"

namespace basil {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const std::string& value) {
    Remember(name);
    ::setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    Remember(name);
    ::unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  void Remember(const char* name) {
    const char* v = std::getenv(name);
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

struct PrinterJobs : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("basil-printer-" + std::to_string(::getpid()));
  ScopedEnv env;

  void SetUp() override {
    fs::create_directories(dir);
    env.Unset("BASIL_PRINTER_FILE");
    env.Unset("LPDEST");
    env.Unset("PRINTER");
    env.Set("PATH", dir.string());
  }
  void TearDown() override { fs::remove_all(dir); }
  // `lpstat -d` names a default queue; `lp` appends each job to jobs.txt
  // after a line with its arguments, and exits with `status`.
  void InstallQueue(int status = 0) {
    WriteScript(dir / "lpstat", "echo 'system default destination: fake'\n");
    WriteScript(dir / "lp", "echo \"job $*\" >> '" + (dir / "jobs.txt").string() + "'\n/bin/cat >> '" +
                                (dir / "jobs.txt").string() + "'\nexit " + std::to_string(status) + "\n");
  }
};

TEST_F(PrinterJobs, JobsGoToTheQueueWhenTheyEnd) {
  InstallQueue();
  PrinterOutput printer;
  printer.Open();
  printer.Write("line one\n");
  printer.Write(std::string("\0\xFF", 2));
  EXPECT_FALSE(fs::exists(dir / "jobs.txt"));  // nothing sent before the job ends
  printer.Close();
  printer.Close();  // closing a closed printer does nothing
  printer.Open();
  printer.Close();  // an empty job is not sent
  printer.Write("second");  // writing opens the next job
  EXPECT_TRUE(printer.IsOpen());
  printer.Close();
  EXPECT_EQ(ReadAll(dir / "jobs.txt"), std::string("job -s --\nline one\n\0\xFF", 21) + "job -s --\nsecond");
}

TEST_F(PrinterJobs, RefusedJobIsAnError) {
  InstallQueue(1);
  PrinterOutput printer;
  printer.Write("x");
  EXPECT_THROW(printer.Close(), RunError);
  EXPECT_FALSE(printer.IsOpen());  // finished all the same
}

TEST_F(PrinterJobs, NoDefaultQueueIsAnError) {
  WriteScript(dir / "lpstat", "echo 'no system default destination'\n");
  PrinterOutput printer;
  EXPECT_THROW(printer.Open(), RunError);
  EXPECT_FALSE(printer.IsOpen());
  env.Set("LPDEST", "somewhere");  // a queue named for lp counts as configured
  printer.Open();
  EXPECT_TRUE(printer.IsOpen());
}

TEST_F(PrinterJobs, PrinterFileTakesPrecedenceAndIsAppended) {
  InstallQueue();
  const fs::path file = dir / "printer.txt";
  std::ofstream(file) << "earlier\n";
  env.Set("BASIL_PRINTER_FILE", file.string());
  PrinterOutput printer;
  printer.Write("now\n");
  EXPECT_EQ(ReadAll(file), "earlier\nnow\n");  // written at once
  printer.Close();
  EXPECT_FALSE(fs::exists(dir / "jobs.txt"));
}

TEST_F(PrinterJobs, DocumentsGoBesideThePrinterFileUnderTheFirstFreeNumber) {
  InstallQueue();
  const fs::path pdf = dir / "made.pdf";
  std::ofstream(pdf) << "%PDF-1.4 document";
  env.Set("BASIL_PRINTER_FILE", (dir / "out").string());
  std::ofstream(dir / "out-1.pdf") << "earlier";
  CheckDocumentDestination();
  EXPECT_EQ(DocumentDestinationName(), (dir / "out").string());
  PrintDocument(pdf.string(), 3);
  PrintDocument(pdf.string(), 1);
  EXPECT_EQ(ReadAll(dir / "out-1.pdf"), "earlier");  // never replaced
  EXPECT_EQ(ReadAll(dir / "out-2.pdf"), "%PDF-1.4 document");
  EXPECT_EQ(ReadAll(dir / "out-3.pdf"), "%PDF-1.4 document");
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "jobs.txt"));
}

TEST_F(PrinterJobs, DocumentsGoToTheQueueWithTheirCopies) {
  InstallQueue();
  const fs::path pdf = dir / "made.pdf";
  std::ofstream(pdf) << "%PDF";
  EXPECT_EQ(DocumentDestinationName(), "fake");
  PrintDocument(pdf.string(), 2);
  PrintDocument(pdf.string(), 0);  // at least one copy
  EXPECT_EQ(ReadAll(dir / "jobs.txt"), "job -s -n 2 --\n%PDFjob -s -n 1 --\n%PDF");
}

TEST_F(PrinterJobs, DocumentsWithNowhereToGoAreErrors) {
  WriteScript(dir / "lpstat", "echo 'no system default destination'\n");
  EXPECT_THROW(CheckDocumentDestination(), RunError);
  EXPECT_EQ(DocumentDestinationName(), "");
}

}  // namespace
}  // namespace basil
