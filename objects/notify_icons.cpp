// Notify-icon records (class 71): a fixed table of 51 records whose members
// fill the fields a program then hands to the shell's notification-icon
// function.
#include "objects/notify_icons.h"

#include <algorithm>
#include <cstring>

#include "engine/lowmem.h"
#include "objects/classes.h"
#include "objects/member_table.h"

namespace basil {
namespace {

using enum Opd;

constexpr int32_t kTipOffset = 24;
constexpr int32_t kTipBytes = 64;

Object* CreateNotifyIcon(Runtime&, int32_t index) { return new NotifyIcon(index); }

uint8_t* B(MemberCall& c) { return static_cast<NotifyIcon&>(c.self).bytes; }

// Fields are 32-bit; row.arg is the offset, the identifier, flags and
// callback message read back unsigned.
void SetField(MemberCall& c) {
  const int32_t v = c.Int(0);
  std::memcpy(B(c) + c.row.arg, &v, 4);
}
void GetSigned(MemberCall& c) {
  int32_t v;
  std::memcpy(&v, B(c) + c.row.arg, 4);
  c.Push(v);
}
void GetUnsigned(MemberCall& c) {
  uint32_t v;
  std::memcpy(&v, B(c) + c.row.arg, 4);
  c.Push(v);
}

// At most 63 bytes, then a zero byte.
void SetTip(MemberCall& c) {
  const std::string_view text = c.Text(0).view();
  const size_t n = std::min<size_t>(text.size(), kTipBytes - 1);
  std::memcpy(B(c) + kTipOffset, text.data(), n);
  B(c)[kTipOffset + n] = 0;
}
// Up to its zero byte (the whole field when a program wrote one without).
void GetTip(MemberCall& c) {
  const char* tip = reinterpret_cast<const char*>(B(c) + kTipOffset);
  c.Push(Str(tip, strnlen(tip, kTipBytes)));
}

constexpr Member kRows[] = {
    Query(0, "size", GetSigned, {}, 0),
    Prop(1, "window", kNum, SetField, GetSigned, 4),
    Prop(2, "id", kNum, SetField, GetUnsigned, 8),
    Prop(3, "flags", kNum, SetField, GetUnsigned, 12),
    Prop(4, "callbackmessage", kNum, SetField, GetUnsigned, 16),
    Prop(5, "icon", kNum, SetField, GetSigned, 20),
    Prop(6, "tip", kText, SetTip, GetTip),
};
const MemberTable kNotifyIconMembers{StoredRowsOf<kRows>};

}  // namespace

NotifyIcon::NotifyIcon(int32_t index)
    : Object(kNotifyIcon, index), bytes(static_cast<uint8_t*>(LowAlloc(kNotifyIconBytes))) {
  std::memset(bytes, 0, kNotifyIconBytes);
  const int32_t size = kNotifyIconBytes;
  std::memcpy(bytes, &size, 4);
  std::memcpy(bytes + 8, &kModuleInstance, 4);
}

extern const ClassBinding kNotifyIconBinding{kNotifyIcon, CreateNotifyIcon, &kNotifyIconMembers};

}  // namespace basil
