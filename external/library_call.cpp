// Library calls: the operands as the image holds them, marshalled into a
// native call (through platform/native_call) or a shim, with the results and
// the copy-back rules of the language.
#include "external/library_call.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "console/dialog.h"
#include "engine/convert.h"
#include "engine/lowmem.h"
#include "engine/rawmem.h"
#include "engine/reader.h"
#include "eval/evaluate.h"
#include "eval/numtext.h"
#include "interp/calls.h"
#include "interp/dispatch.h"
#include "events/dispatch.h"
#include "external/callbacks.h"
#include "external/libraries.h"
#include "objects/notify_icons.h"
#include "objects/rectangles.h"
#include "objects/registry.h"
#include "platform/native_call.h"

namespace basil {
namespace {

// The general form keeps at most this many argument records per call.
constexpr int kMaxArguments = 20;
constexpr int kRectangleKind = 68, kNotifyIconKind = 71;

// One argument as read: the number and the text of an expression, or a
// record reference's id.
struct CallArg {
  uint8_t kind = 0;
  double number = 0;
  Str text;
  int32_t id = 0;
};

std::string_view ReadName(Runtime& rt) {
  const int16_t length = ReadI16(rt);
  if (length < 0 || length > rt.size - rt.pos) Fail("Library call name runs past the end of the program");
  std::string_view name(reinterpret_cast<const char*>(rt.code + rt.pos), static_cast<size_t>(length));
  rt.pos += length;
  return name;
}

int ArgumentCount(int count) { return count <= 200 ? count : 255 - count; }
bool Inline(int count) { return count <= 2; }

void ReadGeneralArg(Runtime& rt, CallArg& a) {
  a.kind = ReadByte(rt);
  if (a.kind < 30) {
    EvaluateExpression(rt, a.number, a.text);
    return;
  }
  a.id = ReadI16(rt);
  if (a.id == -1) a.id = rt.TypeId(int64_t{rt.depth} - 1, ReadByte(rt));
}

// Reads and evaluates the arguments of a call that is not made.
void DiscardArguments(Runtime& rt, int count) {
  CallArg a;
  const int n = ArgumentCount(count);
  for (int i = 0; i < n; ++i) {
    if (Inline(count)) {
      ReadByte(rt);
      EvaluateExpression(rt, a.number, a.text);
    } else {
      ReadGeneralArg(rt, a);
    }
  }
}

void ReportMissing(Runtime& rt, const char* what, std::string_view name, CallForm form) {
  std::string text = what;
  if (form == CallForm::kExpression) text += '\r';
  text += name;
  ShowProgramDialog(rt, SimpleMessage(text, ProgramTitle(rt)));
}

bool Tracing() {
  static const bool on = [] {
    const char* v = std::getenv("BASIL_DLL_TRACE");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return on;
}

// Text a native function may write into: an empty text still gets a zero
// byte of its own.
char* EmptyText() {
  static char* bytes = static_cast<char*>(LowAlloc(16));
  std::memset(bytes, 0, 16);
  return bytes;
}

// A general-form record reference: the record's bytes.
void* RecordAddress(Runtime& rt, const CallArg& a) {
  Object& o = ObjectAt(rt, a.kind, a.id);
  if (a.kind == kRectangleKind && o.cls == kRectangleKind) return static_cast<Rectangle&>(o).fields;
  if (a.kind == kNotifyIconKind && o.cls == kNotifyIconKind) return static_cast<NotifyIcon&>(o).bytes;
  Fail("Argument kind %d cannot be passed to a library function", a.kind);
}

// The integer a general-form numeric argument passes: Round, reduced to
// the kind's width, then taken as a 32-bit value.
int32_t GeneralInteger(const CallArg& a) {
  const int32_t v = RoundInt32(a.number);
  switch (a.kind) {
    case kByte: return static_cast<uint8_t>(v);
    case kShort: return static_cast<int16_t>(v);
    case kWord: return static_cast<uint16_t>(v);
    default: return v;
  }
}

struct Marshalled {
  std::array<NativeArg, kMaxArguments> native;
  std::array<ShimArg, kMaxArguments> shim;
};

// Fills argument i for both call paths; false when the inline forms do not
// accept the kind.
bool Marshal(Runtime& rt, CallArg& a, bool inlineForm, NativeArg& n, ShimArg& s) {
  s.kind = a.kind;
  s.number = a.number;
  if (a.kind == kString) {
    char* chars;
    if (a.text.empty()) {
      chars = EmptyText();
    } else if (inlineForm) {
      chars = const_cast<char*>(a.text.data());  // the text's own characters
    } else {  // a fresh copy the library may keep
      chars = static_cast<char*>(LowAlloc(a.text.size() + 1));
      std::memcpy(chars, a.text.data(), a.text.size() + 1);
    }
    n.type = NativeArg::kPointer;
    n.pointer = chars;
    s.address = chars;
    s.length = a.text.size();
    s.value = static_cast<int32_t>(reinterpret_cast<uintptr_t>(chars));
    return true;
  }
  if (inlineForm) {
    if (a.kind == kDouble) {
      n.type = NativeArg::kDouble;
      n.real = a.number;
      return true;
    }
    if (a.kind < kShort || a.kind > kDword) return false;
    s.value = RoundInt32(a.number);
  } else if (a.kind == kSingle || a.kind == kDouble) {
    n.type = a.kind == kSingle ? NativeArg::kFloat : NativeArg::kDouble;
    n.real = a.kind == kSingle ? static_cast<double>(static_cast<float>(a.number)) : a.number;
    return true;
  } else if (a.kind >= kByte && a.kind <= kDword) {
    s.value = GeneralInteger(a);
  } else {
    void* record = RecordAddress(rt, a);
    n.type = NativeArg::kPointer;
    n.pointer = record;
    s.address = record;
    s.value = static_cast<int32_t>(reinterpret_cast<uintptr_t>(record));
    return true;
  }
  n.type = NativeArg::kInt;
  n.integer = s.value;  // sign-extended: exact for addresses below 2 GiB
  s.address = ProgramAddress(s.value);
  return true;
}

// How a result is read: by the result kind for the inline forms, always a
// signed 32-bit integer in the general form.
enum class ReadAs { kNone, kInt32, kLow16, kDouble, kText };

ReadAs ResultReading(CallForm form, int count, int resultKind) {
  if (form == CallForm::kStatement || !Inline(count)) return ReadAs::kInt32;
  switch (resultKind) {
    case kString: return ReadAs::kText;
    case kShort: case kWord: return count == 0 ? ReadAs::kLow16 : ReadAs::kInt32;
    case kLong: case kDword: return ReadAs::kInt32;
    case kDouble: return ReadAs::kDouble;
    default: return ReadAs::kNone;  // byte, single and unknown kinds: no call
  }
}

void Trace(int32_t handle, std::string_view function, std::span<const CallArg> args, const Str& text,
           double number, bool isText) {
  std::string line(LibraryName(handle));
  line += '!';
  line += function;
  line += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += ", ";
    if (args[i].kind == kString) line += "\"" + args[i].text.str() + "\"";
    else if (args[i].kind >= 30) line += "#" + std::to_string(args[i].id);
    else line += GeneralText(args[i].number);
  }
  line += ") -> ";
  line += isText ? "\"" + text.str() + "\"" : GeneralText(number);
  std::fprintf(stderr, "%s\n", line.c_str());
}

void CopyBack(Runtime& rt, std::span<const CallArg> args) {
  const size_t need = static_cast<size_t>(rt.depth) * kFrameSlots + args.size();
  while (rt.numFrames.size() < need) {
    rt.numFrames.resize(rt.numFrames.size() + 12, 0.0);
    rt.typeFrames.resize(rt.typeFrames.size() + 36, 0);
  }
  while (rt.strFrames.size() < need) rt.strFrames.resize(rt.strFrames.size() + 12);
  for (size_t i = 0; i < args.size(); ++i) {
    rt.StrSlot(rt.depth, static_cast<int>(i)) = args[i].text;
    rt.NumSlot(rt.depth, static_cast<int>(i)) = args[i].number;
  }
}

}  // namespace

void RunLibraryCall(Runtime& rt, CallForm form, double& number, Str& text) {
  number = 0;
  text.Clear();
  const std::string_view library = ReadName(rt);
  int32_t handle = 0;
  if (!rt.sandboxed) {
    handle = RequestLibrary(rt, library, form == CallForm::kExpression);
    if (!handle && form == CallForm::kStatement) {
      ReportMissing(rt, "Can't find library ", library, form);
      ReadName(rt);
      DiscardArguments(rt, ReadByte(rt));
      return;
    }
  }
  const std::string_view function = ReadName(rt);
  const int count = ReadByte(rt);
  const int resultKind = form == CallForm::kExpression ? ReadByte(rt) : static_cast<int>(kLong);
  LibraryFunction f;
  if (!rt.sandboxed) {
    if (!handle) ReportMissing(rt, "Can't find library ", library, form);
    else if (!(f = FindLibraryFunction(handle, function))) ReportMissing(rt, "Can't find function ", function, form);
  }
  if (!f) {
    DiscardArguments(rt, count);
    return;
  }
  const int n = ArgumentCount(count);
  if (n > kMaxArguments)
    Fail("A library call passes at most %d arguments; this one has %d", kMaxArguments, n);

  std::array<CallArg, kMaxArguments> args;
  Marshalled m;
  bool accepted = true;
  for (int i = 0; i < n; ++i) {
    if (Inline(count)) {
      args[i].kind = ReadByte(rt);
      EvaluateExpression(rt, args[i].number, args[i].text);
    } else {
      ReadGeneralArg(rt, args[i]);
    }
  }
  for (int i = 0; i < n && accepted; ++i) accepted = Marshal(rt, args[i], Inline(count), m.native[i], m.shim[i]);
  const ReadAs reading = ResultReading(form, count, resultKind);
  const std::span<const CallArg> used(args.data(), static_cast<size_t>(n));

  if (accepted && reading != ReadAs::kNone) {
    if (f.shim) {
      ShimResult r = f.shim(std::span<ShimArg>(m.shim.data(), static_cast<size_t>(n)));
      switch (reading) {
        case ReadAs::kText: text = Str(r.text); break;
        case ReadAs::kDouble: number = r.real; break;
        case ReadAs::kLow16: number = static_cast<uint16_t>(r.integer); break;
        default: number = r.integer; break;
      }
    } else {
      const NativeResult kind = reading == ReadAs::kText     ? NativeResult::kPointer
                                : reading == ReadAs::kDouble ? NativeResult::kDouble
                                                             : NativeResult::kInt32;
      const NativeReturn r =
          CallNative(f.native, std::span<const NativeArg>(m.native.data(), static_cast<size_t>(n)), kind);
      switch (reading) {
        case ReadAs::kText: text = r.pointer ? TextAtAddress(r.pointer) : Str(); break;
        case ReadAs::kDouble: number = r.real; break;
        case ReadAs::kLow16: number = static_cast<uint16_t>(r.integer); break;
        default: number = r.integer; break;
      }
    }
    // An error that must not be lost inside a callback surfaces here,
    // once the library has returned.
    if (ErrorParked()) RethrowParkedError();
    if (Tracing()) Trace(handle, function, used, text, number, reading == ReadAs::kText);
  }
  CopyBack(rt, used);
}

namespace {

// Sub-opcode 19: the statement form; sub-opcode 20: the expression form's
// executor with its result dropped. Both end with the copy-back check.
template <CallForm kForm>
bool LibraryCallStatement(Runtime& rt) {
  double number;
  Str text;
  RunLibraryCall(rt, kForm, number, text);
  CopyBackBlock(rt);
  return true;
}

// Token 17: the evaluator's result kind, then the call. Kind 1 (and any
// kind that names no result) ends the token at once, as for user functions.
void LibraryCallToken(Runtime& rt, EvalStack& s) {
  const int kind = ReadByte(rt);
  if (kind != kString && (kind < kShort || kind > kDouble)) return;
  double number;
  Str text;
  RunLibraryCall(rt, CallForm::kExpression, number, text);
  switch (kind) {
    case kString: s.PushStr(std::move(text)); break;
    case kShort: s.PushNum(static_cast<int16_t>(RoundInt32(number))); break;
    case kWord: s.PushNum(static_cast<uint16_t>(RoundInt32(number))); break;
    case kLong: case kDword: s.PushNum(RoundInt32(number)); break;
    default: s.PushNum(number); break;
  }
  CopyBackBlock(rt);
}

// Function 106: handler position and arity read from the image.
void CallbackAddressFunction(Runtime& rt, EvalStack& s) {
  const int32_t handler = ReadI32(rt);
  const int arity = ReadByte(rt);
  s.PushNum(rt.sandboxed ? 0 : RegisterCallback(rt, handler, arity));
}

// Function 108: the handle of a library already requested.
void LibraryHandleFunction(Runtime& rt, EvalStack& s) {
  const Str name = EvaluateString(rt);
  s.PushNum(ListedLibrary(rt, name.view()));
}

}  // namespace

void RegisterLibraryStatements() {
  gKeywords[19] = LibraryCallStatement<CallForm::kStatement>;
  gKeywords[20] = LibraryCallStatement<CallForm::kExpression>;
}

void RegisterLibraryTokens() {
  gTokens[17] = LibraryCallToken;
  gBuiltins[106] = CallbackAddressFunction;
  gBuiltins[108] = LibraryHandleFunction;
}

}  // namespace basil
