// Runs an object's members by name from the engine's own code, as a
// program's member statement or query would run them, so that code acting
// on an object from outside the interpreter (window messages) keeps every
// rule the member has.
#pragma once
#include <initializer_list>
#include <optional>
#include <string_view>

#include "engine/runtime.h"
#include "engine/str.h"
#include "objects/member_table.h"

namespace basil {

struct Object;

// Operands of the call: numbers or texts, in order.
struct MemberValue {
  MemberValue(double n) : num(n) {}          // NOLINT: implicit on purpose
  MemberValue(int32_t n) : num(n) {}         // NOLINT
  MemberValue(Str t) : text(std::move(t)), isText(true) {}  // NOLINT
  double num = 0;
  Str text;
  bool isText = false;
};

// Whether the object's class has a statement (or query) of that name.
bool HasMember(const Object& o, std::string_view name, bool query);
// Runs the statement; false when the class has none of that name.
bool SetMember(Runtime& rt, Object& o, std::string_view name, std::initializer_list<MemberValue> operands);
// Runs the query; nullopt when the class has none of that name.
std::optional<double> MemberNumber(Runtime& rt, Object& o, std::string_view name,
                                   std::initializer_list<MemberValue> operands = {});
std::optional<Str> MemberText(Runtime& rt, Object& o, std::string_view name,
                              std::initializer_list<MemberValue> operands = {});

}  // namespace basil
