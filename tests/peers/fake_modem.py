#!/usr/bin/python3
"""A scripted Hayes modem with a paging centre behind it, on a pseudo-terminal.

Prints "PTY <slave path>" on its first line, then serves the master side until
its standard input closes or it is terminated. Every byte the program sends is
appended to the transcript file as it arrives. A line "FLOW" on its standard
input is answered on standard output with "FLOW <n>": the flow control the
line has now (0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both).

The script is a JSON object; every key is optional:
  "at":     reply to AT commands other than dial and hang-up: "OK" (default) or "" (silent)
  "dials":  replies to successive dial commands, the last one repeating:
            "CONNECT 9600" (default; enters the paging centre), "BUSY", "NO DIALTONE",
            "NO CARRIER", "ERROR", "" (silent), "FLOOD:<n>" (n characters of noise at once)
            or "CHATTER:<n>:<ms>" (n characters of noise, one every ms milliseconds)
  "id":     "prompt" (default: "ID=" when the call connects, again after every CR),
            "after_cr" (only after the caller's first CR) or "none"
  "id_delay_ms": how long after CONNECT the first "ID=" of "prompt" comes (default 0)
  "logon":  "accept" (default: ESC "[p" after ESC "PG1" CR) or "none"
  "blocks": replies to successive blocks, the last one repeating: "ACK" (default),
            "NAK" or "" (silent). A block with a wrong checksum always gets NAK.
"""
import json
import os
import select
import sys
import termios
import time
import tty

STX, ETX, EOT, ACK, NAK, CR, ESC = b"\x02", b"\x03", b"\x04", b"\x06", b"\x15", b"\r", b"\x1b"


def checksum(block):
    total = sum(block) & 0xFFF
    return bytes([48 + ((total >> 8) & 15), 48 + ((total >> 4) & 15), 48 + (total & 15)])


class Modem:
    def __init__(self, fd, script, transcript):
        self.fd = fd
        self.script = script
        self.transcript = transcript
        self.mode = "command"
        self.line = b""
        self.data = b""
        self.dial_count = 0
        self.block_count = 0
        self.tap = "idle"
        self.later = []  # (due time, bytes) sent when due

    def send_later(self, delay_ms, b):
        self.later.append((time.monotonic() + delay_ms / 1000.0, b))

    def next_due(self):
        return min(t for t, _ in self.later) if self.later else None

    def send_due(self):
        now = time.monotonic()
        due = [b for t, b in self.later if t <= now]
        self.later = [(t, b) for t, b in self.later if t > now]
        for b in due:
            self.send(b)

    def send(self, b):
        os.write(self.fd, b)

    def pick(self, key, index, default):
        values = self.script.get(key, [default])
        if not values:
            return default
        return values[min(index, len(values) - 1)]

    def feed(self, chunk):
        with open(self.transcript, "ab") as f:
            f.write(chunk)
        for i in range(len(chunk)):
            b = chunk[i:i + 1]
            if self.mode == "command":
                self.command_byte(b)
            else:
                self.data_byte(b)

    # ---- command mode
    def command_byte(self, b):
        if b == b"\n":
            return
        if b != CR:
            self.line += b
            return
        line, self.line = self.line, b""
        at = line.upper().find(b"AT")
        if at < 0:
            return
        cmd = line[at:].upper()
        if cmd.startswith(b"ATD"):
            self.dial()
        elif cmd.startswith(b"ATH"):
            self.send(b"\r\nOK\r\n")
        else:
            reply = self.script.get("at", "OK")
            if reply:
                self.send(b"\r\n" + reply.encode() + b"\r\n")

    def dial(self):
        reply = self.pick("dials", self.dial_count, "CONNECT 9600")
        self.dial_count += 1
        if reply.startswith("FLOOD:"):
            self.send(b"x" * int(reply[6:]))
        elif reply.startswith("CHATTER:"):
            count, every = (int(v) for v in reply[8:].split(":"))
            for i in range(count):
                self.send_later(every * (i + 1), b".")
        elif reply.startswith("CONNECT"):
            self.send(b"\r\n" + reply.encode() + b"\r\n")
            self.mode = "data"
            self.data = b""
            self.tap = "wait_cr"
            if self.script.get("id", "prompt") == "prompt":
                self.send_later(self.script.get("id_delay_ms", 0), b"ID=")
                self.tap = "wait_logon"
        elif reply:
            self.send(b"\r\n" + reply.encode() + b"\r\n")

    # ---- data mode: the paging centre
    def data_byte(self, b):
        self.data += b
        if self.data.endswith(b"+++"):
            self.mode = "command"
            self.data = b""
            self.line = b""
            self.send(b"\r\nOK\r\n")
            return
        if self.tap == "wait_cr":
            if b == CR:
                self.data = b""
                if self.script.get("id", "prompt") == "after_cr":
                    self.send(b"ID=")
                    self.tap = "wait_logon"
        elif self.tap == "wait_logon":
            if self.data.endswith(ESC + b"PG1" + CR):
                self.data = b""
                if self.script.get("logon", "accept") == "accept":
                    self.send(b"110 1.8\r" + ESC + b"[p\r")
                    self.tap = "blocks"
            elif b == CR:
                self.data = b""
                self.send(b"ID=")
        elif self.tap == "blocks":
            self.block_bytes()

    def block_bytes(self):
        buf = self.data
        if buf.startswith(EOT):
            if buf.endswith(CR):
                self.send(ESC + EOT + CR)
                self.data = b""
                self.tap = "done"
            return
        start = buf.find(STX)
        if start < 0:
            if buf.endswith(CR):
                self.data = b""
            return
        end = buf.find(ETX, start)
        if end < 0 or len(buf) < end + 5 or buf[end + 4:end + 5] != CR:
            return
        block = buf[start:end + 1]
        good = buf[end + 1:end + 4] == checksum(block)
        self.data = b""
        reply = self.pick("blocks", self.block_count, "ACK")
        self.block_count += 1
        if not good:
            reply = "NAK"
        if reply == "ACK":
            self.send(ACK + CR)
        elif reply == "NAK":
            self.send(NAK + CR)


def main():
    script = {}
    transcript = os.devnull
    args = sys.argv[1:]
    while args:
        key = args.pop(0)
        if key == "--script":
            script = json.loads(args.pop(0))
        elif key == "--transcript":
            transcript = args.pop(0)
    master, slave = os.openpty()
    tty.setraw(slave)
    # Keeping the slave open lets the program open and close it again and again.
    print("PTY " + os.ttyname(slave), flush=True)
    modem = Modem(master, script, transcript)
    stdin = sys.stdin.fileno()
    while True:
        due = modem.next_due()
        timeout = None if due is None else max(0.0, due - time.monotonic())
        ready, _, _ = select.select([master, stdin], [], [], timeout)
        modem.send_due()
        if stdin in ready:
            request = os.read(stdin, 1024)
            if not request:
                break
            if b"FLOW" in request:
                attrs = termios.tcgetattr(slave)
                xon = 1 if attrs[0] & (termios.IXON | termios.IXOFF) else 0
                rtscts = 2 if attrs[2] & termios.CRTSCTS else 0
                print("FLOW %d" % (xon + rtscts), flush=True)
        if master in ready:
            try:
                chunk = os.read(master, 4096)
            except OSError:
                continue
            if chunk:
                modem.feed(chunk)


if __name__ == "__main__":
    main()
