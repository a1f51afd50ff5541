// The system libraries of the platform programs were written for, served by
// the engine itself: each function a program may declare from them is a
// small C++ function here, written from what the function is documented to
// do. Library names match without regard to case, with or without ".dll".
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace basil {

// One argument as the shim sees it.
struct ShimArg {
  uint8_t kind = 3;        // the call's argument kind: 0 text, 1-7 numbers, 68/71 records
  int32_t value = 0;       // the integer passed (numbers rounded and reduced as for a native call)
  double number = 0;       // the number as evaluated (single and double arguments)
  void* address = nullptr; // text and records: their bytes; numbers: the value taken as an address
  size_t length = 0;       // text: its length (a shim writes text only within it)

  const char* text() const { return static_cast<const char*>(address); }
  // A text argument's characters; any other argument as a program address.
  char* chars() const { return static_cast<char*>(address); }
};

struct ShimResult {
  int32_t integer = 0;
  double real = 0;
  std::string text;  // a text result (read when the call asks for one)
};

using ShimFunction = ShimResult (*)(std::span<ShimArg> args);

// The shim library's canonical name ("kernel32", ...) for a library name a
// program gives, or "" when no shim library has that name.
std::string ShimLibraryName(std::string_view requested);
// The library's function, or nullptr when the table has none.
ShimFunction FindShim(std::string_view library, std::string_view function);

// The groups of the table, each in its own file.
struct ShimEntry {
  const char* library;
  const char* name;
  ShimFunction function;
};
std::span<const ShimEntry> KernelShims();
std::span<const ShimEntry> RegistryShims();
std::span<const ShimEntry> ShellShims();
std::span<const ShimEntry> UserShims();
std::span<const ShimEntry> WinmmShims();
// Groups the engine adds from outside platform/ (the functions that act on
// the program's own windows); looked up after the ones above.
void AddShims(std::span<const ShimEntry> group);

}  // namespace basil
