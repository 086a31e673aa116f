#!/usr/bin/env python3
"""Starts Debian's tinyproxy on 127.0.0.1 for the tests.

Writes a configuration into a fresh temporary folder, picks a free port,
starts tinyproxy in the foreground and prints "LOG <file>" and then
"PORT <n>" once it accepts connections (the log names every request line it received).
It stops tinyproxy and removes the folder when its standard input closes or
it is asked to terminate; tinyproxy also ends if this script dies.
Works as root (tinyproxy then runs as nobody/nogroup) and as a normal user.
"""
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

from peer_util import stop_process

TINYPROXY = shutil.which("tinyproxy") or "/usr/bin/tinyproxy"


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def die_with_parent():
    # PR_SET_PDEATHSIG: tinyproxy gets SIGTERM when this script goes.
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)
    except OSError:
        pass


def accepting(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


def start(folder):
    log = os.path.join(folder, "tinyproxy.log")
    for _ in range(5):
        port = free_port()
        lines = [
            "Port %d" % port,
            "Listen 127.0.0.1",
            "Timeout 30",
            "MaxClients 20",
            "Allow 127.0.0.1",
            "LogLevel Connect",
            'LogFile "%s"' % log,
        ]
        if os.geteuid() == 0:
            lines += ["User nobody", "Group nogroup"]
        conf = os.path.join(folder, "tinyproxy.conf")
        with open(conf, "w") as f:
            f.write("\n".join(lines) + "\n")
        # The log is created here and handed over, so that tinyproxy can still
        # write it after it has given up root.
        open(log, "a").close()
        if os.geteuid() == 0:
            import pwd
            import grp
            try:
                os.chown(log, pwd.getpwnam("nobody").pw_uid, grp.getgrnam("nogroup").gr_gid)
            except KeyError:
                pass
        proc = subprocess.Popen([TINYPROXY, "-d", "-c", conf], stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                preexec_fn=die_with_parent)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and proc.poll() is None:
            if accepting(port):
                return proc, port, log
            time.sleep(0.05)
        if proc.poll() is None:
            proc.terminate()
            proc.wait()
    return None, 0, log


def main():
    folder = tempfile.mkdtemp(prefix="qv-tinyproxy-")
    os.chmod(folder, 0o755)
    proc = None

    def stop(*_):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    try:
        proc, port, log = start(folder)
        if proc is None:
            sys.stdout.write("FAILED\n")
            sys.stdout.flush()
            return 1
        sys.stdout.write("LOG %s\nPORT %d\n" % (log, port))
        sys.stdout.flush()
        while sys.stdin.read(4096):
            pass
        return 0
    finally:
        stop_process(proc)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
