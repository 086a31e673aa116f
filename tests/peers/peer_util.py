"""What the peer scripts share: a free port on 127.0.0.1, starting a server
on one and waiting until it greets, the announce, run and clean-up cycle of
a peer, and ending a child process."""
import shutil
import socket
import subprocess
import sys
import time


def stop_process(proc):
    """Ends a child process: asked first, killed when it lingers."""
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def greets(port, prefix):
    """True when a connection to the port is answered with a line starting with prefix."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
            return s.recv(128).startswith(prefix)
    except OSError:
        return False


def start_on_free_port(launch, stop, prefix, attempts=3, wait=20):
    """Runs launch(port) on free ports until one server greets with prefix.
    Returns (process, port), or (None, None) when none did; stop(process)
    ends a server that did not come up."""
    for _attempt in range(attempts):
        port = free_port()
        proc = launch(port)
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline and proc.poll() is None:
            if greets(port, prefix):
                return proc, port
            time.sleep(0.02)
        stop(proc)
    return None, None


def serve(folder, launch, stop, prefix, announce, failure):
    """The whole life of a peer: starts the server (start_on_free_port), prints
    the (key, value) pairs of announce() and then "PORT <n>" (or "FAILED" with
    failure()), runs until standard input closes, then stops the server and
    removes its folder."""
    proc = None
    try:
        proc, port = start_on_free_port(launch, stop, prefix)
        if proc is None:
            print("FAILED", failure(), flush=True)
            return
        for key, value in announce():
            print(key, value)
        print("PORT", port, flush=True)
        sys.stdin.read()
    finally:
        if proc is not None:
            stop(proc)
        shutil.rmtree(folder, ignore_errors=True)
