// Automation: programs driving other applications by name, over the D-Bus
// session bus.
//
// A dispatch is one object of one service (a bus name and an object path)
// with the members its introspection lists: methods and properties, looked
// up without regard to case. The engine passes integers, doubles, texts and
// other dispatches; they are converted to the types the member declares.
// Every failure is a text for a run-time error, never a crash. Texts cross
// this interface as code page 1252 bytes (the bus carries UTF-8).
//
// GIO is opened the first time a program creates or attaches an object, so
// programs that never automate anything never load it.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace basil::automation {

struct Dispatch;
using DispatchRef = std::shared_ptr<const Dispatch>;

// What a call passes or gets back.
struct Value {
  enum Kind : uint8_t { kNone, kInt, kDouble, kText, kBool, kDispatch, kOther };
  Kind kind = kNone;
  int32_t i = 0;        // kInt; kBool: -1 true, 0 false
  double d = 0;         // kDouble
  std::string text;     // kText (1252 bytes)
  DispatchRef dispatch; // kDispatch arguments; results give the object path in `text`
                        // and no dispatch (Child() makes one)
};

// How a member is invoked: the dispatch flags of the class library.
enum CallKind : uint8_t { kMethod = 1, kPropertyGet = 2, kPropertyPut = 4, kPropertyPutRef = 8 };

// Starts (bus activation) or finds the service NAME and makes a dispatch on
// its object. "NAME:/PATH" picks the object; otherwise the object is the
// name's own path (org.example.App -> /org/example/App), or the nearest
// path above it, or "/", whichever first has members. A name that is no bus
// name (a class identifier in braces) fails as an invalid class string.
// nullptr with *error set on failure.
DispatchRef Create(std::string_view name, std::string* error);
// The same on a machine: only this machine ("", ".", "localhost" or its
// host name) can be reached.
DispatchRef CreateOn(std::string_view machine, std::string_view name, std::string* error);
// The same for a service that must already be running (no activation).
DispatchRef Attach(std::string_view name, std::string* error);

// The object at `path` of the same service (an object path a call gave
// back), with its own members.
DispatchRef Child(const Dispatch& from, std::string_view path, std::string* error);

// The member's number in the dispatch's table, -1 when it has none.
int32_t MemberId(const Dispatch& dispatch, std::string_view name);
// The number of arguments of the method of that name (any case); -1 when
// the dispatch has no such method.
int32_t MethodArity(const Dispatch& dispatch, std::string_view name);

// Calls member NAME. For puts the last argument is the value. A result
// (when `result` is not null) comes back converted: numbers, Booleans as
// -1/0, texts, object paths as dispatches on the same service; anything
// else is kOther. False with *error set on failure.
bool Invoke(const Dispatch& dispatch, CallKind kind, std::string_view name, std::span<const Value> args,
            Value* result, std::string* error);

// The object path of a dispatch (what a dispatch argument passes).
std::string ObjectPathOf(const Dispatch& dispatch);

}  // namespace basil::automation
