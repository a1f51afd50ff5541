// The file-system layer, run inside a private temporary tree: drives C: and
// D: are mapped into it, so nothing outside it is ever written.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace basil {
namespace {

namespace fs = std::filesystem;

// Returns nullopt when the variable is unset, so an unset variable can be told apart from one set
// to an empty value and TearDown can put back exactly what was there.
std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Undoes GetEnv: a saved value is set again, overwriting any value the test left, and a saved
// absence unsets the variable.
void SetEnv(const std::string& name, const std::optional<std::string>& value) {
  if (value) setenv(name.c_str(), value->c_str(), 1);
  else unsetenv(name.c_str());
}

// The environment variable read for a drive's host root; for example, 'C' gives BASIL_DRIVE_C.
std::string DriveVariable(char letter) { return std::string("BASIL_DRIVE_") + letter; }

// Turns a host path into Windows-style text by replacing each '/' with '\'.
std::string Backslashed(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

// timegm reads the fields as UTC and ignores TZ, so the expected instants do not move when a test
// changes the time zone. tm_year counts from 1900 and tm_mon from 0.
std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
  return timegm(&t);
}

// The packed layout the tests expect: seconds halved in bits 0-4, minutes from bit 5, hours from
// bit 11, day from bit 16, month from bit 21 and years since 1980 from bit 25. For example, second
// 59 packs as 29, so 22:30:59 reads back as 22:30:58.
uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  return uint32_t(second / 2) | uint32_t(minute) << 5 | uint32_t(hour) << 11 | uint32_t(day) << 16 |
         uint32_t(month) << 21 | uint32_t(year - 1980) << 25;
}

// Every name a search reports, joined by ",".
std::string SearchAll(std::string_view mask, int attributes) {
  // An empty name from FindFirst or FindNext ends the loop, so a search that finds nothing yields
  // an empty string.
  std::string names;
  for (std::string name = FindFirst(mask, attributes); !name.empty(); name = FindNext())
    names += (names.empty() ? "" : ",") + name;
  return names;
}

// A temporary tree with drives C: (root/c) and D: (root/d) and the working
// directory at C:\Home; the environment, time zone and working directory are
// put back afterwards.
class FilesTest : public ::testing::Test {
 protected:
  // Every BASIL_DRIVE_ variable is saved and unset first, so only the C: and D: set below exist
  // during the test.
  void SetUp() override {
    savedCwd_ = fs::current_path();
    savedTz_ = GetEnv("TZ");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      savedDrives_[letter - 'A'] = GetEnv(DriveVariable(letter));
      unsetenv(DriveVariable(letter).c_str());
    }
    // mkdtemp replaces the XXXXXX in place, which is why the writable buffer of the string is
    // passed.
    std::string pattern = (fs::temp_directory_path() / "basil-files-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    // The canonical form resolves symbolic links in the temporary path, so Host() strings match
    // the host names the tests compare against.
    root_ = fs::canonical(pattern).string();
    for (const char* file : {"c/Home/User/Notes.TXT", "c/Docs/readme.txt", "d/Data/x.bin"}) Write(file, "");
    setenv("BASIL_DRIVE_C", (root_ + "/c").c_str(), 1);
    setenv("BASIL_DRIVE_D", (root_ + "/d").c_str(), 1);
    // The drive roots are read again only here, after both variables are set; without this call
    // the layer would keep the roots it read before.
    ReloadDriveRoots();
    // Makes C:\Home the current directory, which the relative-name cases in the tests expect.
    ASSERT_EQ(chdir((root_ + "/c/Home").c_str()), 0);
  }

  // The working directory is restored before the tree is removed. If SetUp failed before root_ was
  // set, root_ is empty and nothing is deleted.
  void TearDown() override {
    fs::current_path(savedCwd_);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      SetEnv(DriveVariable(letter), savedDrives_[letter - 'A']);
    SetEnv("TZ", savedTz_);
    tzset();
    // Reloads the roots after the environment is restored, so later tests do not see this tree's
    // drives.
    ReloadDriveRoots();
    // An empty mask finds nothing and leaves no search open, as the search test shows for "".
    FindFirst("", 0);  // leave no search behind
    std::error_code ignored;
    // The error_code overload reports failure instead of throwing, so cleanup cannot fail the
    // test.
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }

  // Host path of a path given relative to the temporary tree.
  std::string Host(const std::string& relative) { return root_ + "/" + relative; }

  // Parent directories are created first. The temporary stream is flushed and closed at the end of
  // the statement, so the file is complete before the next step.
  void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories(fs::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }

  // Whole file as bytes; a missing file gives an empty string.
  std::string Read(const std::string& relative) {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // tzset makes the C library read TZ again at once. In POSIX TZ strings the offset sign is
  // reversed, so "XXX-2" is two hours east of UTC.
  void SetTimeZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  // Canonical host path of the temporary tree; empty until SetUp has created it.
  std::string root_;

 private:
  fs::path savedCwd_;
  std::optional<std::string> savedTz_;
  // Indexed by letter - 'A'.
  std::array<std::optional<std::string>, 26> savedDrives_;
};

TEST_F(FilesTest, ResolvesWindowsNames) {
  // Two names that differ only in case, next to Docs\readme.txt, so a case-insensitive lookup
  // finds more than one match. "Abc.txt" is expected because 'A' sorts before 'a' byte by byte.
  Write("c/Docs/Abc.txt", "");
  Write("c/Docs/aBC.txt", "");
  struct Case {
    std::string name;
    const char* expected;  // relative to the tree; nullptr: cannot be resolved
  } cases[] = {
      {"C:\\Home\\User\\Notes.TXT", "c/Home/User/Notes.TXT"},
      {"c:/home/USER/notes.txt", "c/Home/User/Notes.TXT"},       // any case, either slash
      {"C:\\Home\\\\User//Notes.txt", "c/Home/User/Notes.TXT"},  // repeated separators
      {"C:\\HOME\\user\\missing\\New.txt", "c/Home/User/missing/New.txt"},  // rest as written
      {"c:\\docs\\ABC.TXT", "c/Docs/Abc.txt"},  // several case variants: the smallest
      {"d:\\DATA\\X.BIN", "d/Data/x.bin"},
      {"User\\Notes.txt", "c/Home/User/Notes.TXT"},  // relative to C:\Home
      {".\\user\\.\\notes.txt", "c/Home/User/Notes.TXT"},
      {"..\\docs\\README.TXT", "c/Docs/readme.txt"},
      {"..\\..\\..\\Docs", "c/Docs"},  // ".." stops at the drive's root
      {"..\\missing\\..\\docs", "c/Docs"},  // ".." applies to the text
      {"C:\\..\\..", "c"},
      {"\\docs", "c/Docs"},  // root of the current drive
      {"C:", "c/Home"},      // a drive alone: its current directory
      {"C:\\", "c"},
      {"C:user", "c/Home/User"},  // relative to drive C:'s current directory
      {"D:data", "d/Data"},       // D: is not current: its root
      {"D:..\\..\\data", "d/Data"},
      {"1:\\x", "c/Home/1:/x"},  // no drive letter: an ordinary name
      {"E:\\anything", nullptr},  // no such drive
      {"", nullptr},
      {std::string("Notes\0.txt", 10), nullptr},
  };
  // A null expectation stands for the empty string that ResolveName returns when a name cannot be
  // resolved.
  for (const Case& c : cases)
    EXPECT_EQ(ResolveName(c.name), c.expected ? Host(c.expected) : "") << c.name;
  // A name starting with two backslashes is not tied to any drive: it becomes a host path from "/"
  // with its separators turned around.
  EXPECT_EQ(ResolveName("\\\\server\\share\\x"), "/server/share/x");
}

// Components that exist take their case on disk, as in ResolveName. The last one keeps the case it
// was written in, ".." is still applied, and a trailing separator is dropped.
TEST_F(FilesTest, NewNamesKeepTheLastComponentAsWritten) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"c:\\home\\USER\\NOTES.TXT", "c/Home/User/NOTES.TXT"},
      {"c:\\HOME\\New.Txt", "c/Home/New.Txt"},
      {"c:\\HOME\\..", "c"},
      {"user\\notes.txt\\", "c/Home/User/notes.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveNewName(c.name), Host(c.expected)) << c.name;
}

// Without BASIL_DRIVE_C, drive C: is the host root. Letters with no variable have no root, and a
// non-letter never has one. Lowercase letters are accepted.
TEST_F(FilesTest, DriveCIsTheHostRootByDefault) {
  unsetenv("BASIL_DRIVE_C");
  ReloadDriveRoots();
  EXPECT_EQ(DriveRoot('c'), "/");
  EXPECT_EQ(DriveRoot('Z'), "");
  EXPECT_EQ(DriveRoot('1'), "");
  EXPECT_EQ(ResolveName("C:\\"), "/");
  // With C: at "/", the temporary tree is reached through its full host path, written in any case.
  EXPECT_EQ(ResolveName("C:" + Backslashed(root_) + "\\C\\HOME"), Host("c/Home"));
  EXPECT_EQ(WindowsName("/"), "C:\\");
  EXPECT_EQ(WindowsName(Host("c/Home")), "C:" + Backslashed(Host("c/Home")));
  // Both "/" and D:'s root contain this path, and the longer root decides the drive.
  EXPECT_EQ(WindowsName(Host("d/Data")), "D:\\Data");  // the longer root wins

  // A relative value is rejected and leaves C: without a root, so names on C: no longer resolve.
  setenv("BASIL_DRIVE_C", "relative/dir", 1);  // not absolute: no drive
  ReloadDriveRoots();
  EXPECT_EQ(DriveRoot('C'), "");
  EXPECT_EQ(ResolveName("C:\\x"), "");
}

TEST_F(FilesTest, WindowsNamesUseTheLongestRoot) {
  // E:'s root lies inside C:'s, so host paths under c/Docs belong to both drives and must pick the
  // longer root.
  setenv("BASIL_DRIVE_E", (root_ + "/c/Docs/").c_str(), 1);  // trailing slash ignored
  ReloadDriveRoots();
  struct Case {
    std::string host;
    const char* expected;
  } cases[] = {
      {Host("c"), "C:\\"},
      {Host("c/Home/User"), "C:\\Home\\User"},
      {Host("c/Docs"), "E:\\"},
      {Host("c/Docs/x/y"), "E:\\x\\y"},
      {Host("c/Docsx"), "C:\\Docsx"},  // a root matches whole components only
      {"/elsewhere/x", "\\elsewhere\\x"},  // inside no drive
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsName(c.host), c.expected) << c.host;
  // CurrentDirectory reports through WindowsName, so entering C:\Docs shows up as E:\.
  ASSERT_TRUE(ChangeDirectory("C:\\Docs"));
  EXPECT_EQ(CurrentDirectory(), "E:\\");
}

// Each step checks both the result and the current directory afterwards. A failed step must leave
// the current directory unchanged, and each drive keeps its own current directory. D: starts at
// its root.
TEST_F(FilesTest, ChangesDriveAndDirectory) {
  struct Step {
    bool changeDrive;  // else change directory
    const char* text;
    bool succeeds;
    const char* current;
  } steps[] = {
      {false, "user", true, "C:\\Home\\User"},
      {false, "nowhere", false, "C:\\Home\\User"},
      {true, "d:", true, "D:\\"},
      {false, "DATA", true, "D:\\Data"},
      {true, "C:\\ignored", true, "C:\\Home\\User"},  // C: remembered its directory
      {false, "D:", true, "D:\\Data"},                 // and so did D:
      {false, "C:\\", true, "C:\\"},
      {false, "..", true, "C:\\"},
      {true, "C:", true, "C:\\"},
      {true, "E:", false, "C:\\"},
      {true, "C", false, "C:\\"},
      {true, "", false, "C:\\"},
      {false, "", false, "C:\\"},
      {false, "Docs\\readme.txt", false, "C:\\"},  // a file
      {false, "d:\\data", true, "D:\\Data"},
  };
  // SetUp changed the host directory to c/Home, so C:\Home is current before the first step.
  EXPECT_EQ(CurrentDirectory(), "C:\\Home");
  for (const Step& step : steps) {
    // ChangeDrive uses only the drive part of its text, so "C:\ignored" switches drives, while "C"
    // without a colon is refused.
    bool done = step.changeDrive ? ChangeDrive(step.text) : ChangeDirectory(step.text);
    EXPECT_EQ(done, step.succeeds) << step.text;
    EXPECT_EQ(CurrentDirectory(), step.current) << step.text;
  }
}

TEST_F(FilesTest, FileOperations) {
  // Built with an explicit length so the leading NUL is kept. The NUL, 0xff and CR LF check that
  // writes are binary and not translated.
  const std::string bytes("\0\x01\xff\r\n", 5);
  struct Step {
    const char* what;
    std::function<bool()> run;
    bool succeeds;
  } steps[] = {
      {"write new", [&] { return WriteWholeFile("C:\\Docs\\bin.dat", bytes); }, true},
      {"overwrite in any case", [] { return WriteWholeFile("c:\\docs\\README.TXT", "new"); }, true},
      {"write into a missing directory", [] { return WriteWholeFile("C:\\No\\x", ""); }, false},
      {"write a directory", [] { return WriteWholeFile("C:\\Docs", ""); }, false},
      {"file exists", [] { return FileExists("c:\\DOCS\\Readme.Txt"); }, true},
      {"a directory is no file", [] { return FileExists("C:\\Docs"); }, false},
      {"missing file", [] { return FileExists("C:\\Docs\\nope"); }, false},
      {"directory exists", [] { return DirectoryExists("c:\\docs\\"); }, true},
      {"a file is no directory", [] { return DirectoryExists("C:\\Docs\\readme.txt"); }, false},
      {"make directory", [] { return MakeDirectory("C:\\Docs\\New"); }, true},
      {"make it again", [] { return MakeDirectory("C:\\Docs\\New"); }, false},
      {"make it in another case", [] { return MakeDirectory("c:\\DOCS\\NEW"); }, false},
      {"make two levels", [] { return MakeDirectory("C:\\Docs\\a\\b"); }, false},
      {"remove a full directory", [] { return RemoveDirectory("C:\\docs"); }, false},
      {"remove an empty one", [] { return RemoveDirectory("c:\\docs\\new"); }, true},
      {"delete a directory", [] { return DeleteFile("C:\\Docs"); }, false},
      {"delete a file", [] { return DeleteFile("c:\\docs\\BIN.DAT"); }, true},
      {"delete it again", [] { return DeleteFile("c:\\docs\\BIN.DAT"); }, false},
      {"rename to another case", [] { return RenameFile("C:\\Docs\\readme.txt", "C:\\Docs\\ReadMe.TXT"); }, true},
      {"write other", [] { return WriteWholeFile("C:\\Docs\\other.txt", "o"); }, true},
      {"rename onto another file", [] { return RenameFile("c:\\docs\\readme.txt", "C:\\Docs\\OTHER.TXT"); }, false},
      {"move to another directory", [] { return RenameFile("C:\\Docs\\other.txt", "..\\moved.txt"); }, true},
      {"rename a missing file", [] { return RenameFile("C:\\Docs\\other.txt", "C:\\x"); }, false},
      {"rename onto no drive", [] { return RenameFile("C:\\moved.txt", "E:\\x"); }, false},
  };
  // The steps run in order, and later steps depend on the state earlier ones leave. "delete it
  // again" fails because the step before deleted the file. "rename onto another file" fails
  // because OTHER.TXT names the existing other.txt in any case. "..\moved.txt" is relative to the
  // current C:\Home, so it lands at C:\moved.txt.
  for (const Step& step : steps) EXPECT_EQ(step.run(), step.succeeds) << step.what;

  EXPECT_FALSE(fs::exists(Host("c/Docs/bin.dat")));
  std::vector<std::string> docs;
  // After the steps, only the renamed readme should remain in Docs: bin.dat was deleted, other.txt
  // was moved and New was removed.
  for (const auto& entry : fs::directory_iterator(Host("c/Docs"))) docs.push_back(entry.path().filename());
  EXPECT_EQ(docs, std::vector<std::string>{"ReadMe.TXT"});
  EXPECT_EQ(Read("c/Docs/ReadMe.TXT"), "new");
  EXPECT_EQ(Read("c/moved.txt"), "o");

  // The write is repeated here because bin.dat was deleted by the steps. Reading it back checks
  // the exact bytes.
  ASSERT_TRUE(WriteWholeFile("C:\\Docs\\bin.dat", bytes));
  EXPECT_EQ(Read("c/Docs/bin.dat"), bytes);
}

TEST(FileMasks, MatchLikeWindows) {
  struct Case {
    const char* mask;
    std::string name;
    bool matches;
  } cases[] = {
      {"*", "anything", true},
      {"*.*", "noext", true},  // "*.*" is every name
      {"*.*", "a.b.c", true},
      {"*.txt", "NOTES.TXT", true},
      {"*.txt", "notes.txt.bak", false},
      {"*.tx", "a.txt", false},
      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},
      {"a??", "a", true},  // trailing "?" may match nothing
      {"file.*", "file", true},
      {"readme.txt", "README.TXT", true},
      {"*a*b*c", "xaybzc", true},
      {"*a*b*c", "xaybz", false},
      {"*", ".", true},
      {"*.txt", ".", false},
      {"[ab].txt", "[AB].txt", true},  // no character classes
      {"[ab].txt", "a.txt", false},
      {"\xe9*", "\xe9t\xe9", true},  // bytes past ASCII match only themselves
      {"\xe9*", "\xc9t\xc9", false},
      {"*a*a*a*a*a*a*a*a*a*b", std::string(200, 'a'), false},
  };
  // ASCII letters compare without regard to case, '[' is an ordinary character, and bytes past
  // ASCII match only themselves. The last case has many stars and no possible match; a matcher
  // that tried every split of the stars would take extremely long on it.
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

TEST(ShortNames, FitOrAreGenerated) {
  struct Case {
    std::vector<std::string> names, shortNames;
  } cases[] = {
      {{"readme.txt", "Makefile", "A.B", "\xe9t\xe9.txt"}, {"README.TXT", "MAKEFILE", "A.B", "\xe9T\xe9.TXT"}},
      {{".", "..", ".bashrc", "name."}, {"", "", "BASHRC~1", "NAME~1"}},
      {{"long file name.text", "longfilename.txt", "longfile.txt.bak"},
       {"LONGFI~1.TEX", "LONGFI~1.TXT", "LONGFI~1.BAK"}},
      {{"a+b;c=d.t[x]", "UPPER.TXT", "upper.txt"}, {"A_B_C_~1.T_X", "UPPER.TXT", "UPPER~1.TXT"}},
      // A name that fits keeps its form even when a generated one comes first.
      {{"longfilename.txt", "longfi~1.txt"}, {"LONGFI~2.TXT", "LONGFI~1.TXT"}},
  };
  // Generated names take the first six allowed characters, then ~N, then up to three characters of
  // the extension, all in uppercase. Spaces are dropped and other disallowed characters become
  // '_'; for example, "a+b;c=d.t[x]" gives "A_B_C_~1.T_X". Numbers are counted per stem and
  // extension, so three different extensions can each get ~1. A name that already fits reserves
  // its form before any number is generated.
  for (const Case& c : cases) EXPECT_EQ(ShortNames(c.names), c.shortNames) << c.names[0];

  std::vector<std::string> many;
  // Twelve names share the stem LONGFI and the extension TXT, so the numbering passes 9.
  for (int i = 0; i < 12; ++i) many.push_back("longfilename" + std::to_string(i) + ".txt");
  std::vector<std::string> shortNames = ShortNames(many);
  EXPECT_EQ(shortNames[8], "LONGFI~9.TXT");
  // From ~10 on the stem shrinks to five characters, so the base stays at eight.
  EXPECT_EQ(shortNames[9], "LONGF~10.TXT");
  EXPECT_EQ(shortNames[11], "LONGF~12.TXT");
}

TEST(ShortNames, WhichNamesFit) {
  struct Case {
    const char* name;
    bool fits;
  } cases[] = {
      {"A.TXT", true},      {"abcdefgh.txt", true}, {"abcdefghi.txt", false}, {"a.text", false},
      {"a b.txt", false},   {"a.b.c", false},       {"name.", false},         {".x", false},
      {"a+b", false},       {"~$#!.{}", true},      {".", false},             {"..", false},
  };
  // A name fits when it has a non-empty base of at most eight characters, at most one dot, an
  // extension of at most three characters and no trailing dot, and uses only allowed characters.
  // Lowercase still fits, because ShortNames uppercases it.
  for (const Case& c : cases) EXPECT_EQ(FitsShortName(c.name), c.fits) << c.name;
}

TEST_F(FilesTest, SearchesWithMasksAndAttributes) {
  for (const char* file : {"c/S/a.txt", "c/S/B.TXT", "c/S/Long File Name.text", "c/S/.hidden", "c/S/noext"})
    Write(file, "");
  fs::create_directories(Host("c/S/sub"));
  fs::create_directories(Host("c/S/.hiddendir"));
  // The relative masks below resolve against C:\S.
  ASSERT_TRUE(ChangeDirectory("C:\\S"));
  struct Case {
    const char* mask;
    int attributes;
    const char* found;
  } cases[] = {
      {"C:\\S\\*.*", 0, "a.txt,B.TXT,Long File Name.text,noext"},
      {"C:\\S\\*.*", 16, ".,..,a.txt,B.TXT,Long File Name.text,noext,sub"},
      {"C:\\S\\*", 2, ".hidden,a.txt,B.TXT,Long File Name.text,noext"},
      {"C:\\S\\*", 18, ".,..,.hidden,.hiddendir,a.txt,B.TXT,Long File Name.text,noext,sub"},
      {"C:\\S\\*", 8 | 4 | 1 | 32, "a.txt,B.TXT,Long File Name.text,noext"},
      {"C:\\S\\*", 16 + 256, ".,..,a.txt,B.TXT,Long File Name.text,noext,sub"},  // low 8 bits only
      {"c:/s/*.TXT", 0, "a.txt,B.TXT"},
      {"C:\\S\\?.txt", 0, "a.txt,B.TXT"},
      {"C:\\S\\long*", 0, "Long File Name.text"},
      {"C:\\S\\SUB", 16, "sub"},
      {"C:\\S\\SUB", 0, ""},
      {"C:\\S\\nothing*", 0, ""},
      {"C:\\S\\", 0, ""},
      {"C:\\Missing\\*", 0, ""},
      {"E:\\*", 0, ""},
      {"", 0, ""},
      {"*.txt", 0, "a.txt,B.TXT"},  // the current directory
      {"C:*.txt", 0, "a.txt,B.TXT"},
      {"..\\s\\b*", 0, "B.TXT"},
      {"\\*", 16, "Docs,Home,S"},  // a drive's root has no "." and ".."
      {"D:*", 16, "Data"},
  };
  // Names come back in case-insensitive order with "." and ".." first. A leading dot makes a name
  // hidden, so it needs bit 2. Directories need bit 16, and "." and ".." are not hidden, so bit 16
  // alone shows them. Bits 1, 4, 8 and 32 add nothing here, and bits above the low eight are
  // ignored. A mask ending in a separator finds nothing.
  for (const Case& c : cases) EXPECT_EQ(SearchAll(c.mask, c.attributes), c.found) << c.mask;
  EXPECT_EQ(FindNext(), "");  // the search is closed
  // A search that finds nothing clears the record and its time and date texts.
  EXPECT_EQ(FindFirst("C:\\S\\*.none", 0), "");
  EXPECT_EQ(FoundRecord().name, "");
  EXPECT_EQ(FoundTimeText(), "");
  EXPECT_EQ(FoundDateText(), "");
}

TEST_F(FilesTest, SearchRecordFields) {
  Write("c/S/Long File Name.text", "12345");
  Write("c/S/locked.txt", "");
  fs::create_directories(Host("c/S/sub"));
  // Mode 0444 removes write permission for everyone. A process that can still write the file, such
  // as one run as root, is checked by access, and the expected attributes below follow that
  // result.
  ASSERT_EQ(chmod(Host("c/S/locked.txt").c_str(), 0444), 0);
  bool lockedIsWritable = access(Host("c/S/locked.txt").c_str(), W_OK) == 0;  // e.g. as root

  SetTimeZone("XXX-2");  // two hours east of UTC
  std::time_t written = Utc(2021, 3, 14, 22, 30, 0);  // 00:30 on March 15 local time
  // Access and modification times are both set to the same whole second. Flag 0 follows symbolic
  // links.
  timespec times[2] = {{written, 0}, {written, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host("c/S/Long File Name.text").c_str(), times, 0), 0);

  ASSERT_EQ(FindFirst("C:\\S\\long*", 0), "Long File Name.text");
  // The reference is kept across the later FindFirst calls, which shows that the record is updated
  // in place.
  const SearchRecord& found = FoundRecord();
  EXPECT_EQ(found.size, 5u);
  EXPECT_EQ(found.attributes, kAttrArchive);
  EXPECT_EQ(found.shortName, "LONGFI~1.TEX");
  EXPECT_EQ(found.writeTime, written);
  EXPECT_EQ(found.packedTime, Packed(2021, 3, 15, 0, 30, 0));
  EXPECT_EQ(FoundTimeText(), "0:30");
  // The time text and the packed time use the local time, 00:30 on March 15.
  EXPECT_EQ(FoundDateText(), "3-14-2021");  // the UTC date: the day before

  ASSERT_EQ(FindFirst("C:\\S\\LOCKED.TXT", 0), "locked.txt");
  EXPECT_EQ(found.attributes, kAttrArchive | (lockedIsWritable ? 0 : kAttrReadOnly));
  EXPECT_EQ(found.shortName, "LOCKED.TXT");

  // A directory reports only the directory attribute and a size of zero.
  ASSERT_EQ(FindFirst("C:\\S\\s*", kAttrDirectory), "sub");
  EXPECT_EQ(found.attributes, kAttrDirectory);
  EXPECT_EQ(found.size, 0u);
  EXPECT_EQ(FindNext(), "");
  EXPECT_EQ(found.name, "sub");  // the record keeps the last entry found
}

// Packed times use local fields, so the 1980-2107 range is judged in local time. At UTC+2, 23:00
// on 1979-12-31 UTC is 01:00 on 1980-01-01 and still packs, while the same hour in UTC packs as 0.
// At UTC-5, 03:04:05 UTC becomes 22:04 local the day before, and its 5 seconds halve to 4.
TEST_F(FilesTest, FileTimeForms) {
  struct Case {
    const char* zone;
    std::time_t utc;
    const char* time;
    const char* date;
    uint32_t packed;
  } cases[] = {
      {"UTC0", Utc(2021, 3, 14, 22, 30, 59), "22:30", "3-14-2021", Packed(2021, 3, 14, 22, 30, 58)},
      {"XXX-2", Utc(2021, 3, 14, 22, 30, 0), "0:30", "3-14-2021", Packed(2021, 3, 15, 0, 30, 0)},
      {"XXX+5", Utc(2000, 1, 1, 3, 4, 5), "22:04", "1-1-2000", Packed(1999, 12, 31, 22, 4, 4)},
      {"UTC0", Utc(1980, 1, 1, 0, 0, 0), "0:00", "1-1-1980", Packed(1980, 1, 1, 0, 0, 0)},
      {"UTC0", Utc(1979, 12, 31, 23, 59, 59), "23:59", "12-31-1979", 0},  // before packed dates
      {"XXX-2", Utc(1979, 12, 31, 23, 0, 0), "1:00", "12-31-1979", Packed(1980, 1, 1, 1, 0, 0)},
      {"UTC0", Utc(2107, 12, 31, 23, 59, 59), "23:59", "12-31-2107", Packed(2107, 12, 31, 23, 59, 58)},
      {"UTC0", Utc(2108, 1, 1, 0, 0, 0), "0:00", "1-1-2108", 0},
  };
  for (const Case& c : cases) {
    SetTimeZone(c.zone);
    EXPECT_EQ(FileTimeText(c.utc), c.time) << c.zone << " " << c.utc;
    EXPECT_EQ(FileDateText(c.utc), c.date) << c.zone << " " << c.utc;
    EXPECT_EQ(PackFileTime(c.utc), c.packed) << c.zone << " " << c.utc;
  }
  // An instant past what the calendar conversion can hold gives empty texts and a packed value of
  // 0.
  EXPECT_EQ(FileTimeText(LLONG_MAX), "");  // beyond what the calendar holds
  EXPECT_EQ(FileDateText(LLONG_MAX), "");
  EXPECT_EQ(PackFileTime(LLONG_MAX), 0u);
}

TEST(Clock, LocalDateAndTimeTexts) {
  // The values change from run to run, so only the shape is checked: two digits, '-', two digits,
  // '-', four digits for the date, and two digits each separated by ':' for the time.
  std::string date = LocalDateText(), time = LocalTimeText();
  ASSERT_EQ(date.size(), 10u);
  ASSERT_EQ(time.size(), 8u);
  for (size_t i : {2, 5}) EXPECT_EQ(date[i], '-');
  for (size_t i : {2, 5}) EXPECT_EQ(time[i], ':');
  // isdigit is called with a value cast to unsigned char, because passing a negative char to it is
  // undefined.
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) EXPECT_TRUE(isdigit(static_cast<unsigned char>(date[i])));
  for (size_t i : {0, 1, 3, 4, 6, 7}) EXPECT_TRUE(isdigit(static_cast<unsigned char>(time[i])));
}

}  // namespace
}  // namespace basil
