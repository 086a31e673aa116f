#!/usr/bin/env python3
"""Runs "python3 -m aiosmtpd" for the tests with the handler of smtp_store.py.

Picks a free port of 127.0.0.1 and a temporary folder for the stored
messages, starts the server and waits until it greets. Announces
"DIR <folder>" and then "PORT <n>" (or "FAILED <reason>"); stops the server and
removes the folder when standard input closes.
"""
import os
import subprocess
import sys
import tempfile

from peer_util import serve, stop_process

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    folder = tempfile.mkdtemp(prefix="smtp-test-")
    env = dict(os.environ, PYTHONPATH=HERE)

    def launch(port):
        return subprocess.Popen(
            ["/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:%d" % port,
             "-c", "smtp_store.StoreHandler", folder],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=sys.stderr)

    serve(folder, launch, stop_process, b"220", lambda: [("DIR", folder)], lambda: "aiosmtpd did not start")


if __name__ == "__main__":
    main()
