// kernel32: memory moves, global memory, the performance counter, private
// profile files, the tick count, sleeping and handles.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/error.h"
#include "engine/lowmem.h"
#include "engine/rawmem.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/shim_args.h"

namespace basil {
namespace {

using Args = std::span<ShimArg>;

// Arguments a program left out read as 0.
const ShimArg& At(Args a, size_t i) {
  static const ShimArg none{};
  return i < a.size() ? a[i] : none;
}

// --- Memory.

// RtlMoveMemory(destination, source, length): overlapping ranges move as a
// whole; a text destination takes no more than its length.
ShimResult MoveMemory(Args a) {
  const int32_t length = At(a, 2).value;
  if (length < 0) Fail("RtlMoveMemory: negative length %d", length);
  size_t n = static_cast<size_t>(length);
  if (At(a, 0).kind == 0) n = std::min(n, At(a, 0).length);
  CheckedCopy(At(a, 0).address, At(a, 1).address, n);
  return {};
}

// RtlZeroMemory / RtlFillMemory.
ShimResult ZeroMemory(Args a) {
  const int32_t length = At(a, 1).value;
  if (length < 0) Fail("RtlZeroMemory: negative length %d", length);
  size_t n = static_cast<size_t>(length);
  if (At(a, 0).kind == 0) n = std::min(n, At(a, 0).length);
  CheckedFill(At(a, 0).address, 0, n);
  return {};
}

ShimResult StringLength(Args a) {
  if (At(a, 0).kind == 0) return Int(static_cast<int32_t>(std::strlen(At(a, 0).text())));
  if (At(a, 0).value == 0) return Int(0);
  return Int(static_cast<int32_t>(TextAtAddress(At(a, 0).address).size()));
}

// lstrcpyA(destination, source): returns the destination.
ShimResult StringCopy(Args a) {
  const std::string text = ShimTextOr(At(a, 1));
  std::string bytes = text + '\0';
  ShimWrite(At(a, 0), bytes.data(), bytes.size());
  return Int(At(a, 0).value);
}

// Global memory: handles are the blocks' addresses in low memory, so
// GlobalLock returns the handle itself.
std::unordered_map<int32_t, size_t>& GlobalBlocks() {
  static std::unordered_map<int32_t, size_t> blocks;
  return blocks;
}

ShimResult GlobalAlloc(Args a) {
  const int32_t size = At(a, 1).value;
  if (size < 0) return Int(0);
  const size_t bytes = std::max<size_t>(static_cast<size_t>(size), 1);
  void* block = LowAlloc(bytes);
  std::memset(block, 0, bytes);
  const auto handle = static_cast<int32_t>(reinterpret_cast<uintptr_t>(block));
  GlobalBlocks()[handle] = bytes;
  return Int(handle);
}

ShimResult GlobalLock(Args a) {
  return Int(GlobalBlocks().count(At(a, 0).value) ? At(a, 0).value : 0);
}

ShimResult GlobalUnlock(Args) { return Int(0); }  // no lock count: unlocked at once

ShimResult GlobalFree(Args a) {
  auto& blocks = GlobalBlocks();
  auto it = blocks.find(At(a, 0).value);
  if (it == blocks.end()) return Int(At(a, 0).value);  // failure returns the handle
  LowFree(ProgramAddress(it->first), it->second);
  blocks.erase(it);
  return Int(0);
}

ShimResult GlobalSize(Args a) {
  auto it = GlobalBlocks().find(At(a, 0).value);
  return Int(it == GlobalBlocks().end() ? 0 : static_cast<int32_t>(it->second));
}

// --- Time.

int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// The counter runs at 10 MHz; both write an 8-byte integer.
ShimResult PerformanceCounter(Args a) {
  const int64_t ticks = MonotonicNs() / 100;
  ShimWrite(At(a, 0), &ticks, sizeof ticks);
  return Int(1);
}

ShimResult PerformanceFrequency(Args a) {
  const int64_t hz = 10000000;
  ShimWrite(At(a, 0), &hz, sizeof hz);
  return Int(1);
}

ShimResult TickCount(Args) {
  return Int(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(MonotonicNs() / 1000000))));
}

ShimResult Sleep(Args a) {
  const int32_t ms = At(a, 0).value;
  if (ms > 0) usleep(static_cast<useconds_t>(std::min(ms, 1000000)) * 1000);
  return {};
}

ShimResult CloseHandle(Args) { return Int(1); }

// --- Private profile files.

IniFile ReadProfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return IniFile(text.str());
}

// A list of names as the profile functions return it: each name ends with
// a zero byte, the list with one more; cut lists still end with two.
size_t ReturnList(const ShimArg& buffer, int32_t size, const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& n : names) list += n + '\0';
  if (size < 2) return 0;
  const size_t room = static_cast<size_t>(size) - 1;
  if (list.size() > room) {
    list.resize(room - 1);
    list += '\0';
  }
  list += '\0';
  ShimWrite(buffer, list.data(), list.size());
  return list.size() - 1;
}

// GetPrivateProfileStringA(section, key, default, buffer, size, file).
ShimResult GetProfileString(Args a) {
  const std::optional<std::string> section = ShimText(At(a, 0)), key = ShimText(At(a, 1));
  const std::string path = ProfilePath(ShimTextOr(At(a, 5)));
  const IniFile ini = path.empty() ? IniFile() : ReadProfile(path);
  const int32_t size = At(a, 4).value;
  if (!section) return Int(static_cast<int32_t>(ReturnList(At(a, 3), size, ini.Sections())));
  if (!key) return Int(static_cast<int32_t>(ReturnList(At(a, 3), size, ini.Keys(*section))));
  std::string value;
  if (auto found = ini.Value(*section, *key)) {
    value = *found;
  } else {
    value = ShimTextOr(At(a, 2));
    while (!value.empty() && value.back() == ' ') value.pop_back();
  }
  return Int(static_cast<int32_t>(ShimReturnText(At(a, 3), size, value)));
}

// GetPrivateProfileIntA(section, key, default, file).
ShimResult GetProfileInt(Args a) {
  const std::string path = ProfilePath(ShimTextOr(At(a, 3)));
  const IniFile ini = path.empty() ? IniFile() : ReadProfile(path);
  const auto value = ini.Value(ShimTextOr(At(a, 0)), ShimTextOr(At(a, 1)));
  if (!value) return Int(At(a, 2).value);
  return Int(static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10)));
}

// WritePrivateProfileStringA(section, key, value, file): no key removes the
// section, no value removes the key.
ShimResult WriteProfileString(Args a) {
  const std::optional<std::string> section = ShimText(At(a, 0)), key = ShimText(At(a, 1)),
                                   value = ShimText(At(a, 2));
  const std::string path = ProfilePath(ShimTextOr(At(a, 3)));
  if (path.empty() || !section) return Int(0);
  IniFile ini = ReadProfile(path);
  if (!key) ini.RemoveSection(*section);
  else if (!value) ini.RemoveKey(*section, *key);
  else ini.Set(*section, *key, *value);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ini.Text();
  return Int(out.good() ? 1 : 0);
}

const ShimEntry kKernel[] = {
    {"kernel32", "RtlMoveMemory", MoveMemory},
    {"kernel32", "RtlZeroMemory", ZeroMemory},
    {"kernel32", "QueryPerformanceCounter", PerformanceCounter},
    {"kernel32", "QueryPerformanceFrequency", PerformanceFrequency},
    {"kernel32", "GlobalAlloc", GlobalAlloc},
    {"kernel32", "GlobalFree", GlobalFree},
    {"kernel32", "GlobalLock", GlobalLock},
    {"kernel32", "GlobalUnlock", GlobalUnlock},
    {"kernel32", "GlobalSize", GlobalSize},
    {"kernel32", "GetPrivateProfileStringA", GetProfileString},
    {"kernel32", "WritePrivateProfileStringA", WriteProfileString},
    {"kernel32", "GetPrivateProfileIntA", GetProfileInt},
    {"kernel32", "CloseHandle", CloseHandle},
    {"kernel32", "GetTickCount", TickCount},
    {"kernel32", "lstrlenA", StringLength},
    {"kernel32", "lstrlen", StringLength},
    {"kernel32", "lstrcpyA", StringCopy},
    {"kernel32", "Sleep", Sleep},
};

}  // namespace

std::span<const ShimEntry> KernelShims() { return kKernel; }

}  // namespace basil
