// Notify-icon records (class 71): 88 bytes laid out as the platform's
// notification-area icon record, in low memory so that a library call can
// be handed their address:
//
//   offset  0  size (int32, 88)          4  window handle (int32)
//           8  identifier (uint32)      12  flags (uint32)
//          16  callback message (uint32) 20  icon handle (int32)
//          24  tip text, 64 bytes, zero-terminated
#pragma once
#include "objects/object.h"

namespace basil {

inline constexpr int32_t kNotifyIconBytes = 88;
// The identifier a new record gets: the module instance handle, which is
// the conventional load address of a program.
inline constexpr uint32_t kModuleInstance = 0x00400000;

struct NotifyIcon : Object {
  explicit NotifyIcon(int32_t index);
  uint8_t* bytes;  // kNotifyIconBytes bytes of low memory
};

}  // namespace basil
