/*
 * Defines TermKeyLib, resolving the listed libtermkey entries on first use.
 */
#include "platform/termkey_lib.h"

#include "platform/lazy_library.h"

namespace basil {

BASIL_LAZY_LIBRARY(TermKeyLib, TermKeyLibrary, "libtermkey.so.1", BASIL_TERMKEY_ENTRIES)

}  // namespace basil
