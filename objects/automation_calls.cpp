#include "objects/automation_calls.h"

#include <cctype>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "engine/error.h"
#include "objects/classes.h"
#include "objects/object.h"
#include "objects/registry.h"

namespace basil {
namespace {

using automation::Value;

Automated& AsAutomated(Object& o) {
  auto* a = dynamic_cast<Automated*>(&o);
  if (!a) Fail("Invalid class typecast");
  return *a;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A class identifier in braces ({8-4-4-4-12} hexadecimal digits) into its
// 16 bytes and back to its canonical text; false when it is malformed.
bool ParseClassId(std::string_view text, std::array<uint8_t, 16>* id, std::string* canonical) {
  static constexpr char kShape[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  if (text.size() != sizeof kShape - 1) return false;
  std::string digits;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kShape[i] != 'X') {
      if (text[i] != kShape[i]) return false;
    } else if (HexDigit(text[i]) < 0) {
      return false;
    } else {
      digits += text[i];
    }
  }
  // The first three groups are stored as little-endian numbers.
  auto byte = [&](int k) { return static_cast<uint8_t>(HexDigit(digits[2 * k]) * 16 + HexDigit(digits[2 * k + 1])); };
  static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int k = 0; k < 16; ++k) (*id)[kOrder[k]] = byte(k);
  canonical->clear();
  for (size_t i = 0; i < text.size(); ++i)
    *canonical += kShape[i] == 'X' ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))) : text[i];
  return true;
}

// The name a creation uses: a class identifier in braces is stored and
// given back as its canonical text.
bool ServerName(Automated& a, std::string_view given, std::string* name, std::string* error) {
  if (!given.starts_with('{')) {
    *name = std::string(given);
    return true;
  }
  if (!ParseClassId(given, &a.classId, name)) {
    *error = "Invalid class string";
    return false;
  }
  return true;
}

automation::DispatchRef MakeServer(MemberCall& c, Automated& a, int nameArg, bool attach, std::string* error) {
  std::string name;
  const bool onMachine = c.row.code == 5 && !attach;
  if (c.rt.sandboxed) {
    *error = "Automation is not available in a sandboxed run";
    return nullptr;
  }
  if (!ServerName(a, c.Text(nameArg).view(), &name, error)) return nullptr;
  if (attach) return automation::Attach(name, error);
  if (onMachine) return automation::CreateOn(c.Text(0).view(), name, error);
  return automation::Create(name, error);
}

const automation::Dispatch& Server(Automated& a) {
  if (!a.dispatch) Fail("The automation object holds no server");
  return *a.dispatch;
}

// An argument as the argument list passes it: a text, a number with a
// fractional part as a double, any other number as a 32-bit integer. A
// whole number beyond the 32-bit range goes as a double: truncating it
// would pass another number than the program gave.
Value ArgumentOf(const Operand& o) {
  Value v;
  if (o.isText) {
    v.kind = Value::kText;
    v.text = std::string(o.text.view());
  } else if (o.num == std::trunc(o.num) && o.num >= -2147483648.0 && o.num <= 2147483647.0) {
    v.kind = Value::kInt;
    v.i = static_cast<int32_t>(o.num);
  } else {
    v.kind = Value::kDouble;
    v.d = o.num;
  }
  return v;
}

Value Invoke(Automated& a, automation::CallKind kind, std::string_view name, const std::vector<Value>& args,
             bool wantResult) {
  a.callKind = kind;
  const automation::Dispatch& server = Server(a);
  Value result;
  std::string error;
  if (!automation::Invoke(server, kind, name, args, wantResult ? &result : nullptr, &error))
    Fail("%s", error.c_str());
  return result;
}

void PushResult(MemberCall& c, const Value& v) {
  switch (v.kind) {
    case Value::kText: c.Push(Str(v.text)); return;
    case Value::kDouble: c.Push(v.d); return;
    case Value::kInt: case Value::kBool: c.Push(v.i); return;
    default: c.Push(0.0); return;  // nothing, an object or a container value: no number to give
  }
}

std::vector<Value> Arguments(MemberCall& c) {
  std::vector<Value> args;
  for (const Operand& item : c.items) args.push_back(ArgumentOf(item));
  return args;
}

}  // namespace

Automated& AutomatedOf(MemberCall& c) { return AsAutomated(c.self); }
// Only automation objects and containers can stand here.
Automated& AutomatedOperand(MemberCall& c, int i) {
  const ObjRef& ref = c.args[i].ref;
  if (ref.cls != kOleObject && ref.cls != kOleContainer) Fail("Invalid class typecast");
  return AsAutomated(ObjectAt(c.rt, ref.cls, ref.index));
}

bool CreateServer(MemberCall& c, bool query, int nameArg, bool attach) {
  Automated& a = AutomatedOf(c);
  std::string error;
  automation::DispatchRef made = MakeServer(c, a, nameArg, attach, &error);
  if (query) {
    c.Push(made ? -1 : 0);
    if (!made) return false;
  } else if (!made) {
    Fail("%s", error.c_str());
  }
  a.dispatch = std::move(made);
  return true;
}

void CreateStmt(MemberCall& c) { CreateServer(c, false, 0, false); }
void CreateQuery(MemberCall& c) { CreateServer(c, true, 0, false); }

void CallStmt(MemberCall& c) {
  Automated& a = AutomatedOf(c);
  const bool put = c.args[3].num != 0;
  Invoke(a, put ? automation::kPropertyPut : automation::kMethod, c.Text(1).view(), Arguments(c), false);
}

void CallQuery(MemberCall& c) {
  Automated& a = AutomatedOf(c);
  PushResult(c, Invoke(a, automation::kPropertyGet, c.Text(1).view(), Arguments(c), true));
}

void ShowServer(MemberCall& c, Automated& a) {
  if (!a.dispatch) return;
  for (const char* verb : {"Show", "Activate"})
    if (automation::MethodArity(*a.dispatch, verb) == 0) {
      Invoke(a, automation::kMethod, verb, {}, false);
      return;
    }
}

}  // namespace basil
