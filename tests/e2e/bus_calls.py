#!/usr/bin/python3
"""Talks to the python-dbusmock servers of the reminder tests on a private bus.

  bus_calls.py wait NAME             waits (at most 20 s) until NAME has an owner
  bus_calls.py scheduler             gives the mock user manager the methods reminders use
  bus_calls.py calls NAME PATH       prints the calls the mock at NAME PATH received, as JSON

The bus is DBUS_SESSION_BUS_ADDRESS. Values are printed as plain JSON: arrays and
structures as lists, dictionaries as objects, variants as their value.
"""
import json
import sys
import time

import dbus

MOCK = "org.freedesktop.DBus.Mock"
SYSTEMD = "org.freedesktop.systemd1"
SYSTEMD_PATH = "/org/freedesktop/systemd1"
MANAGER = "org.freedesktop.systemd1.Manager"


def plain(value):
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16,
                          dbus.UInt32, dbus.UInt64)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    return str(value)


def main(argv):
    bus = dbus.SessionBus()
    if argv[1] == "wait":
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if bus.name_has_owner(argv[2]):
                return 0
            time.sleep(0.02)
        print(f"{argv[2]} did not appear on the bus", file=sys.stderr)
        return 1
    if argv[1] == "scheduler":
        mock = dbus.Interface(bus.get_object(SYSTEMD, SYSTEMD_PATH), MOCK)
        mock.AddMethod(MANAGER, "StartTransientUnit", "ssa(sv)a(sa(sv))", "o",
                       'ret = "/org/freedesktop/systemd1/job/1"')
        mock.AddMethod(MANAGER, "StopUnit", "ss", "o", 'ret = "/org/freedesktop/systemd1/job/2"')
        return 0
    if argv[1] == "calls":
        mock = dbus.Interface(bus.get_object(argv[2], argv[3]), MOCK)
        calls = [{"method": str(name), "args": plain(args)}
                 for _, name, args in mock.GetCalls()]
        print(json.dumps(calls, ensure_ascii=False))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
