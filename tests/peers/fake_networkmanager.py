#!/usr/bin/python3
"""A stand-in for NetworkManager on a private D-Bus bus of its own.

Starts a dbus-daemon in a temporary folder, prints "BUS <address>", then
(unless --no-nm) owns the name org.freedesktop.NetworkManager on it, and
prints "READY 1". Stops (bus included) when its standard input closes.

It keeps a few connection profiles of every kind (dial-up ones and others)
and answers the calls the program makes: Settings.ListConnections,
Settings.Connection.GetSettings/GetSecrets, ActivateConnection,
DeactivateConnection, the ActiveConnections property, AgentManager.Register.
An activation steps its device through NetworkManager's states (sending
Device.StateChanged and Connection.Active.StateChanged); when the profile's
password is agent-owned it asks the registered secret agent for it and
compares it with the profile's expected password.

Tests drive it through the interface org.quorvane.test.FakeNetworkManager
on the path "/":
  Script(s json)  {"outcome": "connect" | "hold" | "fail:<device reason>"}
                  for the next activations (default "connect")
  SetUp(s id)     the profile is up, without anyone having asked
  Drop(s id)      an active profile goes down by itself
  Reset()         forgets the script and the calls; every profile is down
  Calls() -> as   what was asked, in order ("ActivateConnection ISP",
                  "DeactivateConnection ISP", "Register quorvane.dialup",
                  "Secret gsm <password>", ...)
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NM = "org.freedesktop.NetworkManager"
NM_PATH = "/org/freedesktop/NetworkManager"
PROPS = "org.freedesktop.DBus.Properties"
ACTIVE = NM + ".Connection.Active"
DEVICE = NM + ".Device"
CONTROL = "org.quorvane.test.FakeNetworkManager"
STEP_MS = 10

# id, settings, the stored password (None: agent-owned, asked from the agent), the expected password
PROFILES = [
    ("ISP", {"connection": {"id": "ISP", "type": "gsm"},
             "gsm": {"username": "alice", "apn": "internet", "password-flags": dbus.UInt32(1)}},
     None, "agent-pw"),
    ("DSL", {"connection": {"id": "DSL", "type": "pppoe"},
             "pppoe": {"username": "dsluser", "password-flags": dbus.UInt32(0)}},
     "dsl-stored", "dsl-stored"),
    ("Phone DUN", {"connection": {"id": "Phone DUN", "type": "bluetooth"},
                   "bluetooth": {"type": "dun"}, "gsm": {"username": "phone", "password-flags": dbus.UInt32(1)}},
     None, "dun-pw"),
    ("Home Wi-Fi", {"connection": {"id": "Home Wi-Fi", "type": "802-11-wireless"},
                    "802-11-wireless": {"mode": "infrastructure"}}, "wifi-psk", "wifi-psk"),
    ("Office LAN", {"connection": {"id": "Office LAN", "type": "802-3-ethernet"}}, None, None),
    ("Work VPN", {"connection": {"id": "Work VPN", "type": "vpn"},
                  "vpn": {"service-type": "org.freedesktop.NetworkManager.openvpn"}}, "vpn-pw", "vpn-pw"),
    ("Headset", {"connection": {"id": "Headset", "type": "bluetooth"}, "bluetooth": {"type": "panu"}}, None, None),
]


def settings_dict(settings):
    return dbus.Dictionary({k: dbus.Dictionary(v, signature="sv") for k, v in settings.items()},
                           signature="sa{sv}")


def secret_setting(settings):
    for name in ("gsm", "cdma", "pppoe", "802-11-wireless", "vpn"):
        if name in settings:
            return name
    return "connection"


class Profile(dbus.service.Object):
    def __init__(self, fake, index, pid, settings, stored, expected):
        self.path = "%s/Settings/%d" % (NM_PATH, index)
        dbus.service.Object.__init__(self, fake.bus, self.path)
        self.fake, self.id, self.settings, self.stored, self.expected = fake, pid, settings, stored, expected
        self.setting = secret_setting(settings)
        self.device = Device(fake, index)

    @dbus.service.method(NM + ".Settings.Connection", in_signature="", out_signature="a{sa{sv}}")
    def GetSettings(self):
        return settings_dict(self.settings)

    @dbus.service.method(NM + ".Settings.Connection", in_signature="s", out_signature="a{sa{sv}}")
    def GetSecrets(self, setting):
        if self.stored is None:
            return settings_dict({setting: {}})
        return settings_dict({setting: {"password": self.stored}})


class Device(dbus.service.Object):
    def __init__(self, fake, index):
        self.path = "%s/Devices/%d" % (NM_PATH, index)
        dbus.service.Object.__init__(self, fake.bus, self.path)
        self.state = 30

    def set(self, state, reason):
        old, self.state = self.state, state
        self.StateChanged(dbus.UInt32(state), dbus.UInt32(old), dbus.UInt32(reason))

    @dbus.service.signal(DEVICE, signature="uuu")
    def StateChanged(self, new, old, reason):
        pass


class Active(dbus.service.Object):
    def __init__(self, fake, index, profile):
        self.path = "%s/ActiveConnection/%d" % (NM_PATH, index)
        dbus.service.Object.__init__(self, fake.bus, self.path)
        self.profile = profile
        self.state = 1

    def set(self, state, reason):
        self.state = state
        self.StateChanged(dbus.UInt32(state), dbus.UInt32(reason))

    def props(self):
        return {"Connection": dbus.ObjectPath(self.profile.path), "Id": self.profile.id,
                "Type": self.profile.settings["connection"]["type"], "State": dbus.UInt32(self.state),
                "Devices": dbus.Array([dbus.ObjectPath(self.profile.device.path)], signature="o")}

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.props()[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props()

    @dbus.service.signal(ACTIVE, signature="uu")
    def StateChanged(self, state, reason):
        pass


class Settings(dbus.service.Object):
    def __init__(self, fake):
        dbus.service.Object.__init__(self, fake.bus, NM_PATH + "/Settings")
        self.fake = fake

    @dbus.service.method(NM + ".Settings", in_signature="", out_signature="ao")
    def ListConnections(self):
        return dbus.Array([dbus.ObjectPath(p.path) for p in self.fake.profiles], signature="o")


class AgentManager(dbus.service.Object):
    def __init__(self, fake):
        dbus.service.Object.__init__(self, fake.bus, NM_PATH + "/AgentManager")
        self.fake = fake

    @dbus.service.method(NM + ".AgentManager", in_signature="s", out_signature="", sender_keyword="sender")
    def Register(self, identifier, sender=None):
        self.fake.calls.append("Register " + identifier)
        self.fake.agent = sender

    @dbus.service.method(NM + ".AgentManager", in_signature="", out_signature="", sender_keyword="sender")
    def Unregister(self, sender=None):
        self.fake.calls.append("Unregister")
        if self.fake.agent == sender:
            self.fake.agent = None


class Manager(dbus.service.Object):
    def __init__(self, fake):
        dbus.service.Object.__init__(self, fake.bus, NM_PATH)
        self.fake = fake

    @dbus.service.method(NM, in_signature="ooo", out_signature="o")
    def ActivateConnection(self, connection, device, specific):
        profile = self.fake.profile_at(str(connection))
        if profile is None:
            raise dbus.exceptions.DBusException("no such connection", name=NM + ".UnknownConnection")
        self.fake.calls.append("ActivateConnection " + profile.id)
        active = self.fake.activate(profile)
        outcome = self.fake.outcome()
        self.fake.run(active, outcome)
        return dbus.ObjectPath(active.path)

    @dbus.service.method(NM, in_signature="o", out_signature="")
    def DeactivateConnection(self, path):
        active = self.fake.active_at(str(path))
        if active is None:
            raise dbus.exceptions.DBusException("not active", name=NM + ".ConnectionNotActive")
        self.fake.calls.append("DeactivateConnection " + active.profile.id)
        self.fake.take_down(active, 39, 3)

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if name == "ActiveConnections":
            return dbus.Array([dbus.ObjectPath(a.path) for a in self.fake.actives], signature="o")
        raise dbus.exceptions.DBusException("no property " + name, name="org.freedesktop.DBus.Error.UnknownProperty")


class Control(dbus.service.Object):
    def __init__(self, fake):
        dbus.service.Object.__init__(self, fake.bus, "/")
        self.fake = fake

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def Script(self, text):
        self.fake.script = json.loads(text)

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def SetUp(self, pid):
        profile = next(p for p in self.fake.profiles if p.id == pid)
        active = self.fake.activate(profile)
        active.state = 2
        profile.device.state = 100

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def Drop(self, pid):
        for a in list(self.fake.actives):
            if a.profile.id == pid:
                self.fake.take_down(a, 13, 4)

    @dbus.service.method(CONTROL, in_signature="", out_signature="")
    def Reset(self):
        self.fake.script = {}
        self.fake.calls = []
        for a in list(self.fake.actives):
            self.fake.actives.remove(a)
            a.profile.device.state = 30
            a.remove_from_connection()

    @dbus.service.method(CONTROL, in_signature="", out_signature="as")
    def Calls(self):
        return dbus.Array(self.fake.calls, signature="s")


class Fake:
    def __init__(self, bus):
        self.bus = bus
        self.calls = []
        self.script = {}
        self.agent = None
        self.actives = []
        self.serial = 0
        self.profiles = [Profile(self, i + 1, *p) for i, p in enumerate(PROFILES)]
        self.objects = [Settings(self), AgentManager(self), Manager(self), Control(self)]

    def profile_at(self, path):
        return next((p for p in self.profiles if p.path == path), None)

    def active_at(self, path):
        return next((a for a in self.actives if a.path == path), None)

    def outcome(self):
        return self.script.get("outcome", "connect")

    def activate(self, profile):
        self.serial += 1
        active = Active(self, self.serial, profile)
        self.actives.append(active)
        return active

    def later(self, steps):
        """Runs the steps (functions) one after another, STEP_MS apart."""
        steps = list(steps)

        def tick():
            if steps:
                steps.pop(0)()
            return bool(steps)
        GLib.timeout_add(STEP_MS, tick)

    def live(self, active):
        return active in self.actives

    def run(self, active, outcome):
        dev = active.profile.device

        def step(state, reason=0):
            return lambda: self.live(active) and dev.set(state, reason)

        steps = [step(40), step(50)]
        if outcome == "hold":
            self.later(steps)
            return
        if outcome.startswith("fail:"):
            reason = int(outcome[5:])
            steps += [step(120, reason), lambda: self.remove(active, 30, 4, 4)]
            self.later(steps)
            return
        steps += [step(60), lambda: self.authenticate(active)]
        self.later(steps)

    def authenticate(self, active):
        if not self.live(active):
            return
        profile = active.profile

        def judge(password):
            if not self.live(active):
                return
            if password == profile.expected:
                dev = profile.device
                self.later([lambda: self.live(active) and dev.set(70, 0),
                            lambda: self.live(active) and dev.set(80, 0),
                            lambda: self.live(active) and dev.set(100, 0),
                            lambda: self.live(active) and active.set(2, 1)])
            else:
                self.later([lambda: self.live(active) and profile.device.set(120, 7),
                            lambda: self.remove(active, 30, 7, 10)])

        if profile.stored is not None:
            judge(profile.stored)
            return
        if self.agent is None:
            judge(None)
            return
        agent = self.bus.get_object(self.agent, NM_PATH + "/SecretAgent", introspect=False)

        def got(secrets):
            password = secrets.get(profile.setting, {}).get("password")
            self.calls.append("Secret %s %s" % (profile.setting, password))
            judge(str(password) if password is not None else None)

        def refused(error):
            self.calls.append("Secret refused " + error.get_dbus_name())
            judge(None)

        agent.GetSecrets(settings_dict(profile.settings), dbus.ObjectPath(profile.path), profile.setting,
                         dbus.Array([], signature="s"), dbus.UInt32(1),
                         dbus_interface=NM + ".SecretAgent", reply_handler=got, error_handler=refused)

    def remove(self, active, device_state, device_reason, active_reason):
        if active not in self.actives:
            return
        self.actives.remove(active)
        if active.profile.device.state != device_state:
            active.profile.device.set(device_state, device_reason)
        active.set(4, active_reason)

    def take_down(self, active, device_reason, active_reason):
        active.set(3, active_reason)
        active.profile.device.set(110, device_reason)
        self.remove(active, 30, device_reason, active_reason)


def start_bus(folder):
    conf = os.path.join(folder, "bus.conf")
    with open(conf, "w") as f:
        f.write("""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""" % os.path.join(folder, "bus"))
    proc = subprocess.Popen(["dbus-daemon", "--nofork", "--print-address=1", "--config-file=" + conf],
                            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
    address = proc.stdout.readline().decode().strip()
    return proc, address


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--no-nm", action="store_true", help="only the bus, nobody owns NetworkManager's name")
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="fake-nm-")
    daemon, address = start_bus(folder)
    try:
        if not address:
            print("FAILED no bus", flush=True)
            return
        print("BUS " + address, flush=True)
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        loop = GLib.MainLoop()
        keep = []
        if not args.no_nm:
            bus = dbus.bus.BusConnection(address)
            keep.append(dbus.service.BusName(NM, bus))
            keep.append(Fake(bus))

        def stdin_closed(*_):
            loop.quit()
            return False
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, stdin_closed)
        print("READY 1", flush=True)
        loop.run()
    finally:
        daemon.terminate()
        daemon.wait()
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


if __name__ == "__main__":
    main()
