// libtermkey, opened when a program first reads keys from a terminal.
//
// Linked in, it (and the terminfo library it pulls in) would load at the
// start of every program; opened here on demand, programs whose input is
// not a terminal never load it. Internal to platform/.
#pragma once
#include <termkey.h>

namespace basil {

// The entry points the key decoder calls, by their library names.
#define BASIL_TERMKEY_ENTRIES(X)                                                         \
  X(termkey_new_abstract) X(termkey_destroy) X(termkey_get_canonflags)                   \
  X(termkey_set_canonflags) X(termkey_getkey) X(termkey_getkey_force)                    \
  X(termkey_push_bytes) X(termkey_get_buffer_remaining) X(termkey_get_buffer_size)       \
  X(termkey_get_waittime)

#define BASIL_TERMKEY_ENTRY(name) decltype(&::name) name = nullptr;
struct TermKeyLibrary {
  BASIL_TERMKEY_ENTRIES(BASIL_TERMKEY_ENTRY)
};
#undef BASIL_TERMKEY_ENTRY

// The library with every entry resolved, opened on the first call; nullptr
// when it is not installed or lacks an entry. Never closed.
const TermKeyLibrary* TermKeyLib();

}  // namespace basil
