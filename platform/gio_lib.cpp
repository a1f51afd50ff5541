/*
 * Defines Gio(), resolving every BASIL_GIO_ENTRIES name from libgio-2.0.so.0 on first use.
 */
#include "platform/gio_lib.h"

#include "platform/lazy_library.h"

namespace basil::automation {

BASIL_LAZY_LIBRARY(Gio, GioLibrary, "libgio-2.0.so.0", BASIL_GIO_ENTRIES)

}  // namespace basil::automation
