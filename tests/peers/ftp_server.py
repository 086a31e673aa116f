#!/usr/bin/env python3
"""A local FTP server for the tests, on pyftpdlib.

  ftp_server.py --root DIR --user NAME --password WORD [--log FILE]
                [--cut NAME:BYTES ...] [--stall NAME:BYTES ...]

Serves DIR (read-only) to one account on a free port of 127.0.0.1 and prints
"PORT <n>". Stops when its standard input closes.

  --log    writes every command the client sends, one a line (the password
           of PASS written as ****)
  --cut    sends only the first BYTES of the file NAME, then closes the data
           connection and answers "426", as a line that drops half-way
  --stall  sends only the first BYTES of the file NAME, then keeps the data
           connection open without sending more
"""
import argparse
import io
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

CUTS = {}
STALLS = {}
LOG = None
LOG_LOCK = threading.Lock()


class BytesProducer:
    def __init__(self, data):
        self.buffer = io.BytesIO(data)

    def more(self):
        return self.buffer.read(65536)


def split_limit(text):
    name, _, count = text.rpartition(":")
    return name, int(count)


class FaultyDTP(DTPHandler):
    cut = False
    stalled = False

    def push_with_producer(self, producer):
        name = os.path.basename(getattr(getattr(producer, "file", None), "name", "") or "")
        if name in CUTS:
            self.cut = True
            producer = BytesProducer(producer.file.read(CUTS[name]))
        elif name in STALLS:
            self.stalled = True
            self.push(producer.file.read(STALLS[name]))
            return
        super().push_with_producer(producer)

    def close_when_done(self):
        if self.stalled:
            return  # the rest never comes
        super().close_when_done()

    def handle_close(self):
        if self.cut and not self._closed:
            self.transfer_finished = False
            self._resp = ("426 Connection closed; transfer aborted.", logging.warning)
            self.close()
            return
        super().handle_close()


class Handler(FTPHandler):
    dtp_handler = FaultyDTP
    use_sendfile = False

    def pre_process_command(self, line, cmd, arg):
        if LOG:
            shown = "PASS ****" if cmd == "PASS" else line
            with LOG_LOCK, open(LOG, "a", encoding="utf-8") as f:
                f.write(shown + "\n")
        super().pre_process_command(line, cmd, arg)


def main():
    global LOG
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--log")
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--stall", action="append", default=[])
    args = parser.parse_args()
    for c in args.cut:
        name, count = split_limit(c)
        CUTS[name] = count
    for s in args.stall:
        name, count = split_limit(s)
        STALLS[name] = count
    LOG = args.log

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elr")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0  # a refused login answers at once
    server = FTPServer(("127.0.0.1", 0), Handler)
    sys.stdout.write("PORT %d\n" % server.address[1])
    sys.stdout.flush()

    stop = threading.Event()

    def watch_stdin():
        try:
            while sys.stdin.read(4096):
                pass
        finally:
            stop.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    while not stop.is_set():
        server.serve_forever(timeout=0.1, blocking=False)
    server.close_all()


if __name__ == "__main__":
    main()
