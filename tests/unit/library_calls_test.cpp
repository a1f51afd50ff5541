// Library calls below the interpreter: native calls through libffi, the
// callback entry points, shared libraries found by folder, the shim names
// and the shims' own rules (profile files, memory moves, text buffers).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/lowmem.h"
#include "platform/ini_file.h"
#include "platform/native_call.h"
#include "platform/shim_args.h"
#include "platform/shims.h"

namespace basil {
namespace {

NativeArg Double(double v) { NativeArg a; a.type = NativeArg::kDouble; a.real = v; return a; }
NativeArg Integer(int64_t v) { NativeArg a; a.type = NativeArg::kInt; a.integer = v; return a; }
NativeArg Pointer(const void* p) { NativeArg a; a.type = NativeArg::kPointer; a.pointer = p; return a; }

void* CFunction(const char* name) { return FindNativeFunction(CRunTimeLibrary(), name); }

// Each call mixes argument and result kinds: pow passes two doubles, ldexp a double and an
// integer, abs an integer with a 32-bit result, and getenv a text pointer in and out. The argument
// array only holds the address of the literal "HOME", so building it before setenv does not change
// what getenv sees.
TEST(NativeCall, CallsTheCRunTimeWithEveryArgumentType) {
  NativeArg pow[] = {Double(2), Double(10)};
  EXPECT_EQ(CallNative(CFunction("pow"), pow, NativeResult::kDouble).real, 1024.0);
  NativeArg ldexp[] = {Double(1.5), Integer(4)};
  EXPECT_EQ(CallNative(CFunction("ldexp"), ldexp, NativeResult::kDouble).real, 24.0);
  NativeArg abs[] = {Integer(-42)};
  EXPECT_EQ(CallNative(CFunction("abs"), abs, NativeResult::kInt32).integer, 42);
  NativeArg getenv[] = {Pointer("HOME")};
  setenv("HOME", "/home/basil", 1);
  EXPECT_STREQ(static_cast<const char*>(CallNative(CFunction("getenv"), getenv, NativeResult::kPointer).pointer),
               "/home/basil");
  // An unknown symbol gives a null function pointer rather than an error.
  EXPECT_EQ(CFunction("no_such_function_here"), nullptr);
}

// The callback receives its arguments as 32-bit integers that each hold the address of an element.
// Widening through uint32_t before uintptr_t keeps an address above 2 GiB from being
// sign-extended. `a > b` yields 1 or 0, so the result is -1, 0 or 1.
int32_t Compare(int arity, const int32_t* args) {
  EXPECT_EQ(arity, 2);
  int32_t a, b;
  std::memcpy(&a, reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(args[0]))), 4);
  std::memcpy(&b, reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(args[1]))), 4);
  return a < b ? -1 : a > b;
}

TEST(NativeCall, CallbackEntriesLieBelow2GiBAndSortThroughQsort) {
  // CallbackEntry hands back a 32-bit address for an entry that calls Compare with the given
  // arity. It returns 0 for an arity it cannot serve, as arity 7 shows.
  const uint32_t entry = CallbackEntry(2, Compare);
  ASSERT_NE(entry, 0u);
  // Below 0x80000000 the entry survives the int32_t cast a program makes when it passes the entry
  // back as a number.
  EXPECT_LT(entry, 0x80000000u);
  EXPECT_EQ(CallbackArityAt(entry), 2);
  EXPECT_EQ(CallbackEntry(7, Compare), 0u);
  // The array comes from LowAlloc so that its address also fits the 32-bit integer the qsort call
  // passes.
  auto* numbers = static_cast<int32_t*>(LowAlloc(5 * sizeof(int32_t)));
  const int32_t start[] = {5, 3, 9, 1, 7};
  std::memcpy(numbers, start, sizeof start);
  // Both addresses as 32-bit numbers, as a program passes them.
  NativeArg qsort[] = {Integer(static_cast<int32_t>(reinterpret_cast<uintptr_t>(numbers))), Integer(5), Integer(4),
                       Integer(static_cast<int32_t>(entry))};
  // The qsort arguments are base, count 5, element size 4 and the callback entry. The result kind
  // is only there because CallNative needs one; its value is ignored.
  CallNative(CFunction("qsort"), qsort, NativeResult::kInt32);
  EXPECT_EQ(std::vector<int32_t>(numbers, numbers + 5), (std::vector<int32_t>{1, 3, 5, 7, 9}));
  // LowFree is given the same size that LowAlloc was given.
  LowFree(numbers, 5 * sizeof(int32_t));
}

// The build folder: where the test binary lies, beside testlibs/.
std::string BuildFolder() {
  // BASIL_BUILD_DIR takes precedence. Otherwise the Linux /proc/self/exe link gives the binary's
  // path, and everything before its last '/' is the folder.
  if (const char* build = std::getenv("BASIL_BUILD_DIR")) return build;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return self.substr(0, self.rfind('/'));
}

// Every spelling must resolve to the same test library in the folder: bare, with ".dll",
// upper-case, with the "lib" prefix and ".so", and with the prefix alone. The test is skipped
// rather than failed when testlibs/ was not built.
TEST(NativeCall, FindsALibraryInTheProgramsFolderUnderEachName) {
  const std::string folder = BuildFolder() + "/testlibs";
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no " << folder;
  for (const char* name : {"basiltest", "basiltest.dll", "BASILTEST.DLL", "libbasiltest.so", "libbasiltest"}) {
    void* library = OpenNativeLibrary(name, folder);
    ASSERT_NE(library, nullptr) << name;
    EXPECT_NE(FindNativeFunction(library, "trivial"), nullptr) << name;
  }
  EXPECT_EQ(OpenNativeLibrary("no_such_library", folder), nullptr);
}

// The cases show how ShimLibraryName normalizes a request. It folds case, drops a trailing ".dll"
// and drops any path up to the last backslash. Unknown names, an empty name and a bare ".dll" all
// give "".
TEST(Shims, LibraryNamesMatchWithoutCaseWithOrWithoutDll) {
  struct Case { const char* requested; const char* library; };
  const Case cases[] = {
      {"kernel32", "kernel32"}, {"KERNEL32.DLL", "kernel32"}, {"User32.dll", "user32"},
      {"C:\\WINDOWS\\SYSTEM\\GDI32.DLL", "gdi32"}, {"user", "user"}, {"winmm", "winmm"},
      {"kernel33", ""}, {"msvcrt", ""}, {"", ""}, {".dll", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShimLibraryName(c.requested), c.library) << c.requested;
  // FindShim takes a library name and a function name, and returns null when there is no shim for
  // that pair.
  EXPECT_NE(FindShim("kernel32", "RtlMoveMemory"), nullptr);
  EXPECT_NE(FindShim("kernel", "GetTickCount"), nullptr) << "the 16-bit library serves the same functions";
  EXPECT_EQ(FindShim("kernel32", "rtlmovememory"), nullptr) << "function names keep their case";
}

// Address sets kind to 3 and carries both the real pointer and its truncated 32-bit value. Number
// leaves kind at its default.
ShimArg Address(void* p) {
  ShimArg a;
  a.kind = 3;
  a.value = static_cast<int32_t>(reinterpret_cast<uintptr_t>(p));
  a.address = p;
  return a;
}

// Number also sets address to the value read as an unsigned 32-bit address. A number passed where
// a shim wants memory therefore points at that low address: Number(16) addresses byte 16, which
// the move below refuses.
ShimArg Number(int32_t v) {
  ShimArg a;
  a.value = v;
  a.number = v;
  a.address = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(v)));
  return a;
}

// RtlMoveMemory takes destination, source and length. Moving 4 bytes of "abcdefgh" from offset 0
// to offset 2 gives "ab" + "abcd" + "gh". A plain forward byte copy would instead give "abababgh".
TEST(Shims, MemoryMovesAreCheckedAndOverlapSafely) {
  ShimFunction move = FindShim("kernel32", "RtlMoveMemory");
  auto* bytes = static_cast<char*>(LowAlloc(16));
  std::memcpy(bytes, "abcdefgh", 9);
  ShimArg overlap[] = {Address(bytes + 2), Address(bytes), Number(4)};
  move(std::span<ShimArg>(overlap));
  EXPECT_STREQ(bytes, "ababcdgh");
  // Both calls must raise RunError and not touch memory. The first has a destination at address
  // 16, and the second a length of -1.
  ShimArg bad[] = {Number(16), Address(bytes), Number(4)};
  EXPECT_THROW(move(std::span<ShimArg>(bad)), RunError);
  ShimArg negative[] = {Address(bytes), Address(bytes), Number(-1)};
  EXPECT_THROW(move(std::span<ShimArg>(negative)), RunError);
  LowFree(bytes, 16);
}

// ShimReturnText(arg, room, text) writes at most room - 1 characters plus a zero. For a text
// argument (kind 0) it also stops at the argument's length, and it returns the number of
// characters without the zero. Here length 3 and room 10 give "abc", and byte 4 keeps its '.'.
TEST(Shims, TextIntoABufferStaysWithinItsRoom) {
  auto* bytes = static_cast<char*>(LowAlloc(16));
  std::memset(bytes, '.', 16);
  ShimArg text;
  text.kind = 0;
  text.address = bytes;
  text.length = 3;
  EXPECT_EQ(ShimReturnText(text, 10, "abcdef"), 3u);  // three characters and the zero
  EXPECT_EQ(std::string(bytes, 5), std::string("abc\0.", 5));
  // Room 0 writes nothing at all. Room 2 fits one character and the zero, so "xyz" gives "x" and
  // returns 1.
  EXPECT_EQ(ShimReturnText(Address(bytes), 0, "x"), 0u);
  EXPECT_EQ(ShimReturnText(Address(bytes), 2, "xyz"), 1u);
  EXPECT_EQ(std::string(bytes, 2), std::string("x\0", 2));
  LowFree(bytes, 16);
}

// Lines starting with ';' are skipped, and section and key lookups ignore case. Values lose
// surrounding spaces and double quotes, and a trailing "\r" is accepted. Keys keep their case as
// written. A missing key or section gives an empty result rather than an error.
TEST(IniFile, ReadsWithTheProfileRules) {
  const IniFile ini("; comment\n[Main]\nName = \"quoted value\" \nwidth=640\r\n\n[Other]\nkey=1\n");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_EQ(ini.Keys("main"), (std::vector<std::string>{"Name", "width"}));
  EXPECT_EQ(*ini.Value("MAIN", "name"), "quoted value");
  EXPECT_EQ(*ini.Value("main", "WIDTH"), "640");
  EXPECT_FALSE(ini.Value("main", "key"));
  EXPECT_FALSE(ini.Value("none", "key"));
}

// Set on an existing key rewrites the whole line, taking the new key's case, so "a=1" becomes
// "A=9". A new key goes after the section's last key, ahead of its blank line. A new section goes
// at the end. RemoveKey keeps the section header, and Text always ends lines with "\r\n".
TEST(IniFile, WritesKeepEveryOtherLine) {
  IniFile ini("; keep me\n[Main]\na=1\n\n[Other]\nb=2\n");
  ini.Set("main", "c", "3");
  ini.Set("MAIN", "A", "9");
  ini.Set("New", "d", "4");
  ini.RemoveKey("other", "B");
  EXPECT_EQ(ini.Text(), "; keep me\r\n[Main]\r\nA=9\r\nc=3\r\n\r\n[Other]\r\n[New]\r\nd=4\r\n");
  // RemoveSection drops the header, its keys and the blank line that followed them.
  ini.RemoveSection("main");
  EXPECT_EQ(ini.Text(), "; keep me\r\n[Other]\r\n[New]\r\nd=4\r\n");
}

}  // namespace
}  // namespace basil

namespace basil {
namespace {

// A text argument over its own low-memory copy, as a call passes one.
struct TextArg {
  // Text is copied with its terminating zero into low memory, so the address fits a 32-bit
  // argument. arg.length excludes the zero, while size includes it so that the destructor frees
  // exactly what was allocated. The ShimArg copies placed in an argument array hold the raw
  // address, so they must not outlive the TextArg.
  explicit TextArg(const std::string& text) : bytes(static_cast<char*>(LowAlloc(text.size() + 1))), size(text.size() + 1) {
    std::memcpy(bytes, text.c_str(), size);
    arg.kind = 0;
    arg.address = bytes;
    arg.length = text.size();
  }
  ~TextArg() { LowFree(bytes, size); }
  char* bytes;
  size_t size;
  ShimArg arg;
};

// The file only needs to exist and begin with "RIFF". The cases run in order against shared device
// state: the alias opened as "Snd" is matched as "snd" and "SND", a second open under that alias
// is refused, and after "close snd" the alias is unknown again. Each case expects an exact return
// code.
TEST(Shims, MciCommandStringsOpenQueryAndClose) {
  const std::string wave = std::filesystem::temp_directory_path() / "basil_mci_test.wav";
  { std::FILE* f = std::fopen(wave.c_str(), "wb"); ASSERT_NE(f, nullptr); std::fputs("RIFF", f); std::fclose(f); }
  ShimFunction mci = FindShim("winmm", "mciSendStringA");
  ASSERT_NE(mci, nullptr);
  struct Case { std::string command; int32_t error; const char* answer; };
  const Case cases[] = {
      {"open \"/no/such/file.wav\" alias a", 275, ""},
      {"open \"" + wave + "\" type waveaudio alias Snd", 0, "1"},
      {"open \"" + wave + "\" alias snd", 265, ""},
      {"status snd mode", 0, "stopped"},
      {"status SND ready", 0, "true"},
      {"seek snd to start", 0, ""},
      {"frobnicate snd", 261, ""},
      {"status nobody mode", 263, ""},
      {"open song.mid", 263, ""},
      {"open sequencer", 263, ""},
      {"play", 273, ""},
      {"close snd", 0, ""},
      {"status snd mode", 263, ""},
  };
  for (const Case& c : cases) {
    // The answer buffer is 31 spaces plus a zero, which is 32 bytes and matches the Number(32)
    // room passed next. The answer text is only checked when the call succeeds.
    TextArg command(c.command), answer(std::string(31, ' '));
    ShimArg args[] = {command.arg, answer.arg, Number(32), Number(0)};
    EXPECT_EQ(mci(std::span<ShimArg>(args)).integer, c.error) << c.command;
    if (c.error == 0) {
      EXPECT_STREQ(answer.bytes, c.answer) << c.command;
    }
  }
  std::remove(wave.c_str());
}

// A wave file of `frames` silent 16-bit mono frames at `rate` per second.
void WriteWave(const std::string& path, uint32_t rate, uint32_t frames) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // For 8000 frames per second and 4000 frames: data is 8000 bytes, riff is 8036 (the 36 header
  // bytes after the riff field plus data), and byteRate is 16000. Fields are written in host byte
  // order.
  const uint32_t data = frames * 2, riff = 36 + data, fmtSize = 16, byteRate = rate * 2;
  const uint16_t pcm = 1, channels = 1, align = 2, bits = 16;
  std::fwrite("RIFF", 1, 4, f), std::fwrite(&riff, 4, 1, f), std::fwrite("WAVEfmt ", 1, 8, f);
  std::fwrite(&fmtSize, 4, 1, f), std::fwrite(&pcm, 2, 1, f), std::fwrite(&channels, 2, 1, f);
  std::fwrite(&rate, 4, 1, f), std::fwrite(&byteRate, 4, 1, f), std::fwrite(&align, 2, 1, f);
  std::fwrite(&bits, 2, 1, f), std::fwrite("data", 1, 4, f), std::fwrite(&data, 4, 1, f);
  const std::vector<char> silence(data, 0);
  std::fwrite(silence.data(), 1, silence.size(), f);
  std::fclose(f);
}

// 4000 frames at 8000 per second last 500 ms, and in the samples time format the length reads
// 4000. "ms" switches back to milliseconds. Each command must return 0 and give exactly the listed
// answer.
TEST(Shims, MciStatusLengthAndPosition) {
  const std::string wave = std::filesystem::temp_directory_path() / "basil_mci_length.wav";
  WriteWave(wave, 8000, 4000);  // half a second
  ShimFunction mci = FindShim("winmm", "mciSendStringA");
  ASSERT_NE(mci, nullptr);
  struct Case { std::string command; const char* answer; };
  const Case cases[] = {
      {"open \"" + wave + "\" alias clip", "1"},
      {"status clip length", "500"},
      {"status clip position", "0"},
      {"status clip time format", "milliseconds"},
      {"set clip time format samples", ""},
      {"status clip length", "4000"},
      {"set clip time format ms", ""},
      // played to its end: the position is the length, the mode stopped
      {"play clip wait", ""},
      {"status clip position", "500"},
      {"status clip mode", "stopped"},
      {"close clip", ""},
  };
  for (const Case& c : cases) {
    TextArg command(c.command), answer(std::string(31, ' '));
    ShimArg args[] = {command.arg, answer.arg, Number(32), Number(0)};
    EXPECT_EQ(mci(std::span<ShimArg>(args)).integer, 0) << c.command;
    EXPECT_STREQ(answer.bytes, c.answer) << c.command;
  }
  std::remove(wave.c_str());
}

}  // namespace
}  // namespace basil
