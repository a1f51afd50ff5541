#!/usr/bin/python3
"""A small D-Bus service the automation tests drive, started by bus
activation on the test's private bus: methods of every argument type,
properties, an object-valued property with an object of its own, a failing
method and a Show method. It ends with its bus, or after two minutes."""
import sys

from gi.repository import Gio, GLib

NAME = "org.example.Sample"
PATH = "/org/example/Sample"
DOC_PATH = PATH + "/Document1"

XML = """
<node>
  <interface name="org.example.Sample">
    <method name="Add"><arg type="i" direction="in"/><arg type="i" direction="in"/>
      <arg type="i" direction="out"/></method>
    <method name="Concat"><arg type="s" direction="in"/><arg type="d" direction="in"/>
      <arg type="i" direction="in"/><arg type="s" direction="out"/></method>
    <method name="Count"><arg type="u" direction="in"/><arg type="u" direction="out"/></method>
    <method name="Types"><arg type="y" direction="in"/><arg type="n" direction="in"/>
      <arg type="q" direction="in"/><arg type="x" direction="in"/><arg type="t" direction="in"/>
      <arg type="b" direction="in"/><arg type="s" direction="out"/></method>
    <method name="Echo"><arg type="v" direction="in"/><arg type="v" direction="out"/></method>
    <method name="Half"><arg type="d" direction="in"/><arg type="d" direction="out"/></method>
    <method name="IsBig"><arg type="i" direction="in"/><arg type="b" direction="out"/></method>
    <method name="List"><arg type="as" direction="out"/></method>
    <method name="Take"><arg type="ai" direction="in"/></method>
    <method name="Fail"/>
    <method name="Show"/>
    <method name="Ping"/>
    <property name="Visible" type="b" access="readwrite"/>
    <property name="Caption" type="s" access="readwrite"/>
    <property name="Scale" type="d" access="readwrite"/>
    <property name="Shown" type="i" access="read"/>
    <property name="ActiveDocument" type="o" access="read"/>
    <property name="Linked" type="o" access="readwrite"/>
  </interface>
</node>
"""

DOC_XML = """
<node>
  <interface name="org.example.Document">
    <property name="Title" type="s" access="readwrite"/>
    <method name="Describe"><arg type="s" direction="out"/></method>
  </interface>
</node>
"""

# Each client (each program run) has its own state.
states = {}


def state_of(sender):
    return states.setdefault(sender, {"Visible": False, "Caption": "", "Scale": 1.0, "Shown": 0,
                                      "Linked": "/", "Title": "untitled"})


def reply(invocation, signature, *values):
    invocation.return_value(GLib.Variant("(" + signature + ")", values) if signature else None)


def number(v):
    return ("%g" % v) if isinstance(v, float) else str(v)


def on_call(conn, sender, path, iface, method, params, invocation):
    state = state_of(sender)
    a = params.unpack()
    if method == "Add":
        reply(invocation, "i", a[0] + a[1])
    elif method == "Concat":
        reply(invocation, "s", "|".join(number(x) for x in a))
    elif method == "Count":
        reply(invocation, "u", a[0] + 1)
    elif method == "Types":
        reply(invocation, "s", " ".join(str(x) for x in a))
    elif method == "Echo":
        inner = params.get_child_value(0).get_variant()
        reply(invocation, "v", GLib.Variant("s", inner.get_type_string() + ":" + number(inner.unpack())))
    elif method == "Half":
        reply(invocation, "d", a[0] / 2)
    elif method == "IsBig":
        reply(invocation, "b", a[0] > 100)
    elif method == "List":
        reply(invocation, "as", ["a", "b"])
    elif method in ("Take", "Ping"):
        reply(invocation, "")
    elif method == "Fail":
        invocation.return_dbus_error("org.example.Sample.Error.Refused", "the sample refuses on purpose")
    elif method == "Show":
        state["Shown"] += 1
        reply(invocation, "")
    elif method == "Describe":
        reply(invocation, "s", "document " + state["Title"])


def get_property(conn, sender, path, iface, name):
    state = state_of(sender)
    kinds = {"Visible": "b", "Caption": "s", "Scale": "d", "Shown": "i", "Linked": "o", "Title": "s"}
    if name == "ActiveDocument":
        return GLib.Variant("o", DOC_PATH)
    return GLib.Variant(kinds[name], state[name])


def set_property(conn, sender, path, iface, name, value):
    state_of(sender)[name] = value.unpack()
    return True


def main():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for path, xml in ((PATH, XML), (DOC_PATH, DOC_XML)):
        info = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
        bus.register_object(path, info, on_call, get_property, set_property)
    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, None, lambda *a: loop.quit())
    GLib.timeout_add_seconds(120, loop.quit)
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
