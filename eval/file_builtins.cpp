// Built-in functions that read the file system and the clock: existence
// tests, the current directory, the one process-wide directory search, the
// tick count and the date and time texts.
#include "engine/convert.h"
#include "eval/evaluate.h"
#include "platform/files.h"

namespace basil {
namespace {

void PushText(EvalStack& s, const std::string& text) { s.PushStr(Str(text)); }

void FileExistsFn(Runtime& rt, EvalStack& s) { s.PushNum(FileExists(EvaluateString(rt).view()) ? 1 : 0); }
void DirectoryExistsFn(Runtime& rt, EvalStack& s) {
  s.PushNum(DirectoryExists(EvaluateString(rt).view()) ? 1 : 0);
}
void CurrentDirectoryFn(Runtime&, EvalStack& s) { PushText(s, CurrentDirectory()); }

// 76: mask, attribute bits (Round, low 8 bits).
void FirstFile(Runtime& rt, EvalStack& s) {
  const Str mask = EvaluateString(rt);
  const int attributes = RoundInt32(EvaluateNumber(rt)) & 0xFF;
  PushText(s, FindFirst(mask.view(), attributes));
}
void NextFile(Runtime&, EvalStack& s) { PushText(s, FindNext()); }
void FoundName(Runtime&, EvalStack& s) { PushText(s, FoundRecord().name); }
void FoundTime(Runtime&, EvalStack& s) { PushText(s, FoundTimeText()); }
void FoundSize(Runtime&, EvalStack& s) { s.PushNum(FoundRecord().size); }
void FoundAttributes(Runtime&, EvalStack& s) { s.PushNum(FoundRecord().attributes); }
void FoundShortName(Runtime&, EvalStack& s) { PushText(s, FoundRecord().shortName); }
void FoundDate(Runtime&, EvalStack& s) { PushText(s, FoundDateText()); }
// The packed stamp as the platform's signed 32-bit field holds it.
void FoundStamp(Runtime&, EvalStack& s) { s.PushNum(static_cast<int32_t>(FoundRecord().packedTime)); }

// 37: the millisecond tick count as a signed 32-bit number, in seconds.
void SecondsSinceStart(Runtime&, EvalStack& s) { s.PushNum(TickCountMs() * 0.001); }
void DateText(Runtime&, EvalStack& s) { PushText(s, LocalDateText()); }
void TimeText(Runtime&, EvalStack& s) { PushText(s, LocalTimeText()); }

}  // namespace

void RegisterFileBuiltins() {
  gBuiltins[22] = FileExistsFn;
  gBuiltins[23] = DirectoryExistsFn;
  gBuiltins[37] = SecondsSinceStart;
  gBuiltins[41] = CurrentDirectoryFn;
  gBuiltins[56] = DateText;
  gBuiltins[57] = TimeText;
  gBuiltins[76] = FirstFile;
  gBuiltins[77] = NextFile;
  gBuiltins[78] = FoundName;
  gBuiltins[79] = FoundTime;
  gBuiltins[80] = FoundSize;
  gBuiltins[81] = FoundAttributes;
  gBuiltins[82] = FoundShortName;
  gBuiltins[83] = FoundDate;
  gBuiltins[84] = FoundStamp;
}

}  // namespace basil
