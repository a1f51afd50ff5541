// System statements: sleeping, other programs, environment variables,
// command-line parameters, the message queue, window messages and cursors,
// and the library lists.
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/convert.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "eval/strfuncs.h"
#include "interp/dispatch.h"
#include "events/pump.h"
#include "objects/layer.h"
#include "objects/window_messages.h"
#include "platform/desktop.h"
#include "platform/process.h"

namespace basil {
namespace {

// Far more parameters than a command line holds; keeps a wild index from
// asking for gigabytes.
constexpr int32_t kMaxParameters = 1 << 20;

int32_t EvaluateInt(Runtime& rt) { return TruncInt32(EvaluateNumber(rt)); }

// Sub-opcode 13: suspends the process for Trunc(seconds * 1000) ms; nothing
// else runs meanwhile.
bool SleepSeconds(Runtime& rt) {
  int32_t ms = TruncInt32(EvaluateNumber(rt) * 1000);
  if (ms <= 0 || rt.sandboxed) return true;
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return true;
}

// 32: runs the command line and waits until it has ended.
bool RunProgram(Runtime& rt) {
  Str command = EvaluateString(rt);
  if (!rt.sandboxed) RunCommand(command);
  return true;
}

// 33: starts the command line and goes on at once.
bool ExecuteCommand(Runtime& rt) {
  Str command = EvaluateString(rt);
  if (!rt.sandboxed) StartCommand(command);
  return true;
}

// 38: lets pending work happen: posted messages, the window layer's
// events and timers, ended child processes.
bool ProcessMessages(Runtime& rt) {
  if (!rt.sandboxed) basil::ProcessMessages(rt);
  return true;
}

// 42: window handle, message number; 47, 48: window handle, message and its
// two parameters. Handles that are not the engine's own windows are ignored.
bool DropMessage(Runtime& rt) {
  const int32_t window = EvaluateInt(rt);
  const int32_t message = EvaluateInt(rt);
  DropWindowMessage(rt, window, message);
  return true;
}

template <bool Post> bool WindowMessage(Runtime& rt) {
  int32_t v[4];
  for (int32_t& x : v) x = EvaluateInt(rt);
  if (rt.sandboxed) return true;
  if (Post) PostWindowMessage(rt, v[0], v[1], v[2], v[3]);
  else SendWindowMessage(rt, v[0], v[1], v[2], v[3]);
  return true;
}

// 26: the application-wide cursor (low 16 bits, signed).
bool SetScreenCursor(Runtime& rt) {
  const int16_t cursor = static_cast<int16_t>(EvaluateInt(rt));
  SetApplicationCursor(cursor);
  if (const BasilGui* gui = OpenLayer()) gui->desktop.set_app_cursor(cursor);
  return true;
}

// 67: registers a cursor handle under a cursor number.
bool SetScreenCursorImage(Runtime& rt) {
  int32_t number = EvaluateInt(rt);
  SetCursorHandle(number, EvaluateInt(rt));
  return true;
}

// 58: "NAME=value", or "NAME value" when there is no "=". Both parts end at
// a zero byte as the platform takes them; an empty name sets nothing.
bool SetEnvironment(Runtime& rt) {
  Str text = EvaluateString(rt);
  std::string_view all = text.view();
  size_t split = all.find('=');
  if (split == all.npos) split = all.find(' ');
  std::string name(split == all.npos ? std::string_view() : all.substr(0, split));
  std::string value(split == all.npos ? all : all.substr(split + 1));
  name.resize(std::strlen(name.c_str()));
  value.resize(std::strlen(value.c_str()));
  if (!name.empty() && !rt.sandboxed) setenv(name.c_str(), value.c_str(), 1);
  return true;
}

// 62: sets parameter Trunc(n), appending empty items until it exists.
bool SetParameter(Runtime& rt) {
  int32_t n = EvaluateInt(rt);
  Str text = EvaluateString(rt);
  if (n < 0 || n >= kMaxParameters) Fail("Parameter %d is outside 0-%d", n, kMaxParameters - 1);
  if (static_cast<size_t>(n) >= rt.parameters.size()) rt.parameters.resize(static_cast<size_t>(n) + 1);
  rt.parameters[static_cast<size_t>(n)] = text;
  return true;
}

// 70: drops a library from the library lists (matched without regard to
// case); the library stays loaded and is no longer released at shut-down.
bool ForgetLibrary(Runtime& rt) {
  std::string name = UpperCase(EvaluateString(rt).view());
  for (size_t i = 0; i < rt.libraryNames.size(); ++i) {
    if (UpperCase(rt.libraryNames[i].view()) != name) continue;
    rt.libraryNames.erase(rt.libraryNames.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < rt.libraryHandles.size())
      rt.libraryHandles.erase(rt.libraryHandles.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  return true;
}

}  // namespace

void RegisterSystemStatements() {
  gKeywords[13] = SleepSeconds;
  gKeywords[26] = SetScreenCursor;
  gKeywords[32] = RunProgram;
  gKeywords[33] = ExecuteCommand;
  gKeywords[38] = ProcessMessages;
  gKeywords[42] = DropMessage;
  gKeywords[47] = WindowMessage<false>;
  gKeywords[48] = WindowMessage<true>;
  gKeywords[58] = SetEnvironment;
  gKeywords[62] = SetParameter;
  gKeywords[67] = SetScreenCursorImage;
  gKeywords[70] = ForgetLibrary;
}

}  // namespace basil
