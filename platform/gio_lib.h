// GIO's D-Bus client, opened when a program first automates something.
//
// Linked in, GIO and GLib (with their own dependencies) would load at the
// start of every program; opened here on demand, only programs that create
// or attach automation objects load them. Internal to platform/.
#pragma once
#include <gio/gio.h>

namespace basil::automation {

// The entry points the automation client calls, by their library names.
#define BASIL_GIO_ENTRIES(X)                                                               \
  X(g_bus_get_sync) X(g_dbus_connection_set_exit_on_close) X(g_dbus_connection_call_sync)  \
  X(g_dbus_is_name) X(g_dbus_node_info_new_for_xml) X(g_dbus_node_info_unref)             \
  X(g_dbus_error_get_remote_error) X(g_dbus_error_strip_remote_error) X(g_error_free)     \
  X(g_free) X(g_variant_new_tuple) X(g_variant_new_byte) X(g_variant_new_int16)          \
  X(g_variant_new_uint16) X(g_variant_new_int32) X(g_variant_new_uint32)                   \
  X(g_variant_new_int64) X(g_variant_new_uint64) X(g_variant_new_double)                   \
  X(g_variant_new_boolean) X(g_variant_new_string) X(g_variant_new_object_path)            \
  X(g_variant_new_signature) X(g_variant_new_variant) X(g_variant_is_object_path)          \
  X(g_variant_is_signature) X(g_variant_ref_sink) X(g_variant_unref)                       \
  X(g_variant_get_type_string) X(g_variant_n_children) X(g_variant_get_child_value)        \
  X(g_variant_get_byte) X(g_variant_get_int16) X(g_variant_get_uint16)                     \
  X(g_variant_get_int32) X(g_variant_get_uint32) X(g_variant_get_int64)                    \
  X(g_variant_get_uint64) X(g_variant_get_double) X(g_variant_get_boolean)                 \
  X(g_variant_get_string) X(g_variant_get_variant)

#define BASIL_GIO_ENTRY(name) decltype(&::name) name = nullptr;
struct GioLibrary {
  BASIL_GIO_ENTRIES(BASIL_GIO_ENTRY)
};
#undef BASIL_GIO_ENTRY

// The library with every entry resolved, opened on the first call; nullptr
// when it is not installed or lacks an entry. Never closed.
const GioLibrary* Gio();

}  // namespace basil::automation
