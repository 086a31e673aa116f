#!/usr/bin/env python3
"""Runs one command on a virtual X display under a real window manager.

Usage: wm_session.py COMMAND [ARGS...]

Starts Debian's Xvfb on a free display and the openbox window manager on it
(with its configuration and cache in a fresh temporary folder), waits until
openbox has started, runs the command with DISPLAY pointing there and the
Qt platform set to xcb, then stops openbox and Xvfb and removes the folder.
Exits with the command's exit code (77 when Xvfb or openbox is missing or
does not start). Works as root and as a normal user.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from peer_util import stop_process


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    xvfb_bin = shutil.which("Xvfb") or "/usr/bin/Xvfb"
    openbox_bin = shutil.which("openbox") or "/usr/bin/openbox"
    if not os.path.exists(xvfb_bin) or not os.path.exists(openbox_bin):
        sys.stderr.write("Xvfb or openbox is not installed\n")
        return 77
    folder = tempfile.mkdtemp(prefix="quorvane-wm-")
    xvfb = openbox = None
    try:
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen([xvfb_bin, "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        display = b""
        with os.fdopen(read_fd, "rb") as r:
            display = r.readline().strip()
        if not display:
            sys.stderr.write("Xvfb did not start\n")
            return 77
        env = dict(os.environ)
        env.update({
            "DISPLAY": ":" + display.decode(),
            "HOME": folder,
            "XDG_CONFIG_HOME": os.path.join(folder, "config"),
            "XDG_CACHE_HOME": os.path.join(folder, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(folder, "runtime"),
            "QT_QPA_PLATFORM": "xcb",
        })
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        ready = os.path.join(folder, "wm-ready")
        openbox = subprocess.Popen([openbox_bin, "--sm-disable", "--startup", "touch " + ready], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(ready):
            if openbox.poll() is not None or time.monotonic() > deadline:
                sys.stderr.write("openbox did not start\n")
                return 77
            time.sleep(0.02)
        command = subprocess.run(sys.argv[1:], env=env, timeout=60)
        return command.returncode
    finally:
        stop_process(openbox)
        stop_process(xvfb)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
