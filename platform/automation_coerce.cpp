/*
 * Turns an automation Value into a Wire for the one D-Bus type code a signature names. Coerce
 * dispatches on that code. Integer codes go through ToInteger, 'b' through ToBoolean and 'd'
 * straight through NumberOf. Text-like codes go through ToText, which re-encodes code page 1252
 * texts as UTF-8, and 'v' recurses once with the code the value's kind picks. Every failure leaves
 * a message in *error and returns false.
 */
#include "platform/automation_coerce.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "platform/cp1252.h"
#include "platform/cp437.h"

namespace basil::automation {
namespace {

// The number a value stands for; texts are parsed whole (blanks around
// them allowed), as the variant conversion parses them.
bool NumberOf(const Value& v, double* out) {
  // Kinds not listed have no number. Example: text " 12.5\t" gives 12.5, while "12x", "" and
  // "1e999" (infinite) give false.
  switch (v.kind) {
    case Value::kInt:
    case Value::kBool: *out = v.i; return true;
    case Value::kDouble: *out = v.d; return true;
    case Value::kText: {
      // The copy gives strtod a zero-terminated buffer to parse.
      const std::string text(v.text);
      const char* start = text.c_str();
      char* end = nullptr;
      while (*start == ' ' || *start == '\t') ++start;
      if (!*start) return false;
      const double d = std::strtod(start, &end);
      while (*end == ' ' || *end == '\t') ++end;
      if (*end || !std::isfinite(d)) return false;
      *out = d;
      return true;
    }
    default: return false;
  }
}

bool Mismatch(std::string* error) {
  *error = "Type mismatch";
  return false;
}

// Integers: rounded half to even, then checked against the type's range
// (no wrap-around: a value that does not fit is an error, as it is for the
// variant conversion).
bool ToInteger(const Value& v, char type, Wire* out, std::string* error) {
  double d = 0;
  if (!NumberOf(v, &d)) return Mismatch(error);
  // Default rounding is to nearest with ties to even: 2.5 becomes 2, 3.5 becomes 4, and -0.5
  // becomes -0.
  d = std::nearbyint(d);
  struct Range { char type; double lo, hi; bool isSigned; };
  // The upper bounds of 'x' and 't' are the largest doubles below 2^63 and 2^64, so every value
  // that passes converts without leaving the integer type.
  static constexpr Range kRanges[] = {
      {'y', 0, 255, false},          {'n', -32768, 32767, true},
      {'q', 0, 65535, false},        {'i', -2147483648.0, 2147483647.0, true},
      {'u', 0, 4294967295.0, false}, {'x', -9223372036854775808.0, 9223372036854774784.0, true},
      {'t', 0, 18446744073709549568.0, false},
  };
  for (const Range& r : kRanges) {
    if (r.type != type) continue;
    // Written negated so that a NaN, which compares false both ways, also fails the range check.
    if (!(d >= r.lo && d <= r.hi)) {
      *error = "Overflow";
      return false;
    }
    out->type = type;
    if (r.isSigned) out->i = static_cast<int64_t>(d);
    else out->u = static_cast<uint64_t>(d);
    return true;
  }
  return Mismatch(error);
}

bool ToBoolean(const Value& v, Wire* out, std::string* error) {
  out->type = 'b';
  if (v.kind == Value::kText) {
    // Case is ignored, so "TRUE" and "False" both count. Other texts fall through to number
    // parsing, so "0" is false and "2.5" is true.
    if (!strcasecmp(v.text.c_str(), "true")) return out->b = true, true;
    if (!strcasecmp(v.text.c_str(), "false")) return out->b = false, true;
  }
  double d = 0;
  if (!NumberOf(v, &d)) return Mismatch(error);
  out->b = d != 0;
  return true;
}

std::string NumberText(double d) {
  char buffer[40];
  // Fifteen significant digits: 0.1 writes as "0.1" and 1e20 as "1e+20".
  std::snprintf(buffer, sizeof buffer, "%.15g", d);
  return buffer;
}

bool ToText(const Value& v, char type, Wire* out, std::string* error) {
  out->type = type;
  switch (v.kind) {
    case Value::kText: out->text = Utf8FromCp1252(v.text); return true;
    case Value::kInt: out->text = std::to_string(v.i); return true;
    case Value::kBool: out->text = v.i ? "True" : "False"; return true;
    case Value::kDouble: out->text = NumberText(v.d); return true;
    default: return Mismatch(error);
  }
}

}  // namespace

bool Coerce(const Value& value, std::string_view signature, Wire* out, std::string* error) {
  *out = Wire{};
  if (signature.size() != 1) return Mismatch(error);  // arrays, structs, dictionaries
  const char type = signature[0];
  switch (type) {
    case 'y': case 'n': case 'q': case 'i': case 'u': case 'x': case 't':
      return ToInteger(value, type, out, error);
    case 'b': return ToBoolean(value, out, error);
    case 'd': {
      double d = 0;
      if (!NumberOf(value, &d)) return Mismatch(error);
      out->type = 'd';
      out->d = d;
      return true;
    }
    case 's': return ToText(value, 's', out, error);
    // Signatures come only from texts. An object path also accepts a dispatch object, which is
    // sent as its path.
    case 'g': return value.kind == Value::kText ? ToText(value, 'g', out, error) : Mismatch(error);
    case 'o':
      if (value.kind == Value::kText) return ToText(value, 'o', out, error);
      if (value.kind != Value::kDispatch || !value.dispatch) return Mismatch(error);
      out->type = 'o';
      out->text = ObjectPathOf(*value.dispatch);
      return true;
    case 'v': {
      // A variant carries the value as the engine has it.
      static constexpr char kNatural[] = {0, 'i', 'd', 's', 'b', 'o', 0};
      // The table is indexed by the value's kind number. A zero entry is a kind with no natural
      // type and ends in a mismatch.
      const char inner = kNatural[value.kind];
      // Any error from the inner conversion is replaced, so a variant only ever reports a
      // mismatch.
      if (!inner || !Coerce(value, std::string_view(&inner, 1), out, error)) return Mismatch(error);
      out->inner = inner;
      out->type = 'v';
      return true;
    }
    default: return Mismatch(error);
  }
}

std::string Utf8FromCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    // Stops at the first zero byte, and the bytes after it are dropped.
    if (byte == 0) break;
    AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(byte)));
  }
  return out;
}

std::string Cp1252FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    // The sequence length comes from the lead byte: ASCII gives 0, 110xxxxx gives 1, 1110xxxx
    // gives 2 and 11110xxx gives 3. A continuation byte in lead position gives -1.
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // A bad lead byte, or a sequence running past the end, becomes one '?' and the scan resumes at
    // the next byte.
    if (extra < 0 || i + extra >= utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    // Example: é is C3 A9. With extra 1 the lead keeps 0xC3 & 0x1F = 0x03, and then (0x03 << 6) |
    // 0x29 = 0xE9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    out += static_cast<char>(UnicodeToCp1252(c));
    i += extra + 1;
  }
  return out;
}

}  // namespace basil::automation
