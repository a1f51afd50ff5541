// The automation client over the D-Bus session bus, through GIO: bus
// activation, introspection into member tables, calls and properties.
#include "platform/automation.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/automation_coerce.h"
#include "platform/gio_lib.h"

namespace basil::automation {

// One member of an object: a method with its argument types, or a
// property with its type.
struct MemberInfo {
  std::string name;       // as the service spells it
  std::string interface;
  bool property = false;
  std::vector<std::string> in;  // methods: the argument types in order
  std::string type;             // properties: the value's type
};

struct Dispatch {
  std::string service, path;
  std::vector<MemberInfo> members;  // in introspection order; the first of a name wins
};

namespace {

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
constexpr int kCallTimeoutMs = 25000;

// The text of a failed GIO call: the service's message, then the D-Bus
// error name in brackets when the service gave one.
std::string ErrorText(const GioLibrary& g, GError* error) {
  if (!error) return "D-Bus call failed";
  gchar* remote = g.g_dbus_error_get_remote_error(error);
  g.g_dbus_error_strip_remote_error(error);
  std::string text = Cp1252FromUtf8(error->message ? error->message : "");
  if (remote) text += std::string(" (") + remote + ")";
  g.g_free(remote);
  g.g_error_free(error);
  return text;
}

// The session bus. A program started outside a desktop session has none;
// GIO would then try to launch one for an X display, so without an address
// the bus is simply missing. Kept for the run; a bus that goes away ends
// the calls, not the program.
GDBusConnection* SessionBus(const GioLibrary& g, std::string* error) {
  static GDBusConnection* bus = nullptr;
  if (bus) return bus;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  const bool userBus = runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0;
  if ((!address || !*address) && !userBus) {
    *error = "No D-Bus session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
    return nullptr;
  }
  GError* failure = nullptr;
  bus = g.g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  if (!bus) {
    *error = ErrorText(g, failure);
    return nullptr;
  }
  g.g_dbus_connection_set_exit_on_close(bus, FALSE);
  return bus;
}

// GIO and the bus, or the reason there are none.
const GioLibrary* Ready(GDBusConnection** bus, std::string* error) {
  const GioLibrary* g = Gio();
  if (!g) {
    *error = "Automation needs GIO (libgio-2.0.so.0), which is not installed";
    return nullptr;
  }
  *bus = SessionBus(*g, error);
  return *bus ? g : nullptr;
}

// A synchronous call; the reply tuple (owned by the caller) or nullptr.
GVariant* Call(const GioLibrary& g, GDBusConnection* bus, const std::string& service, const std::string& path,
               const char* interface, const char* member, GVariant* args, std::string* error) {
  GError* failure = nullptr;
  GVariant* reply = g.g_dbus_connection_call_sync(bus, service.c_str(), path.c_str(), interface, member, args,
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr,
                                                  &failure);
  if (!reply) *error = ErrorText(g, failure);
  return reply;
}

// Calls that take one text and answer one value of the bus daemon.
GVariant* BusCall(const GioLibrary& g, GDBusConnection* bus, const char* member, GVariant* args,
                  std::string* error) {
  return Call(g, bus, kBusName, kBusPath, kBusName, member, args, error);
}

GVariant* Tuple(const GioLibrary& g, std::vector<GVariant*> items) {
  return g.g_variant_new_tuple(items.data(), items.size());
}

bool StandardInterface(const char* name) {
  static constexpr const char* kStandard[] = {"org.freedesktop.DBus.Introspectable",
                                              "org.freedesktop.DBus.Peer",
                                              "org.freedesktop.DBus.Properties"};
  for (const char* s : kStandard)
    if (!std::strcmp(name, s)) return true;
  return false;
}

// Reads the members of the object at `path` from its introspection.
bool Introspect(const GioLibrary& g, GDBusConnection* bus, Dispatch& d, std::string* error) {
  GVariant* reply = Call(g, bus, d.service, d.path, "org.freedesktop.DBus.Introspectable", "Introspect",
                         nullptr, error);
  if (!reply) return false;
  if (std::strcmp(g.g_variant_get_type_string(reply), "(s)") != 0) {  // a service that answers nonsense
    g.g_variant_unref(reply);
    *error = "The service " + d.service + " gave no introspection data for " + d.path;
    return false;
  }
  GVariant* xml = g.g_variant_get_child_value(reply, 0);
  GError* failure = nullptr;
  GDBusNodeInfo* node = g.g_dbus_node_info_new_for_xml(g.g_variant_get_string(xml, nullptr), &failure);
  g.g_variant_unref(xml);
  g.g_variant_unref(reply);
  if (!node) {
    *error = ErrorText(g, failure);
    return false;
  }
  d.members.clear();
  for (GDBusInterfaceInfo** i = node->interfaces; i && *i; ++i) {
    if (StandardInterface((*i)->name)) continue;
    for (GDBusMethodInfo** m = (*i)->methods; m && *m; ++m) {
      MemberInfo info{(*m)->name, (*i)->name, false, {}, {}};
      for (GDBusArgInfo** a = (*m)->in_args; a && *a; ++a) info.in.emplace_back((*a)->signature);
      d.members.push_back(std::move(info));
    }
    for (GDBusPropertyInfo** p = (*i)->properties; p && *p; ++p)
      d.members.push_back(MemberInfo{(*p)->name, (*i)->name, true, {}, (*p)->signature});
  }
  g.g_dbus_node_info_unref(node);
  return true;
}

// The object paths to try for a service name without one: the name's own
// path, each path above it, then the root (org.mpris.MediaPlayer2.player
// finds /org/mpris/MediaPlayer2).
std::vector<std::string> CandidatePaths(const std::string& service) {
  std::string path = "/" + service;
  for (char& c : path)
    if (c == '.') c = '/';
    else if (c == '-') c = '_';
  std::vector<std::string> paths;
  while (path.size() > 1) {
    paths.push_back(path);
    path.erase(path.rfind('/'));
  }
  paths.emplace_back("/");
  return paths;
}

// Aliases let a program's class name stand for a service:
// BASIL_AUTOMATION_ALIAS="Sheet.Application=org.example.Sheet;Other=org.x.Y".
std::string Aliased(std::string_view name) {
  const char* aliases = std::getenv("BASIL_AUTOMATION_ALIAS");
  std::string_view rest = aliases ? aliases : "";
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    const size_t eq = entry.find('=');
    if (eq != std::string_view::npos && entry.substr(0, eq).size() == name.size() &&
        !strncasecmp(entry.data(), name.data(), name.size()))
      return std::string(entry.substr(eq + 1));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return std::string(name);
}

// Opens the object a class name names, activating its service first when
// `activate`.
DispatchRef Open(std::string_view name, bool activate, std::string* error) {
  GDBusConnection* bus = nullptr;
  const GioLibrary* g = Ready(&bus, error);
  if (!g) return nullptr;
  auto d = std::make_shared<Dispatch>();
  const std::string full = Aliased(name);
  const size_t split = full.find(":/");
  d->service = full.substr(0, split);
  if (d->service.empty() || d->service[0] == ':' || !g->g_dbus_is_name(d->service.c_str())) {
    *error = "Invalid class string (" + std::string(name) + " is no D-Bus service name)";
    return nullptr;
  }
  std::vector<std::string> paths;
  if (split != std::string::npos) {
    paths.push_back(full.substr(split + 1));
    if (!g->g_variant_is_object_path(paths[0].c_str())) {
      *error = "Invalid class string (" + paths[0] + " is no D-Bus object path)";
      return nullptr;
    }
  } else {
    paths = CandidatePaths(d->service);
  }
  // A running service (the bus daemon itself among them) is used as it
  // is; another one is started by activation when creating.
  const char* service = d->service.c_str();
  GVariant* reply = BusCall(*g, bus, "NameHasOwner", Tuple(*g, {g->g_variant_new_string(service)}), error);
  if (!reply) return nullptr;
  GVariant* answer = g->g_variant_get_child_value(reply, 0);
  const bool running = g->g_variant_get_boolean(answer);
  g->g_variant_unref(answer);
  g->g_variant_unref(reply);
  if (!running && activate) {
    reply = BusCall(*g, bus, "StartServiceByName",
                    Tuple(*g, {g->g_variant_new_string(service), g->g_variant_new_uint32(0)}), error);
    if (!reply) return nullptr;
    g->g_variant_unref(reply);
  } else if (!running) {
    *error = "Operation unavailable (no running service is named " + d->service + ")";
    return nullptr;
  }
  for (const std::string& path : paths) {
    d->path = path;
    if (!Introspect(*g, bus, *d, error)) return nullptr;
    if (!d->members.empty()) return d;
  }
  *error = "The service " + d->service + " has no object with members at " + paths[0];
  return nullptr;
}

const MemberInfo* Find(const Dispatch& d, std::string_view name) {
  for (const MemberInfo& m : d.members)
    if (m.name.size() == name.size() && !strncasecmp(m.name.data(), name.data(), name.size())) return &m;
  return nullptr;
}

GVariant* ToVariant(const GioLibrary& g, const Wire& w) {
  switch (w.type) {
    case 'y': return g.g_variant_new_byte(static_cast<guint8>(w.u));
    case 'n': return g.g_variant_new_int16(static_cast<gint16>(w.i));
    case 'q': return g.g_variant_new_uint16(static_cast<guint16>(w.u));
    case 'i': return g.g_variant_new_int32(static_cast<gint32>(w.i));
    case 'u': return g.g_variant_new_uint32(static_cast<guint32>(w.u));
    case 'x': return g.g_variant_new_int64(w.i);
    case 't': return g.g_variant_new_uint64(w.u);
    case 'd': return g.g_variant_new_double(w.d);
    case 'b': return g.g_variant_new_boolean(w.b);
    case 's': return g.g_variant_new_string(w.text.c_str());
    case 'o': return g.g_variant_new_object_path(w.text.c_str());
    case 'g': return g.g_variant_new_signature(w.text.c_str());
    case 'v': {
      Wire inner = w;
      inner.type = w.inner;
      return g.g_variant_new_variant(ToVariant(g, inner));
    }
  }
  return nullptr;
}

// One argument converted for the bus; object paths and signatures are
// checked here, since GIO refuses malformed ones by aborting.
GVariant* Argument(const GioLibrary& g, const Dispatch& d, const Value& v, const std::string& type, int number,
                   std::string_view member, std::string* error) {
  Wire w;
  if (v.kind == Value::kDispatch && v.dispatch && v.dispatch->service != d.service) {
    *error = "Type mismatch (argument " + std::to_string(number) + " of " + std::string(member) +
             " is an object of another service)";
    return nullptr;
  }
  if (Coerce(v, type, &w, error)) {
    const char t = w.type == 'v' ? w.inner : w.type;
    if ((t == 'o' && !g.g_variant_is_object_path(w.text.c_str())) ||
        (t == 'g' && !g.g_variant_is_signature(w.text.c_str())))
      *error = "Type mismatch";
    else
      return ToVariant(g, w);
  }
  *error += " (argument " + std::to_string(number) + " of " + std::string(member) + ")";
  return nullptr;
}

// The engine's value of a reply value.
Value FromVariant(const GioLibrary& g, GVariant* v) {
  Value out;
  const char* type = g.g_variant_get_type_string(v);
  auto number = [&](double d) {
    out.kind = Value::kDouble;
    out.d = d;
  };
  switch (type[1] ? 0 : type[0]) {
    case 'y': number(g.g_variant_get_byte(v)); break;
    case 'n': number(g.g_variant_get_int16(v)); break;
    case 'q': number(g.g_variant_get_uint16(v)); break;
    case 'i': number(g.g_variant_get_int32(v)); break;
    case 'u': number(g.g_variant_get_uint32(v)); break;
    case 'x': number(static_cast<double>(g.g_variant_get_int64(v))); break;
    case 't': number(static_cast<double>(g.g_variant_get_uint64(v))); break;
    case 'd': number(g.g_variant_get_double(v)); break;
    case 'b':
      out.kind = Value::kBool;
      out.i = g.g_variant_get_boolean(v) ? -1 : 0;
      break;
    case 's': case 'g':
      out.kind = Value::kText;
      out.text = Cp1252FromUtf8(g.g_variant_get_string(v, nullptr));
      break;
    case 'o':
      out.kind = Value::kDispatch;  // the path; Child() makes the dispatch
      out.text = g.g_variant_get_string(v, nullptr);
      break;
    case 'v': {
      GVariant* inner = g.g_variant_get_variant(v);
      out = FromVariant(g, inner);
      g.g_variant_unref(inner);
      break;
    }
    default: out.kind = Value::kOther; break;
  }
  return out;
}

}  // namespace

DispatchRef Create(std::string_view name, std::string* error) { return Open(name, true, error); }

DispatchRef Attach(std::string_view name, std::string* error) { return Open(name, false, error); }

DispatchRef CreateOn(std::string_view machine, std::string_view name, std::string* error) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  while (machine.starts_with('\\')) machine.remove_prefix(1);
  auto same = [&](std::string_view name) {
    return machine.size() == name.size() && !strncasecmp(machine.data(), name.data(), name.size());
  };
  const bool here = machine.empty() || machine == "." || same("localhost") || same(host);
  if (!here) {
    *error = "Automation objects cannot be created on another machine (" + std::string(machine) +
             "): only this machine's session bus is reachable";
    return nullptr;
  }
  return Create(name, error);
}

DispatchRef Child(const Dispatch& from, std::string_view path, std::string* error) {
  GDBusConnection* bus = nullptr;
  const GioLibrary* g = Ready(&bus, error);
  if (!g) return nullptr;
  auto d = std::make_shared<Dispatch>();
  d->service = from.service;
  d->path = std::string(path);
  if (!g->g_variant_is_object_path(d->path.c_str())) {
    *error = "Type mismatch (" + d->path + " is no object path)";
    return nullptr;
  }
  if (!Introspect(*g, bus, *d, error)) return nullptr;
  return d;
}

int32_t MemberId(const Dispatch& d, std::string_view name) {
  const MemberInfo* m = Find(d, name);
  return m ? static_cast<int32_t>(m - d.members.data()) : -1;
}

int32_t MethodArity(const Dispatch& d, std::string_view name) {
  const MemberInfo* m = Find(d, name);
  return m && !m->property ? static_cast<int32_t>(m->in.size()) : -1;
}

std::string ObjectPathOf(const Dispatch& d) { return d.path; }

bool Invoke(const Dispatch& d, CallKind kind, std::string_view name, std::span<const Value> args, Value* result,
            std::string* error) {
  const MemberInfo* m = Find(d, name);
  if (!m) {
    *error = "Unknown name (" + std::string(name) + " is no member of " + d.service + " " + d.path + ")";
    return false;
  }
  GDBusConnection* bus = nullptr;
  const GioLibrary* g = Ready(&bus, error);
  if (!g) return false;
  const bool put = kind == kPropertyPut || kind == kPropertyPutRef;
  // A method is called whatever the kind asks for (a get of a method with
  // no arguments is how its value is read); a property is read or written.
  const size_t wanted = m->property ? (put ? 1 : 0) : m->in.size();
  if (m->property && kind == kMethod) {
    *error = "Member not found (" + m->name + " is a property)";
    return false;
  }
  if (args.size() != wanted) {
    *error = "Invalid number of parameters (" + m->name + " takes " + std::to_string(wanted) + ", " +
             std::to_string(args.size()) + " given)";
    return false;
  }
  std::vector<GVariant*> wire;
  for (size_t i = 0; i < args.size(); ++i) {
    GVariant* v = Argument(*g, d, args[i], m->property ? m->type : m->in[i], static_cast<int>(i + 1), m->name, error);
    if (!v) {
      for (GVariant* done : wire) g->g_variant_unref(g->g_variant_ref_sink(done));
      return false;
    }
    wire.push_back(v);
  }
  GVariant* reply = nullptr;
  const char* properties = "org.freedesktop.DBus.Properties";
  const char* iface = m->interface.c_str();
  const char* member = m->name.c_str();
  if (!m->property) {
    reply = Call(*g, bus, d.service, d.path, iface, member, Tuple(*g, wire), error);
  } else if (put) {
    GVariant* value = g->g_variant_new_variant(wire[0]);
    reply = Call(*g, bus, d.service, d.path, properties, "Set",
                 Tuple(*g, {g->g_variant_new_string(iface), g->g_variant_new_string(member), value}), error);
  } else {
    reply = Call(*g, bus, d.service, d.path, properties, "Get",
                 Tuple(*g, {g->g_variant_new_string(iface), g->g_variant_new_string(member)}), error);
  }
  if (!reply) return false;
  if (result) {
    *result = Value{};
    if (g->g_variant_n_children(reply) > 0) {
      GVariant* first = g->g_variant_get_child_value(reply, 0);
      *result = FromVariant(*g, first);
      g->g_variant_unref(first);
    }
  }
  g->g_variant_unref(reply);
  return true;
}

}  // namespace basil::automation
