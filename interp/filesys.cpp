// File-system statements on Windows-style names (platform/files.h):
// directories, drives, deleting and renaming files, and writing an embedded
// resource out to a file. Failures are ignored, except that a failed change
// of directory or drive is a run-time error.
#include "engine/convert.h"
#include "engine/resource.h"
#include "eval/evaluate.h"
#include "interp/dispatch.h"
#include "platform/files.h"

namespace basil {
namespace {

// 27: makes the path the current directory.
bool ChangeDirectoryStatement(Runtime& rt) {
  Str path = EvaluateString(rt);
  if (!rt.sandboxed && !ChangeDirectory(path)) Fail("I/O error: cannot change the current directory to '%s'", path.c_str());
  return true;
}

// 28: makes the drive named by the first two characters the current drive.
bool ChangeDriveStatement(Runtime& rt) {
  Str path = EvaluateString(rt);
  std::string_view drive = path.view().substr(0, 2);
  if (!rt.sandboxed && !ChangeDrive(drive)) Fail("I/O error: cannot change to drive '%.*s'", static_cast<int>(drive.size()), drive.data());
  return true;
}

// 29, 30, 31: one name; the result is ignored.
template <bool (*Operation)(std::string_view)> bool OnName(Runtime& rt) {
  Str name = EvaluateString(rt);
  if (!rt.sandboxed) Operation(name);
  return true;
}

bool RenameFileStatement(Runtime& rt) {
  Str from = EvaluateString(rt);
  Str to = EvaluateString(rt);
  if (!rt.sandboxed) RenameFile(from, to);
  return true;
}

// 61: resource position (an image position such as the resource-position
// function gives), file name: the resource's bytes go to the file through
// the scratch stream.
bool SaveResource(Runtime& rt) {
  int64_t position = TruncInt32(EvaluateNumber(rt));
  Str name = EvaluateString(rt);
  std::string_view bytes = ResourceAt(rt, position);
  rt.scratch.Truncate(0);
  rt.scratch.Append(bytes.data(), static_cast<int64_t>(bytes.size()));
  if (!rt.sandboxed) WriteWholeFile(name, bytes);
  return true;
}

}  // namespace

void RegisterFileStatements() {
  gKeywords[27] = ChangeDirectoryStatement;
  gKeywords[28] = ChangeDriveStatement;
  gKeywords[29] = OnName<MakeDirectory>;
  gKeywords[30] = OnName<RemoveDirectory>;
  gKeywords[31] = OnName<DeleteFile>;
  gKeywords[34] = RenameFileStatement;
  gKeywords[61] = SaveResource;
}

}  // namespace basil
