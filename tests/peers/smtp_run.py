#!/usr/bin/env python3
"""Runs "python3 -m aiosmtpd" for the tests with the handler of smtp_store.py.

Picks a free port of 127.0.0.1 and a temporary folder for the stored
messages, starts the server and waits until it greets. Announces
"DIR <folder>" and then "PORT <n>" (or "FAILED <reason>"); stops the server and
removes the folder when standard input closes.
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def greets(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
            return s.recv(128).startswith(b"220")
    except OSError:
        return False


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    folder = tempfile.mkdtemp(prefix="smtp-test-")
    env = dict(os.environ, PYTHONPATH=HERE)
    proc = None
    try:
        for _attempt in range(3):
            port = free_port()
            proc = subprocess.Popen(
                ["/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:%d" % port,
                 "-c", "smtp_store.StoreHandler", folder],
                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=sys.stderr)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and proc.poll() is None and not greets(port):
                time.sleep(0.05)
            if proc.poll() is None:
                break
            stop(proc)
            proc = None
        if proc is None:
            print("FAILED aiosmtpd did not start", flush=True)
            return
        print("DIR", folder)
        print("PORT", port, flush=True)
        sys.stdin.read()
    finally:
        if proc is not None:
            stop(proc)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
